// RatePopup.h — the rate-the-game popup: the game counts custom events and asks for the popup;
// it appears only when its own conditions hold: enough counted events, a reachable network, no
// full-screen ad on screen, and not yet shown this run.
#pragma once
#include "platform/WorldSystem.h"

#include <string>

class World;

class RatePopup final : public WorldSystem {
public:
    // Settings
    int eventsBeforePopup = 3; // counted events needed before the popup may appear
    std::string storeAddress;  // opened by "Rate now" (the game sets its store page)

    explicit RatePopup(World& world);

    void countEvent();
    // Shows the popup when the conditions hold; true when it did.
    bool showIfConditionsMet();

    int eventCount() const { return events_; }
    bool isShowing() const { return panel_ != 0; }
    bool shownThisRun() const { return shown_; }

    // The popup's buttons.
    void rateNow();
    void later();

private:
    void close();

    World& world_;
    int events_ = 0;
    bool shown_ = false;
    int panel_ = 0;
};
