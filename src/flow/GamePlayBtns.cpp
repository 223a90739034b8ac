#include "flow/GamePlayBtns.h"

#include "ads/MobAdsNetwork.h"
#include "core/GamePlayReferences.h"
#include "core/GamePrefs.h"
#include "core/SavedKeys.h"
#include "core/SoundController.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/services/Reachability.h"

namespace {
SoundController* sounds() {
    return SoundController::instance.get();
}
void click() {
    if (SoundController* s = sounds()) s->PlayNormalButtonSound();
}
void musicOn() {
    if (SoundController* s = sounds()) s->GamePlayMusicOn();
}
void musicOff() {
    if (SoundController* s = sounds()) s->GamePlayMusicOff();
}
void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
// Looks at the object's own active flag; an empty reference counts as hidden.
bool shown(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    return o && o->activeSelf();
}
} // namespace

void GamePlayBtns::awake() {
    isPaused = false;
}

void GamePlayBtns::start() {
    startRoutine(showObjective());
}

Routine GamePlayBtns::showObjective() {
    if (!objectivePanel.get()) co_return; // a scene without the levels' first-play panel (the store)
    co_await wait(kObjectiveDelay);
    Prefs& prefs = world().system<Prefs>();
    if (prefs.getInt(SavedKeys::Objective) != 0) co_return;
    prefs.setInt(SavedKeys::Objective, 1);
    setActive(objectivePanel, true);
}

bool GamePlayBtns::inPlay() const {
    const GamePlayReferences* refs = GamePlayReferences::Instance.get();
    // Without the references object no panel can be seen as open, so the back key keeps working.
    if (!refs) return true;
    return !shown(refs->levelComplete) && !shown(refs->lastLevelComplete) && !shown(refs->levelFailed) &&
           !shown(refs->watchAd) && !shown(refs->noInternet);
}

void GamePlayBtns::update() {
    if (!world().system<Input>().backPressed() || !inPlay()) return;
    // With isPaused set but the pause panel hidden, neither branch runs and the key does nothing.
    if (isPaused && shown(pausePanel))
        Resume();
    else if (!isPaused)
        Pause();
}

void GamePlayBtns::Pause() {
    isPaused = true;
    world().system<Prefs>().save(); // as on the application's pause: a player may leave from here
    world().time().timeScale = 0.0f;
    setActive(pausePanel, true);
    ShowAd();
    TimerShared::timerIsRunning = false;
    musicOff();
    click();
    world().system<Audio>().setListenerPaused(true);
}

void GamePlayBtns::ShowAd() {
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) {
        ads->ShowInterstitial();
        ads->ShowBanner();
    }
}

void GamePlayBtns::Resume() {
    isPaused = false;
    setActive(pausePanel, false);
    world().time().timeScale = 1.0f;
    TimerShared::timerIsRunning = true;
    // Only a stored 2 releases the listener; a player who switched sound off (1) stays muted after
    // the pause.
    if (_GamePrefs::GetSound() == 2.0f) world().system<Audio>().setListenerPaused(false);
    click();
    musicOn();
}

void GamePlayBtns::Menu() {
    isPaused = false;
    // Time must run before the screen is activated, because LoadingScreen waits and fills its bar
    // in scaled time.
    world().time().timeScale = 1.0f;
    click();
    setActive(menuLoadScreen, true);
}

void GamePlayBtns::Restart() {
    isPaused = false;
    world().time().timeScale = 1.0f;
    click();
    setActive(restartLoadScreen, true);
}

void GamePlayBtns::RateUs() {
    click();
    _GamePrefs::SetRateUs(1);
    if (GamePlayReferences* refs = GamePlayReferences::Instance.get()) setActive(refs->rateUsPanel, false);
}

void GamePlayBtns::RateLater() {
    click();
    if (GamePlayReferences* refs = GamePlayReferences::Instance.get()) setActive(refs->rateUsPanel, false);
    TimerShared::timerIsRunning = false;
}

// Opens the offer over a frozen game. The time scale goes back to 1 in rewardGiven after a reward,
// or in NoInternetOk.
void GamePlayBtns::WatchAdConfirm() {
    if (GamePlayReferences* refs = GamePlayReferences::Instance.get()) setActive(refs->watchAd, true);
    musicOff();
    world().system<Audio>().setListenerPaused(true);
    click();
    world().time().timeScale = 0.0f;
}

void GamePlayBtns::ShowRewardedAd() {
    if (!world().system<Reachability>().reachable()) {
        if (GamePlayReferences* refs = GamePlayReferences::Instance.get()) setActive(refs->noInternet, true);
        return;
    }
    MobAdsNetwork* ads = MobAdsNetwork::instance.get();
    if (!ads) return;
    // The callbacks hold a Ref instead of a bare this and test it when they run, so an outcome
    // that arrives after the reference stops resolving is dropped.
    Ref<GamePlayBtns> self(*this);
    ads->ShowRewardedAd(
        [self] {
            if (GamePlayBtns* b = self.get()) b->VideoRewardGiven();
        },
        [self] {
            if (GamePlayBtns* b = self.get()) b->RewardVideoFailed();
        });
}

void GamePlayBtns::VideoRewardGiven() {
    startRoutine(rewardGiven());
}

Routine GamePlayBtns::rewardGiven() {
    // Play is restored at the end of the frame, not inside the ad's callback.
    co_await endOfFrame();
    if (GamePlayReferences* refs = GamePlayReferences::Instance.get()) setActive(refs->watchAd, false);
    musicOn();
    if (_GamePrefs::GetSound() == 2.0f) world().system<Audio>().setListenerPaused(false);
    world().time().timeScale = 1.0f;
}

// A failed ad opens the same panel as a missing connection, so NoInternetOk is the way out of
// both.
void GamePlayBtns::RewardVideoFailed() {
    if (GamePlayReferences* refs = GamePlayReferences::Instance.get()) setActive(refs->noInternet, true);
}

void GamePlayBtns::NoInternetOk() {
    if (GamePlayReferences* refs = GamePlayReferences::Instance.get()) {
        setActive(refs->watchAd, false);
        setActive(refs->noInternet, false);
    }
    musicOn();
    click();
    world().time().timeScale = 1.0f;
}
