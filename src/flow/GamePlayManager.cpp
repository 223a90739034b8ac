#include "flow/GamePlayManager.h"

#include "ads/MobAdsNetwork.h"
#include "core/BGMLoop.h"
#include "core/GamePlayReferences.h"
#include "core/GamePrefs.h"
#include "core/GlobalFlags.h"
#include "core/SoundController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/services/RatePopup.h"
#include "platform/services/ScreenSleep.h"
#include "platform/services/Vibration.h"
#include "platform/ui/Canvas.h"

RegisteredRef<GamePlayManager> GamePlayManager::instance;

namespace {
void musicOff() {
    if (SoundController* sounds = SoundController::instance.get()) sounds->GamePlayMusicOff();
}
void disableControls(GamePlayReferences* refs) {
    if (!refs) return;
    if (Canvas* controls = refs->currentController.get()) controls->setEnabled(false);
}
void show(Ref<GameObject>& panel) {
    if (GameObject* o = panel.get()) o->setActive(true);
}
} // namespace

void GamePlayManager::awake() {
    instance = *this;
    // Read once: when UIButtons::NextLevel raises the saved number, this manager keeps its own
    // copy and the next one picks up the new value.
    currentLevel = _GamePrefs::GetCurrentLevelNumber();
    if (BGMLoop* music = BGMLoop::BGM.get()) music->activeScene = 2;
}

void GamePlayManager::start() {
    world().system<ScreenSleep>().setSleepTimeout(ScreenSleep::kNeverSleep);
    world().system<RatePopup>().countEvent();
}

void GamePlayManager::LevelComplete() {
    // Cancels a failure still in its grace period, since failedDelay tests this flag once after
    // its first wait.
    LevelShared::levelComplete = true;
    world().time().timeScale = 0.0f;
    musicOff();
    GamePlayReferences* refs = GamePlayReferences::Instance.get();
    if (refs)
        if (GameObject* player = refs->Player.get()) player->setActive(false);
    if (_GamePrefs::GetVibration() == 2) world().system<Vibration>().vibrate();
    world().system<Audio>().setListenerPaused(true);
    if (SoundController* sounds = SoundController::instance.get()) sounds->PlayLevelCompleteSound();
    TimerShared::timerIsRunning = false;
    world().system<RatePopup>().showIfConditionsMet();
    disableControls(refs);
    // Levels 1 to 9 have a successor. Level 10 fails the test (10 <= 9), so it opens nothing and
    // gets the last-level panel.
    if (currentLevel <= kLevelCount - 1) {
        // The open level only grows: replaying an earlier level opens nothing new.
        if (currentLevel == _GamePrefs::GetOpenLevelNumber())
            _GamePrefs::SetOpenLevelNumber(currentLevel + 1);
        if (refs) show(refs->levelComplete);
    } else if (refs) {
        show(refs->lastLevelComplete);
    }
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowBanner();
    // Added on every call, so a replayed level pays too.
    _GamePrefs::SetCoins(_GamePrefs::GetCoins() + kReward);
    startRoutine(resultAd());
}

void GamePlayManager::LevelFailed() {
    startRoutine(failedDelay());
}

Routine GamePlayManager::failedDelay() {
    co_await waitRealtime(kFailGrace);
    if (LevelShared::levelComplete) co_return; // completed meanwhile: a late failure changes nothing
    world().time().timeScale = 0.0f;
    GamePlayReferences* refs = GamePlayReferences::Instance.get();
    disableControls(refs);
    TimerShared::timerIsRunning = false;
    // The time scale is already 0, so a scaled wait would not end here. Counted from LevelFailed,
    // the panel comes after 2 + 2 = 4 seconds and the interstitial after 5.
    co_await waitRealtime(kFailPanelDelay);
    musicOff();
    world().system<Audio>().setListenerPaused(true);
    if (_GamePrefs::GetSound() == 2.0f) {
        if (SoundController* sounds = SoundController::instance.get()) sounds->PlayLevelFailSound();
        if (_GamePrefs::GetVibration() == 2) world().system<Vibration>().vibrate();
    }
    // Looked up again because the pointer taken before the wait may be stale by now.
    refs = GamePlayReferences::Instance.get();
    if (refs) show(refs->levelFailed);
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowBanner();
    startRoutine(resultAd());
}

Routine GamePlayManager::resultAd() {
    co_await waitRealtime(kResultAdDelay);
    if (MobAdsNetwork* ads = MobAdsNetwork::instance.get()) ads->ShowInterstitial();
}
