#include "ads/AdConsentController.h"

#include "platform/World.h"
#include "platform/services/simulated/ConsentService.h"

namespace {
std::optional<std::string> messageOf(const std::optional<FormError>& error) {
    if (!error) return std::nullopt;
    return error->message;
}
} // namespace

bool AdConsentController::CanRequestAds() const {
    return world().system<ConsentService>().canRequestAds();
}

void AdConsentController::GatherConsent(Done onComplete) {
    ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    // The debug geography acts only on devices registered as test devices; the list is empty.
    request.consentDebugSettings.debugGeography = DebugGeography::EEA;
    ConsentService& consent = world().system<ConsentService>();
    Ref<AdConsentController> self(*this);
    consent.update(request, [self, onComplete](std::optional<FormError> updateError) {
        AdConsentController* controller = self.get();
        // The answer can come after this component is gone; the empty Ref then ends the step and
        // onComplete is not called.
        if (!controller) return;
        if (updateError) {
            onComplete(updateError->message);
            return;
        }
        if (controller->CanRequestAds()) {
            onComplete(std::nullopt);
            return;
        }
        controller->world().system<ConsentService>().loadAndShowConsentFormIfRequired(
            [onComplete](std::optional<FormError> formError) { onComplete(messageOf(formError)); });
    });
}

void AdConsentController::ShowPrivacyOptionsForm(Done onComplete) {
    world().system<ConsentService>().showPrivacyOptionsForm(
        [onComplete](std::optional<FormError> error) { onComplete(messageOf(error)); });
}

void AdConsentController::ResetConsentInformation() {
    world().system<ConsentService>().reset();
}
