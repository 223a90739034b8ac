/*
 * Counts events and, when asked and allowed, opens a two-button panel through ServicePanels,
 * keeping its id in panel_ until either button leads to close().
 */
#include "platform/services/RatePopup.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/Reachability.h"
#include "platform/services/ServicePanels.h"

RatePopup::RatePopup(World& world) : world_(world) {}

void RatePopup::countEvent() {
    ++events_;
    Log::info("Rate popup: event " + std::to_string(events_));
}

bool RatePopup::showIfConditionsMet() {
    ServicePanels& panels = world_.system<ServicePanels>();
    // A refusal changes nothing, so the game may ask again later; with the default of 3, two
    // counted events are still refused.
    if (shown_ || events_ < eventsBeforePopup || !world_.system<Reachability>().reachable() ||
        panels.top(PanelKind::FullScreenAd))
        return false;
    // Not cleared by close(), so "Later" also uses up this run's popup.
    shown_ = true;
    Log::info("Rate popup: shown");
    ServicePanel panel;
    panel.kind = PanelKind::RatePopup;
    panel.owner = "Rate popup";
    panel.title = "Enjoying the game?";
    panel.text = "Tell others what you think: rate it in the store.";
    panel.buttons = {{"Rate now", true, [this] { rateNow(); }}, {"Later", true, [this] { later(); }}};
    panel_ = panels.open(std::move(panel));
    return true;
}

void RatePopup::rateNow() {
    // An id of 0 means no open popup, so repeated presses do nothing.
    if (panel_ == 0) return;
    Log::info("Rate popup: rate now");
    close();
    if (!storeAddress.empty()) world_.system<OpenUrl>().open(storeAddress);
}

void RatePopup::later() {
    if (panel_ == 0) return;
    Log::info("Rate popup: later");
    close();
}

void RatePopup::close() {
    world_.system<ServicePanels>().close(panel_);
    panel_ = 0;
}
