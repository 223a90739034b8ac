/*
 * Holds a background scene load behind a timed display. start() begins the load and launches
 * finish(), which waits, shows the optional interstitial, swaps the banners back and only then
 * lets the new scene in. Meanwhile update() fills the bar from its own clock.
 */
#include "flow/LoadingScreen.h"

#include "ads/MobAdsNetwork.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace {
void setActive(Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
} // namespace

void LoadingScreen::start() {
    // The wait runs in scaled time: a screen started while the game is frozen would never end.
    if (world().time().timeScale == 0.0f) {
        Log::warning("Loading screen '" + gameObject().name() +
                     "' started while time stood still; resuming time");
        world().time().timeScale = 1.0f;
    }
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
        ads->ShowCustomBanner();
        ads->HideBanner();
    }
    loadingOperation = world().system<SceneManager>().loadAsync(sceneToLoad);
    // Keeps a quickly loaded scene from taking over before finish() releases it.
    loadingOperation->allowSceneActivation = false;

    if (!world().system<Reachability>().reachable()) {
        setActive(loading, true);
        setActive(loadingAd, false);
        // finish() reads this flag after the wait, so clearing it suppresses the interstitial.
        showAd = false;
    } else if (showAd) {
        setActive(loading, false);
        setActive(loadingAd, true);
    } else {
        setActive(loading, true);
        setActive(loadingAd, false);
    }
    startRoutine(finish());
}

Routine LoadingScreen::finish() {
    co_await wait(timeToLoad);
    MobAdsNetwork* ads = MobAdsNetwork::instance.get();
    if (showAd && ads) ads->ShowInterstitial();
    if (ads) {
        ads->HideCustomBanner();
        ads->ShowBanner();
    }
    if (loadingOperation) loadingOperation->allowSceneActivation = true;
}

void LoadingScreen::update() {
    // The bar follows elapsed time, not loading progress: 1 of 4 seconds gives 0.25. It is capped
    // at 1, and a timeToLoad of 0 or less shows it full instead of dividing by it.
    time += world().time().deltaTime;
    if (Image* bar = loadingBar.get())
        bar->fillAmount = timeToLoad > 0.0f ? std::min(1.0f, time / timeToLoad) : 1.0f;
}
