// PrimaryAdNetwork.h — the first ad network's client, simulated: banner views, interstitial,
// rewarded and app-open ads that load after a latency and fill by the run's setting, a
// full-screen overlay ("Advertisement", a countdown, a close control) while one is shown, and a
// main-thread executor. Every callback and event arrives on the main thread during a later frame.
// Load callbacks and event handlers run after the call returns: a caller that may be destroyed
// meanwhile captures a Ref, not `this`.
#pragma once
#include "platform/Event.h"
#include "platform/WorldSystem.h"
#include "platform/services/DeferredCalls.h"
#include "platform/services/simulated/ServiceBehaviour.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class World;
class PrimaryAdNetwork;

enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

struct AdSize {
    int width = 320; // points; -1 = the full width of the screen
    int height = 50;
    static AdSize banner() { return {320, 50}; }
    static AdSize mediumRectangle() { return {300, 250}; }
    static AdSize fullWidth() { return {-1, 50}; }
};

struct AdRequest {}; // a plain request: no targeting, no extras

struct AdError {
    enum Code {
        InternalError = 0,
        InvalidRequest = 1,
        NetworkError = 2,
        NoFill = 3,
        AlreadyShown = 4,
        NotReady = 5
    };
    int code = InternalError;
    std::string message;
};

struct AdValue {
    int64_t valueMicros = 0; // the revenue in millionths of the currency
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// A banner: loading it shows it (unless hidden); it stays until destroyed.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(PrimaryAdNetwork& network, std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();

    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return panel_ != 0; }
    bool isDestroyed() const { return destroyed_; }

    Event<void()> onBannerAdLoaded;
    Event<void(const AdError&)> onBannerAdLoadFailed;
    Event<void(const AdValue&)> onAdPaid;
    Event<void()> onAdImpressionRecorded;
    Event<void()> onAdClicked;

private:
    friend class PrimaryAdNetwork;
    void refreshPanel();

    PrimaryAdNetwork* network_; // null once the network is gone
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    bool impressionRecorded_ = false;
    uint64_t loadSerial_ = 0; // a newer load or a destroy makes an older answer stale
    int panel_ = 0;
};

enum class FullScreenKind { Interstitial, Rewarded, AppOpen };

// An interstitial, rewarded or app-open ad: loaded once, shown once, then destroyed.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // Not shown yet, not destroyed, and no other full-screen ad on screen.
    bool canShowAd() const;
    void destroy();
    bool isDestroyed() const { return destroyed_; }
    FullScreenKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    std::string responseInfo() const;

    Event<void()> onAdFullScreenContentOpened;
    Event<void()> onAdFullScreenContentClosed;
    Event<void(const AdError&)> onAdFullScreenContentFailed;
    Event<void(const AdValue&)> onAdPaid;
    Event<void()> onAdImpressionRecorded;
    Event<void()> onAdClicked;

protected:
    FullScreenAd(PrimaryAdNetwork& network, FullScreenKind kind, std::string unitId, int responseId);
    void showAd(std::function<void(const Reward&)> onReward);

private:
    friend class PrimaryAdNetwork;
    PrimaryAdNetwork* network_; // null once the network is gone
    FullScreenKind kind_;
    std::string unitId_;
    int responseId_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialAd final : public FullScreenAd {
public:
    InterstitialAd(PrimaryAdNetwork& network, std::string unitId, int responseId)
        : FullScreenAd(network, FullScreenKind::Interstitial, std::move(unitId), responseId) {}
    void show() { showAd(nullptr); }
};

class RewardedAd final : public FullScreenAd {
public:
    RewardedAd(PrimaryAdNetwork& network, std::string unitId, int responseId)
        : FullScreenAd(network, FullScreenKind::Rewarded, std::move(unitId), responseId) {}
    // `onUserEarnedReward` runs once, when the viewer closes the ad after watching it to the end.
    void show(std::function<void(const Reward&)> onUserEarnedReward) {
        showAd(std::move(onUserEarnedReward));
    }
    Reward rewardItem() const { return {"coins", 1.0}; }
};

class AppOpenAd final : public FullScreenAd {
public:
    AppOpenAd(PrimaryAdNetwork& network, std::string unitId, int responseId)
        : FullScreenAd(network, FullScreenKind::AppOpen, std::move(unitId), responseId) {}
    void show() { showAd(nullptr); }
};

template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

class PrimaryAdNetwork final : public WorldSystem {
public:
    static constexpr const char* kName = "Ad network 1";

    // Settings
    double fillLatencySeconds = 0.5; // real seconds from a load to its answer with --ads fill/nofill
    double slowLatencySeconds = 6.0; // with --ads slow
    double initializeSeconds = 0.3;
    float interstitialSeconds = 5.0f; // countdown before the close control works
    float rewardedSeconds = 5.0f;     // watching this long earns the reward
    float appOpenSeconds = 3.0f;
    // A full-screen ad sends a phone's game to the background and back; the game's ad code relies
    // on that resume, so the simulation raises the same application pause callbacks.
    bool pauseApplicationDuringAds = true;

    explicit PrimaryAdNetwork(World& world);
    ~PrimaryAdNetwork() override;

    void setFill(AdFill fill) { fill_ = fill; }
    AdFill fill() const { return fill_; }
    void setOffline(bool offline) { offline_ = offline; }
    double loadLatencySeconds() const {
        return fill_ == AdFill::Slow ? slowLatencySeconds : fillLatencySeconds;
    }

    // The client's operations
    void setRaiseAdEventsOnMainThread(bool mainThread);
    void initialize(std::function<void()> onComplete);
    bool isInitialized() const { return initialized_; }
    // Runs `action` on the main thread at the next frame.
    void runOnMainThread(std::function<void()> action);
    std::shared_ptr<BannerView> createBannerView(std::string unitId, AdSize size, AdPosition position);
    void loadInterstitial(const std::string& unitId, const AdRequest& request,
                          AdLoadCallback<InterstitialAd> onLoaded);
    void loadRewarded(const std::string& unitId, const AdRequest& request,
                      AdLoadCallback<RewardedAd> onLoaded);
    void loadAppOpen(const std::string& unitId, const AdRequest& request, AdLoadCallback<AppOpenAd> onLoaded);

    // The overlay of a shown full-screen ad, as its controls drive it
    bool adShowing() const { return showing_.has_value(); }
    const FullScreenAd* shownAd() const { return showing_ ? showing_->ad.get() : nullptr; }
    float shownAdSecondsLeft() const;
    // The close control; false while the countdown runs or when nothing is shown.
    bool closeShownAd();
    // A click on the ad itself.
    bool clickShownAd();

    void onInput() override { calls_.beginFrame(); }
    void onUpdate() override;
    void onEndOfFrame() override { calls_.endFrame(); }

private:
    friend class BannerView;
    friend class FullScreenAd;

    struct Showing {
        std::shared_ptr<FullScreenAd> ad; // kept alive while on screen, as the real client does
        std::function<void(const Reward&)> onReward;
        bool presented = false;
        bool countdownDone = false;
        double endsAt = 0.0;
        int secondsShown = -1;
        int panel = 0;
    };

    template <class Ad>
    void load(FullScreenKind kind, const std::string& unitId, AdLoadCallback<Ad> onLoaded);
    std::optional<AdError> loadError(const std::string& unitId) const;
    void later(double seconds, std::function<void()> call);
    void loadBanner(BannerView& banner);
    void show(FullScreenAd& ad, std::function<void(const Reward&)> onReward);
    void present();
    void updateCountdown();
    float countdownFor(FullScreenKind kind) const;
    void log(const std::string& text) const;

    World& world_;
    AdFill fill_ = AdFill::Fill;
    bool offline_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    std::vector<std::function<void()>> initializeDone_; // callers waiting for initialisation
    int lastResponseId_ = 0;
    std::optional<Showing> showing_;
    std::vector<BannerView*> banners_;
    std::vector<FullScreenAd*> ads_;
    DeferredCalls calls_;
};

const char* toString(FullScreenKind kind);
