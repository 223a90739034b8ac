/*
 * Counts the shared time down frame by frame and fails the level when it runs out. The flag from
 * TimerShared gates update(), so other classes can halt the countdown without touching the time
 * left.
 */
#include "flow/Timer.h"

#include "core/SavedKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/services/Vibration.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <cstdio>

std::string Timer::format(float seconds) {
    // Negative, infinite and NaN input all read "00:00". Fractions are cut off, so 59.9 gives
    // "00:59".
    const float t = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", int(std::floor(t / 60.0f)),
                  int(std::floor(std::fmod(t, 60.0f))));
    return text;
}

void Timer::update() {
    if (!timerIsRunning) return;
    if (timeRemaining > 0.0f) {
        if (Label* label = timeText.get()) label->text = format(timeRemaining);
        timeRemaining -= world().time().deltaTime;
        return;
    }
    if (GameObject* failed = levelFailed.get()) failed->setActive(true);
    if (world().system<Prefs>().getString(SavedKeys::Viber) == "On") world().system<Vibration>().vibrate();
    timeRemaining = 0.0f;
    // Clearing the flag makes the time-out run once.
    timerIsRunning = false;
}
