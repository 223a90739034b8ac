/*
 * A piece responds only while the interactor has a basket. Interact() hangs it on the pick-up
 * point and starts the jump, whose completion calls landed(); without a pick-up point landed()
 * runs at once. landed() hides the piece and reports it to the basket, so the count follows the
 * landing, not the key press.
 */
#include "cleaning/Trash.h"

#include "cleaning/Basket.h"
#include "cleaning/BroomCleaning.h"
#include "core/GameLayers.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "core/SoundController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

void Trash::SetFocus(Interactor& who) {
    if (!who.basket) return;
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
}

void Trash::RemoveFocus(Interactor& who) {
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
}

void Trash::Interact(Interactor& who) {
    if (!who.basket) return;
    // isPicked stays as it is: the basket is what the hands hold.
    if (Transform* point = who.pickUpPoint.get()) {
        transform().setParent(point, true);
        transform().setLocalEulerAngles(kCarriedAngles);
        world()
            .system<Tweens>()
            .localJump(transform(), point->localPosition(), kJumpHeight, 1, kJumpSeconds)
            .onComplete([self = Ref<Trash>(*this), carrier = Ref<Interactor>(who)] {
                if (Trash* t = self.get()) t->landed(carrier.get());
            });
    } else {
        landed(&who);
    }
    SoundController::play(&SoundController::pickSound);
    // Done at the time of use, so the layer changes while the piece is still in flight.
    BroomCleaning::ChangeLayer(transform(), GameLayers::PickedObject);
}

void Trash::landed(Interactor* who) {
    transform().setLocalPosition(Vec3(0.0f));
    // The piece is deactivated, not destroyed, and this happens even when the carrier is gone.
    gameObject().setActive(false);
    // Counted by the basket carried now; one destroyed meanwhile counts nothing.
    if (!who) return;
    // Anything carried that is not a Basket gives null here and nothing is counted.
    if (auto* basket = dynamic_cast<Basket*>(who->basket.get())) basket->TrashPicked();
}
