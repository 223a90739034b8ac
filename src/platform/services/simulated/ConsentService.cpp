#include "platform/services/simulated/ConsentService.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/ServicePanels.h"

namespace {
void info(const std::string& text) {
    Log::info(std::string(ConsentService::kName) + ": " + text);
}
} // namespace

ConsentService::ConsentService(World& world) : world_(world) {}

void ConsentService::setBehaviour(ConsentBehaviour behaviour) {
    behaviour_ = behaviour;
    switch (behaviour) {
    case ConsentBehaviour::Obtained:
        stored_ = Answer::Accepted;
        break;
    case ConsentBehaviour::Refused:
        stored_ = Answer::Refused;
        break;
    case ConsentBehaviour::Required:
    case ConsentBehaviour::Error:
        stored_ = Answer::None;
        break;
    }
    // A choice stored on an earlier run is known before any update, as on a device.
    status_ = stored_ == Answer::Accepted  ? ConsentStatus::Obtained
              : stored_ == Answer::Refused ? ConsentStatus::Required
                                           : ConsentStatus::Unknown;
    updated_ = false;
}

bool ConsentService::canRequestAds() const {
    return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

void ConsentService::later(double seconds, std::function<void()> call) {
    calls_.after(world_.time(), seconds, std::move(call));
}

void ConsentService::update(const ConsentRequestParameters& parameters, ConsentCallback onComplete) {
    info(std::string("update (under age of consent: ") + (parameters.tagForUnderAgeOfConsent ? "yes" : "no") +
         ", debug geography: " + std::to_string(int(parameters.consentDebugSettings.debugGeography)) +
         ", test devices: " + std::to_string(parameters.consentDebugSettings.testDeviceHashedIds.size()) +
         ")");
    later(kLatencySeconds, [this, onComplete = std::move(onComplete)] {
        if (behaviour_ == ConsentBehaviour::Error) {
            info("update failed");
            if (onComplete)
                onComplete(FormError{1, "Consent information could not be updated: the request failed"});
            return;
        }
        updated_ = true;
        status_ = stored_ == Answer::Accepted ? ConsentStatus::Obtained : ConsentStatus::Required;
        info("update done, status " + std::to_string(int(status_)));
        if (onComplete) onComplete(std::nullopt);
    });
}

void ConsentService::loadAndShowConsentFormIfRequired(ConsentCallback onComplete) {
    info("load and show the consent form if required");
    if (!updated_) {
        later(0.0, [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete(FormError{2, "The consent information has not been updated"});
        });
        return;
    }
    if (status_ != ConsentStatus::Required || stored_ == Answer::Refused) {
        later(0.0, [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete(std::nullopt);
        });
        return;
    }
    showForm(std::move(onComplete), false);
}

void ConsentService::showPrivacyOptionsForm(ConsentCallback onComplete) {
    info("show the privacy options form");
    if (!updated_) {
        later(0.0, [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete(FormError{2, "The consent information has not been updated"});
        });
        return;
    }
    showForm(std::move(onComplete), true);
}

void ConsentService::reset() {
    info("reset");
    stored_ = Answer::None;
    status_ = ConsentStatus::Unknown;
    updated_ = false;
}

void ConsentService::showForm(ConsentCallback onComplete, bool privacyOptions) {
    if (formPanel_ != 0) {
        later(0.0, [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete(FormError{3, "A consent form is already showing"});
        });
        return;
    }
    formDone_ = std::move(onComplete);
    ServicePanel panel;
    panel.kind = PanelKind::Consent;
    panel.owner = kName;
    panel.title = privacyOptions ? "Privacy options" : "Your privacy";
    panel.text = "We and our partners use data from this device to show you ads. Do you agree?";
    panel.buttons = {{"Accept", true, [this] { accept(); }}, {"Refuse", true, [this] { refuse(); }}};
    formPanel_ = world_.system<ServicePanels>().open(std::move(panel));
}

void ConsentService::accept() {
    answer(Answer::Accepted);
}
void ConsentService::refuse() {
    answer(Answer::Refused);
}

void ConsentService::answer(Answer answer) {
    if (formPanel_ == 0) return;
    world_.system<ServicePanels>().close(formPanel_);
    formPanel_ = 0;
    stored_ = answer;
    status_ = answer == Answer::Accepted ? ConsentStatus::Obtained : ConsentStatus::Required;
    info(answer == Answer::Accepted ? "the player accepted" : "the player refused");
    ConsentCallback done = std::move(formDone_);
    formDone_ = nullptr;
    if (done) done(std::nullopt);
}

void ConsentService::onUpdate() {
    calls_.runDue(world_.time());
}
