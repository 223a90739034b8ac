#include "ads/ShowInterAd.h"

#include "ads/MobAdsNetwork.h"
#include "core/GlobalFlags.h"
#include "platform/GameObject.h"
#include "platform/Registered.h"
#include "platform/World.h"
#include "platform/services/Reachability.h"

namespace {
void show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}
} // namespace

void ShowInterAd::start() {
    world().system<Registered<InterAdPlayer>>().object = *this;
}

void ShowInterAd::ShowAd() {
    if (!world().system<Reachability>().reachable()) {
        show(loading, true);
        show(loadingAd, false);
        return;
    }
    startRoutine(Delay());
    show(loading, false);
    show(loadingAd, true);
}

// The game counts as paused for exactly the panel's time: taps at the counter are ignored and a
// periodic advert that falls in it is skipped.
Routine ShowInterAd::Delay() {
    ++delaysRunning_;
    GamePlayBtnsShared::isPaused = true;
    show(loadingAdPanel, true);
    co_await wait(timeToShowAd);
    --delaysRunning_;
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowInterstitial();
    show(loadingAdPanel, false);
    GamePlayBtnsShared::isPaused = false;
}

// Switched off while the panel is up, the routine never ends: the game must not stay paused.
void ShowInterAd::onDisable() {
    if (delaysRunning_ == 0) return;
    stopAllRoutines();
    delaysRunning_ = 0;
    show(loadingAdPanel, false);
    GamePlayBtnsShared::isPaused = false;
}
