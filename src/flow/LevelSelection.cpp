/*
 * Decides which levels can be started and passes the chosen one on through the saved current level
 * number, which GamePlayManager reads. OpenLevels mirrors the saved open level; start() and
 * skipLevel() refresh it and then call LockLevels, which needs the fresh value. A tap on an open
 * level leads through loadAfterDelay to the loading screen. For a locked one, SelectedLevel
 * remembers the tap until a rewarded ad reaches skipLevel.
 */
#include "flow/LevelSelection.h"

#include "ads/MobAdsNetwork.h"
#include "core/GamePrefs.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Reachability.h"
#include "platform/services/Vibration.h"
#include "platform/ui/Button.h"

namespace {
void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
void setChildActive(Transform& parent, int index, bool active) {
    if (Transform* child = parent.child(index)) child->gameObject().setActive(active);
}
} // namespace

void LevelSelection::start() {
    OpenLevels = _GamePrefs::GetOpenLevelNumber();
    LockLevels();
    SetSettings();
}

void LevelSelection::SetSettings() {
    if (_GamePrefs::GetSound() == 0.0f) {
        // A stored 0 means no choice yet: it becomes on, and the listener is left as it was.
        _GamePrefs::SetSound(2.0f);
        return;
    }
    world().system<Audio>().setListenerPaused(_GamePrefs::GetSound() != 2.0f);
}

// Button k belongs to level k + 1, so OpenLevels is also the index of the first locked button.
// With 3 levels open, indices 3 to 9 (levels 4 to 10) are marked; a negative value starts at 0.
void LevelSelection::LockLevels() {
    // Only shows markers: the markers of open levels are hidden in the scene.
    for (int k = OpenLevels < 0 ? 0 : OpenLevels; k < int(Levels.size()) && k <= 9; ++k) {
        Button* button = Levels[size_t(k)].get();
        if (!button) continue;
        Transform& t = button->transform();
        // The markers are found by child position, so reordering a button's children in the scene
        // changes what is switched on.
        setChildActive(t, 2, true);
        if (Transform* face = t.child(0)) setChildActive(*face, 0, true);
    }
}

void LevelSelection::LevelSelected(int32_t i) {
    SelectedLevel = i;
    _GamePrefs::SetCurrentLevelNumber(i);
    if (_GamePrefs::GetVibration() == 2) world().system<Vibration>().vibrate();
    // The choice above is stored even for a locked level, which then goes no further. Level 1
    // starts even if the saved open level is 0.
    if (i <= OpenLevels || i == 1) {
        if (AudioSource* s = LevelSelectSound.get()) s->play();
        startRoutine(loadAfterDelay());
    }
}

Routine LevelSelection::loadAfterDelay() {
    co_await wait(kLoadDelay);
    // From here on update() ignores the back key, so the menu cannot be loaded on top of this
    // scene change.
    loadStarted = true;
    setActive(LoadScreen, true);
}

void LevelSelection::ShowRewardedAd() {
    if (!world().system<Reachability>().reachable()) {
        setActive(NoInternet, true);
        return;
    }
    MobAdsNetwork* ads = MobAdsNetwork::instance.get();
    if (!ads) return;
    Ref<LevelSelection> self(*this);
    ads->ShowRewardedAd(
        [self] {
            if (LevelSelection* s = self.get()) s->VideoRewardGiven();
        },
        [self] {
            if (LevelSelection* s = self.get()) s->RewardVideoFailed();
        });
}

void LevelSelection::VideoRewardGiven() {
    startRoutine(skipLevel());
}

Routine LevelSelection::skipLevel() {
    co_await endOfFrame();
    setActive(WatchAd, false);
    // Only the level right after the open one can be bought with an ad.
    if (_GamePrefs::GetOpenLevelNumber() + 1 == SelectedLevel) {
        // With level 3 open and level 4 tapped, 3 + 1 matches, 4 is saved and Levels[3] is the
        // button to change.
        _GamePrefs::SetOpenLevelNumber(SelectedLevel);
        const size_t k = size_t(SelectedLevel - 1);
        if (k < Levels.size())
            if (Button* button = Levels[k].get()) {
                // LockLevels never hides anything, so the newly opened button is updated here.
                setChildActive(button->transform(), 2, false);
                setChildActive(button->transform(), 3, false);
            }
    }
    OpenLevels = _GamePrefs::GetOpenLevelNumber();
    LockLevels();
}

void LevelSelection::RewardVideoFailed() {
    setActive(NoInternet, true);
}

void LevelSelection::BackBtn() {
    world().system<SceneManager>().load(kMenuScene);
}

void LevelSelection::update() {
    if (loadStarted || !world().system<Input>().backPressed()) return;
    // The first press closes an open offer; only a further press leaves for the menu.
    const GameObject* offer = WatchAd.get();
    if (offer && offer->activeSelf())
        setActive(WatchAd, false);
    else
        BackBtn();
}
