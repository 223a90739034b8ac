// AdConsentController.h — the consent step of the ad service: asks the first ad network's consent
// service for the user's choice (showing its form when one is needed) and says whether ads may be
// requested.
#pragma once
#include "platform/Component.h"

#include <functional>
#include <optional>
#include <string>

class AdConsentController : public Component {
public:
    // Completion of a consent step: an error text, or none when it went through.
    using Done = std::function<void(std::optional<std::string>)>;

    // Ads may be requested once consent is obtained or not required.
    bool CanRequestAds() const;
    // Updates the consent information and shows the consent form when the service requires one.
    void GatherConsent(Done onComplete);
    // The form where the user changes an earlier choice.
    void ShowPrivacyOptionsForm(Done onComplete);
    // Forgets the stored choice: the next gathering asks again.
    void ResetConsentInformation();

    FIELDS(AdConsentController)
    BINDABLE(AdConsentController, ResetConsentInformation)
};
