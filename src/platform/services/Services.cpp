#include "platform/services/Services.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "platform/services/AppQuit.h"
#include "platform/services/Reachability.h"
#include "platform/services/ServicePanelCanvas.h"
#include "platform/services/ServicePanels.h"
#include "platform/services/Vibration.h"
#include "platform/services/simulated/ConsentService.h"
#include "platform/services/simulated/PrimaryAdNetwork.h"
#include "platform/services/simulated/SecondaryAdNetwork.h"
#include "platform/services/simulated/ServiceBehaviour.h"

#include <memory>

// The match is exact, upper and lower case included. An unknown or empty word gives nullopt, which
// leaves the choice of a fallback to the caller.
std::optional<AdFill> parseAdFill(std::string_view text) {
    if (text == "fill") return AdFill::Fill;
    if (text == "nofill") return AdFill::NoFill;
    if (text == "slow") return AdFill::Slow;
    return std::nullopt;
}

std::optional<ConsentBehaviour> parseConsentBehaviour(std::string_view text) {
    if (text == "obtained") return ConsentBehaviour::Obtained;
    if (text == "required") return ConsentBehaviour::Required;
    if (text == "refused") return ConsentBehaviour::Refused;
    if (text == "error") return ConsentBehaviour::Error;
    return std::nullopt;
}

void configureServices(World& world, const ServiceOptions& options, const std::string& dataDirectory) {
    std::optional<AdFill> fill = parseAdFill(options.ads);
    if (!fill) {
        Log::error("Unknown ad behaviour '" + options.ads + "' (fill, nofill or slow); using fill");
        fill = AdFill::Fill;
    }
    std::optional<ConsentBehaviour> consent = parseConsentBehaviour(options.consent);
    if (!consent) {
        Log::error("Unknown consent behaviour '" + options.consent +
                   "' (obtained, required, refused or error); using obtained");
        consent = ConsentBehaviour::Obtained;
    }
    world.system<Reachability>().setOffline(options.offline);
    PrimaryAdNetwork& first = world.system<PrimaryAdNetwork>();
    first.setFill(*fill);
    first.setOffline(options.offline);
    SecondaryAdNetwork& second = world.system<SecondaryAdNetwork>();
    second.setFill(*fill);
    second.setOffline(options.offline);
    world.system<ConsentService>().setBehaviour(*consent);
    world.system<Analytics>().setDataDirectory(dataDirectory);
    world.system<AppQuit>().setFlushPreferences([&world] {
        if (Prefs* prefs = world.findSystem<Prefs>()) prefs->save();
    });
    // Drawn in headless runs too, so the automation protocol clicks the ad's close control and the
    // consent form's buttons through the same pointer routing as a player.
    ServicePanels& panels = world.system<ServicePanels>();
    panels.setView(std::make_unique<ServicePanelCanvas>(world, panels));
    if (!options.headless) world.system<Vibration>().openDevice();
}
