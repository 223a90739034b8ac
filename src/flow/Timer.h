// Timer.h — the optional countdown of a timed level: while it runs it shows the time left as
// "mm:ss" and, when the time is up, shows the level-failed panel and stops.
#pragma once
#include "core/GlobalFlags.h"
#include "platform/Component.h"

#include <string>

class Label;

class Timer : public Component, public TimerShared {
public:
    static inline float timeRemaining = 0.0f; // seconds left; only the timer itself changes it

    Ref<Label> timeText;         // the "mm:ss" label
    Ref<GameObject> levelFailed; // shown at time-out
    Ref<GameObject> WatchAd;     // kept for the scene; the timer does not use it

    // "{0:00}:{1:00}" of whole minutes and whole seconds: 75.5 s reads "01:15".
    static std::string format(float seconds);

    FIELDS(Timer, timeText, levelFailed, WatchAd)

protected:
    void update() override;
};
