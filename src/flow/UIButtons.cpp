/*
 * Serves the pause and result panels of a level. The handlers that leave the level set the time
 * scale to 1 and then activate a loading screen object. The double-reward offer runs from
 * ShowRewardedAd through the ad callbacks to VideoRewardGiven, which pays and disables the offer's
 * buttons, or to VideoRewardFailed. Those buttons' interactable flags are the record that the
 * reward was paid.
 */
#include "flow/UIButtons.h"

#include "ads/MobAdsNetwork.h"
#include "core/GamePrefs.h"
#include "core/SoundController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {
void click() {
    if (SoundController* s = SoundController::instance.get()) s->PlayNormalButtonSound();
}
void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
} // namespace

void UIButtons::Pause() {
    click();
    if (SoundController* s = SoundController::instance.get()) s->GamePlayMusicOff();
    world().system<Audio>().setListenerPaused(true);
    setActive(pausePanel, true);
    world().time().timeScale = 0.0f;
}

void UIButtons::Resume() {
    if (SoundController* s = SoundController::instance.get()) s->GamePlayMusicOn();
    world().system<Audio>().setListenerPaused(false);
    setActive(pausePanel, false);
    click();
    world().time().timeScale = 1.0f;
}

void UIButtons::Restart() {
    click();
    world().time().timeScale = 1.0f; // before the screen starts: its wait runs in scaled time
    setActive(restartLoadingScreen, true);
}

void UIButtons::MainMenu() {
    click();
    world().time().timeScale = 1.0f;
    setActive(mainMenuLoadingScreen, true);
}

void UIButtons::NextLevel() {
    click();
    // Must be saved before the new scene starts, because GamePlayManager copies the number in
    // awake: from level 3 it will read 4.
    _GamePrefs::SetCurrentLevelNumber(_GamePrefs::GetCurrentLevelNumber() + 1);
    world().time().timeScale = 1.0f;
    setActive(nextLevelLoadingScreen, true);
}

void UIButtons::WatchADConfrm() {
    click();
    setActive(watchAd, true);
}

void UIButtons::ShowRewardedAd() {
    click();
    if (!world().system<Reachability>().reachable()) {
        setActive(noInternet, true);
        return;
    }
    MobAdsNetwork* ads = MobAdsNetwork::instance.get();
    if (!ads) return;
    // Captured in place of this, so a callback that fires when the reference no longer resolves
    // does nothing.
    Ref<UIButtons> self(*this);
    ads->ShowRewardedAd(
        [self] {
            if (UIButtons* b = self.get()) b->VideoRewardGiven();
        },
        [self] {
            if (UIButtons* b = self.get()) b->VideoRewardFailed();
        });
}

void UIButtons::VideoRewardGiven() {
    // Once per result panel: the offer's buttons go dead, so a second reward cannot come from them.
    for (const Ref<Button>& b : doubleRewardButton)
        if (Button* button = b.get(); button && !button->interactable) return;
    // Reached only if no assigned button was disabled, so a repeated callback for a paid offer
    // leaves above without adding coins.
    setActive(watchAd, false);
    _GamePrefs::SetCoins(_GamePrefs::GetCoins() + kDoubleReward);
    // The text is fixed, not computed, so a change to the reward constants has to be repeated here
    // by hand.
    if (Label* label = rewardText.get()) label->text = "2000";
    for (const Ref<Button>& b : doubleRewardButton)
        if (Button* button = b.get()) button->interactable = false;
}

void UIButtons::VideoRewardFailed() {
    setActive(noInternet, true);
}

// Closes the offer together with the notice. Time is left alone, unlike in
// GamePlayBtns::NoInternetOk, because opening this offer did not freeze it.
void UIButtons::NoInternetOk() {
    click();
    setActive(noInternet, false);
    setActive(watchAd, false);
}
