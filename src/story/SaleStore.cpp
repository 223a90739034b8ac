#include "story/SaleStore.h"

#include "commerce/CoinsDesk.h"
#include "core/GlobalFlags.h"
#include "core/Instruction.h"
#include "core/Interactor.h"
#include "core/Notification.h"
#include "core/PromptTextUI.h"
#include "core/SavedKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/MeshRenderer.h"
#include "store/Doors.h"
#include "story/StoreStage.h"

namespace {
void show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

// Puts `who` where `place` stands; a walking player is teleported so its controller keeps up.
void placeAt(Transform* who, const Transform* place) {
    if (!who || !place) return;
    if (auto* walker = who->gameObject().getComponent<FirstPersonController>())
        walker->teleport(place->position(), place->rotation());
    else
        who->setPositionAndRotation(place->position(), place->rotation());
}
} // namespace

void SaleStore::awake() {
    const StoreStage stage = savedStoreStage(world().system<Prefs>());
    if (stage == StoreStage::ForSale) {
        toStartPlaces();
        enableDoors(false);
        gameObject().setActive(true);
        return;
    }
    gameObject().setActive(false);
    enableDoors(true);
    show(dirtyStore, true);
    if (stage == StoreStage::Dirty) toStartPlaces();
}

void SaleStore::toStartPlaces() {
    placeAt(player.get(), playerStartPos.get());
    placeAt(car.get(), carStartPos.get());
}

void SaleStore::enableDoors(bool enabled) {
    // Locking works by switching off the collider the player aims at; a missing door or collider
    // is passed over.
    if (Doors* d = doors.get())
        if (BoxCollider* collider = d->gameObject().getComponent<BoxCollider>())
            collider->setEnabled(enabled);
}

void SaleStore::SetFocus(Interactor& who) {
    PromptTextUI* prompt = who.promptUI.get();
    if (!prompt) return;
    // While his panel is open its buttons are the choice: no "talk" line peeking out under it.
    const GameObject* panel = purchasePanel.get();
    if (panel && panel->activeSelf())
        prompt->HideText();
    else
        prompt->ShowText(promptText);
}

void SaleStore::RemoveFocus(Interactor& who) {
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
}

void SaleStore::Interact(Interactor& who) {
    if (who.isPicked) return;
    // Kept because the panel's buttons call PurchaseStore without an interactor, and the prompt of
    // this one has to be hidden then.
    interactor = who;
    show(purchasePanel, true);
}

void SaleStore::Cancel() {
    show(purchasePanel, false);
}

void SaleStore::PurchaseStore() {
    // Paid means bought: a balance below the price buys nothing, and the panel stays for Cancel.
    if (!world().system<CoinsDesk>().spend(Money::fromWholeDollars(storePrice))) {
        Notification::ShowNotification("Not Enough Money");
        return;
    }
    if (Interactor* who = interactor.get())
        if (PromptTextUI* prompt = who->promptUI.get()) prompt->HideText();
    show(purchasePanel, false);
    enableDoors(true);
    // Saved in the frame commit of the money it cost.
    world().system<Prefs>().setInt(SavedKeys::StorePurchased, 1);
    Instruction::ShowInst("Turn On Lights.");
    startRoutine(ShowCutScene());
    show(congratsPanel, true);
    show(dirtyStore, true);
}

Routine SaleStore::ShowCutScene() {
    Time& time = world().time();
    time.timeScale = kCutSceneTimeScale;
    if (showCutScene) {
        show(cutScene, true);
        // The clock sets its own time scale every frame; the slow motion is set again after it
        // (unless the game is paused) until the cut-scene has run its scaled seconds.
        for (float played = 0.0f; played < kCutSceneSeconds; played += time.deltaTime) {
            if (!GamePlayBtnsShared::isPaused) time.timeScale = kCutSceneTimeScale;
            co_await nextFrame();
        }
    }
    time.timeScale = 1.0f;
    gameObject().setActive(false);
    show(storeCanvas, true);
    show(mapCanvas, true);
}
