#include "story/LCDScreen.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <algorithm>

void LCDScreen::start() {
    if (screenObjects.empty()) {
        Log::error("LCDScreen '" + gameObject().name() + "': no screen objects assigned");
        return;
    }
    currentIndex = world().randomRange(0, int(screenObjects.size()));
    currentObject = screenObjects[size_t(currentIndex)];
    if (GameObject* shown = currentObject.get()) shown->setActive(true);
    startRoutine(cycle());
}

Routine LCDScreen::cycle() {
    const int count = int(screenObjects.size());
    for (;;) {
        // Intervals from the scene are taken in either order; a bad one waits the default.
        float lo = std::min(minInterval, maxInterval), hi = std::max(minInterval, maxInterval);
        if (!(lo >= 0.0f) || !(hi < 1e6f)) lo = hi = 2.0f;
        co_await wait(world().randomRange(lo, hi));
        if (count < 2) continue; // one content only: it stays on
        int next = currentIndex;
        while (next == currentIndex)
            next = world().randomRange(0, count);
        if (GameObject* shown = currentObject.get()) shown->setActive(false);
        currentIndex = next;
        currentObject = screenObjects[size_t(next)];
        if (GameObject* shown = currentObject.get()) shown->setActive(true);
    }
}
