// SecondaryAdNetwork.h — the second ad network's client, simulated: initialise with a game
// identifier, load and show by placement name, and a listener told about everything on the main
// thread. A shown placement is a full-screen overlay with a countdown, a skip control and a close
// control.
#pragma once
#include "platform/WorldSystem.h"
#include "platform/services/DeferredCalls.h"
#include "platform/services/simulated/ServiceBehaviour.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

class World;

enum class SecondaryInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class SecondaryLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class SecondaryShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
    Timeout
};
enum class ShowCompletionState { Skipped, Completed, Unknown };

// What the game implements to hear from the network. A listener that is destroyed is simply not
// called any more.
class SecondaryAdListener {
public:
    SecondaryAdListener() = default;
    SecondaryAdListener(const SecondaryAdListener&) {}
    SecondaryAdListener& operator=(const SecondaryAdListener&) { return *this; }
    virtual ~SecondaryAdListener() = default;

    virtual void onInitializationComplete() {}
    virtual void onInitializationFailed(SecondaryInitializationError, const std::string& /*message*/) {}
    virtual void onAdLoaded(const std::string& /*placementId*/) {}
    virtual void onAdFailedToLoad(const std::string& /*placementId*/, SecondaryLoadError,
                                  const std::string& /*message*/) {}
    virtual void onShowFailure(const std::string& /*placementId*/, SecondaryShowError,
                               const std::string& /*message*/) {}
    virtual void onShowStart(const std::string& /*placementId*/) {}
    virtual void onShowClick(const std::string& /*placementId*/) {}
    virtual void onShowComplete(const std::string& /*placementId*/, ShowCompletionState) {}

private:
    friend class SecondaryAdNetwork;
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

class SecondaryAdNetwork final : public WorldSystem {
public:
    static constexpr const char* kName = "Ad network 2";

    // Settings
    double fillLatencySeconds = 0.5;
    double slowLatencySeconds = 6.0;
    double initializeSeconds = 0.3;
    float showSeconds = 5.0f;              // the countdown to the close control
    float skipAfterSeconds = 2.0f;         // the skip control works from then on
    bool pauseApplicationDuringAds = true; // see PrimaryAdNetwork

    explicit SecondaryAdNetwork(World& world);

    void setFill(AdFill fill) { fill_ = fill; }
    void setOffline(bool offline) { offline_ = offline; }
    void setSupported(bool supported) { supported_ = supported; }
    double loadLatencySeconds() const {
        return fill_ == AdFill::Slow ? slowLatencySeconds : fillLatencySeconds;
    }

    // The client's operations
    bool isInitialized() const { return initialized_; }
    bool isSupported() const { return supported_; }
    void initialize(const std::string& gameId, bool testMode, SecondaryAdListener* listener);
    void load(const std::string& placementId, SecondaryAdListener* listener);
    void show(const std::string& placementId, SecondaryAdListener* listener);

    // The overlay's controls
    bool adShowing() const { return showing_.has_value(); }
    const std::string* shownPlacement() const { return showing_ ? &showing_->placement : nullptr; }
    bool skipShownAd();  // false before the skip control works
    bool closeShownAd(); // false while the countdown runs
    bool clickShownAd();
    bool isLoaded(const std::string& placementId) const { return loaded_.count(placementId) != 0; }

    void onInput() override { calls_.beginFrame(); }
    void onUpdate() override;
    void onEndOfFrame() override { calls_.endFrame(); }

private:
    struct ListenerRef {
        SecondaryAdListener* listener = nullptr;
        std::weak_ptr<char> alive;
        SecondaryAdListener* get() const { return listener && !alive.expired() ? listener : nullptr; }
    };
    struct Showing {
        std::string placement;
        ListenerRef listener;
        bool presented = false;
        double startedAt = 0.0;
        int secondsShown = -1;
        bool skippable = false;
        bool closable = false;
        int panel = 0;
    };

    static ListenerRef refTo(SecondaryAdListener* listener);
    void later(double seconds, std::function<void()> call);
    void present();
    void updateCountdown();
    void finish(ShowCompletionState state);
    void log(const std::string& text) const;

    World& world_;
    AdFill fill_ = AdFill::Fill;
    bool offline_ = false;
    bool supported_ = true;
    bool initialized_ = false;
    bool initializing_ = false;
    std::string gameId_;
    std::set<std::string> loaded_;
    std::optional<Showing> showing_;
    DeferredCalls calls_;
};
