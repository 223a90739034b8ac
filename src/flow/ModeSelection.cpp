/*
 * Saves the chosen mode and activates the loading screen that belongs to it. The active state of
 * the two screens doubles as the sign that a scene change is under way: once either is on,
 * update() ignores the back key.
 */
#include "flow/ModeSelection.h"

#include "core/GamePrefs.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"

namespace {
bool loading(const Ref<GameObject>& screen) {
    const GameObject* o = screen.get();
    return o && o->activeSelf();
}
} // namespace

void ModeSelection::ModeSelected(int32_t selectedMode) {
    // Saved before the mode is matched to a screen. A number other than 1 or 2 is stored as well,
    // but then only the click follows.
    _GamePrefs::SetMode(selectedMode);
    if (AudioSource* s = normalButtonSound.get()) s->play();
    GameObject* screen = selectedMode == kFreeMode     ? freeModeloadingScreen.get()
                         : selectedMode == kLevelsMode ? levelsloadingScreen.get()
                                                       : nullptr;
    if (screen) screen->setActive(true);
}

void ModeSelection::BackButton() {
    if (AudioSource* s = normalButtonSound.get()) s->play();
    world().system<SceneManager>().load(1);
}

void ModeSelection::update() {
    if (loading(levelsloadingScreen) || loading(freeModeloadingScreen)) return;
    if (world().system<Input>().backPressed()) BackButton();
}
