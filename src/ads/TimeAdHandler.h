// TimeAdHandler.h — the periodic interstitial: while the working store is active, an advert comes
// every `adTime` seconds, announced by "Ad in 3s", "Ad in 2s", "Ad in 1s". The cycle halts, keeping
// its place, while the store is inactive, and with the game's time stopped.
#pragma once
#include "platform/Component.h"

class Label;

class TimeAdHandler : public Component {
public:
    // Settings (from the scene)
    float adTime = 60.0f;            // scaled seconds between periodic adverts
    Ref<Label> CountText;            // the countdown label (may be absent)
    Ref<GameObject> storeSim;        // the timer runs only while this is active in the hierarchy
    Ref<GameObject> drivingControls; // shown while the player drives: an advert then is skipped

    // State
    float timeCounter = 30.0f; // scaled seconds to the next advert; adTime once it runs
    bool showAd = false;       // the advert routine is running
    bool textBool = false;     // the countdown has been started in this cycle

    static constexpr float kCountdownFrom = 4.0f; // seconds left when the countdown starts
    static constexpr float kAdAt = 1.0f;          // seconds left when the advert routine starts
    static constexpr const char* kCountdown[] = {"Ad in 3s", "Ad in 2s", "Ad in 1s"};

    // Whether an advert that falls now is passed over: paused, the laptop shop open, at the wheel.
    bool skipped() const;

    FIELDS(TimeAdHandler, adTime, CountText, storeSim, timeCounter, showAd, textBool, drivingControls)

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    bool driving() const;
    Routine ShowAdRoutine();
    Routine CountdownRoutine();
    void resetCycle();
    void setCountText(const char* text);
};
