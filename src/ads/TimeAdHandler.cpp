#include "ads/TimeAdHandler.h"

#include "ads/InterAd.h"
#include "core/GamePrefs.h"
#include "core/GlobalFlags.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace {
bool reachable(World& world) {
    return world.system<Reachability>().reachable();
}
} // namespace

void TimeAdHandler::start() {
    if (!std::isfinite(adTime) || adTime <= kAdAt)
        Log::error("TimeAdHandler '" + gameObject().name() + "': an advert interval of " +
                   std::to_string(adTime) + " s never counts down");
    showAd = false;
    textBool = false;
    timeCounter = adTime;
    setCountText("");
}

void TimeAdHandler::setCountText(const char* text) {
    if (Label* label = CountText.get()) label->text = text;
}

bool TimeAdHandler::driving() const {
    const GameObject* controls = drivingControls.get();
    return controls && controls->activeInHierarchy();
}

bool TimeAdHandler::skipped() const {
    return GamePlayBtnsShared::isPaused || OnlineStoreManagerShared::isOnline || driving();
}

void TimeAdHandler::update() {
    const GameObject* store = storeSim.get();
    if (!store || !store->activeInHierarchy()) return;
    if (timeCounter > kAdAt) {
        timeCounter -= world().time().deltaTime;
    } else if (!showAd) {
        // At or below the mark (exactly on it too: a counter left at 1.0 would wait forever).
        showAd = true;
        startRoutine(ShowAdRoutine());
    }
    if (timeCounter < kCountdownFrom && !textBool) {
        textBool = true;
        if (!OnlineStoreManagerShared::isOnline && !driving()) startRoutine(CountdownRoutine());
    }
}

Routine TimeAdHandler::ShowAdRoutine() {
    if (!reachable(world())) {
        co_await wait(1.0f);
        resetCycle();
        co_return;
    }
    co_await wait(0.8f);
    co_await wait(0.5f);
    // Skipped while the game is paused (another advert is being prepared), the laptop shop is
    // open or the player is at the wheel; the cycle still starts over, so the next attempt is a
    // full interval later.
    if (!skipped()) InterAd::ShowInterAd();
    co_await wait(1.0f);
    if (_GamePrefs::GetSound() == 2.0f) world().system<Audio>().setListenerPaused(false);
    co_await wait(0.8f);
    resetCycle();
}

Routine TimeAdHandler::CountdownRoutine() {
    if (!reachable(world())) co_return;
    co_await wait(1.0f);
    for (const char* text : kCountdown) {
        // A step that finds the laptop shop open (or no label) is passed over at once.
        if (!CountText.get() || OnlineStoreManagerShared::isOnline || driving()) continue;
        setCountText(text);
        co_await wait(1.0f);
    }
    setCountText("");
}

void TimeAdHandler::resetCycle() {
    timeCounter = adTime;
    showAd = false;
    textBool = false;
}

// Switched off in the middle of a cycle (the dirty store, a scene change), the routines stop;
// the counter keeps its place and the cycle picks up from it when switched on again.
void TimeAdHandler::onDisable() {
    stopAllRoutines();
    showAd = false;
    textBool = false;
    setCountText("");
}
