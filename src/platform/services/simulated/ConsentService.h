// ConsentService.h — the first ad network's consent service, simulated: the consent status, an
// update with request parameters, the consent form (a panel with accept and refuse) when one is
// required, the privacy-options form and a reset. Callbacks arrive on the main thread.
#pragma once
#include "platform/WorldSystem.h"
#include "platform/services/DeferredCalls.h"
#include "platform/services/simulated/ServiceBehaviour.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class World;

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled; // acts only on registered test devices
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

struct FormError {
    int errorCode = 0;
    std::string message;
};

// Completion of an update or a form: no error, or what went wrong.
using ConsentCallback = std::function<void(std::optional<FormError>)>;

class ConsentService final : public WorldSystem {
public:
    static constexpr const char* kName = "Consent service";
    static constexpr double kLatencySeconds = 0.2; // of each update, real time

    explicit ConsentService(World& world);

    void setBehaviour(ConsentBehaviour behaviour);
    ConsentBehaviour behaviour() const { return behaviour_; }

    ConsentStatus consentStatus() const { return status_; }
    // Ads may be requested once the player agreed or no consent is needed.
    bool canRequestAds() const;

    void update(const ConsentRequestParameters& parameters, ConsentCallback onComplete);
    // Shows the consent form when the status is Required and the player has not answered yet; the
    // callback runs when the form is done (at once when none is needed).
    void loadAndShowConsentFormIfRequired(ConsentCallback onComplete);
    // The form where the player changes an earlier answer.
    void showPrivacyOptionsForm(ConsentCallback onComplete);
    // Forgets the stored answer: the next update asks again.
    void reset();

    bool formShowing() const { return formPanel_ != 0; }
    // The player's answer, as the form's buttons give it.
    void accept();
    void refuse();

    void onInput() override { calls_.beginFrame(); }
    void onUpdate() override;
    void onEndOfFrame() override { calls_.endFrame(); }

private:
    enum class Answer { None, Accepted, Refused };
    void showForm(ConsentCallback onComplete, bool privacyOptions);
    void answer(Answer answer);
    void later(double seconds, std::function<void()> call);

    World& world_;
    ConsentBehaviour behaviour_ = ConsentBehaviour::Obtained;
    Answer stored_ = Answer::Accepted;
    ConsentStatus status_ = ConsentStatus::Obtained;
    bool updated_ = false;
    int formPanel_ = 0;
    ConsentCallback formDone_;
    DeferredCalls calls_;
};
