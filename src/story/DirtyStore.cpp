#include "story/DirtyStore.h"

#include "ads/TimeAdHandler.h"
#include "core/Instruction.h"
#include "core/SavedKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "story/DisableMap.h"
#include "story/StoreStage.h"

namespace {
void show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}
} // namespace

void DirtyStore::start() {
    if (savedStoreStage(world().system<Prefs>()) == StoreStage::OpenForBusiness) {
        show(leverArrow, false);
        if (TimeAdHandler* ads = timeAdHandler.get()) ads->setEnabled(true);
        show(storeSim, true);
        show(storeModel, true);
        show(dirtyStore, false);
        return;
    }
    show(storeSim, false);
    show(storeModel, false);
    show(dirtyStore, true);
    Instruction::ShowInst("Go To Store & Turn On Lights.");
    if (TimeAdHandler* ads = timeAdHandler.get()) ads->setEnabled(false);
    show(leverArrow, true);
}

void DirtyStore::StoreCleaned() {
    if (revealing_) return;
    revealing_ = true;
    startRoutine(ShowCutScene());
    // Set without waiting for the reveal to finish, so a bought store already reads as
    // OpenForBusiness while the cut-scene is playing.
    world().system<Prefs>().setInt(SavedKeys::StoreCleaned, 1);
}

Routine DirtyStore::ShowCutScene() {
    show(fadeImage, true);
    show(storeCanvas, false);
    show(mapCanvas, false);
    co_await wait(kFadeSeconds);
    show(storeSim, true);
    show(storeModel, true);
    show(dirtyStore, false);
    if (GameObject* scene = cutScene.get()) {
        scene->setActive(true);
        co_await wait(kCutSceneSeconds);
        // Off and on again: the fade plays once more over the end of the cut-scene.
        show(fadeImage, false);
        show(fadeImage, true);
        co_await wait(kFadeSeconds);
        show(cutScene, false);
    }
    if (TimeAdHandler* ads = timeAdHandler.get()) ads->setEnabled(true);
    show(fadeImage, false);
    show(storeCanvas, true);
    show(mapCanvas, true);
    // The player cleaned from inside: the line moves on from the cleaning to the working store.
    if (const char* line = DisableMap::instructionOnEntering(world().system<Prefs>()))
        Instruction::ShowInst(line);
    gameObject().setActive(false);
}
