/*
 * Fixes an object to the player's pick-up point when it is used, and offers the prompt and button
 * only to a player whose hands are free.
 */
#include "stock/PickupItem.h"

#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Rigidbody.h"

void PickupItem::SetFocus(Interactor& who) {
    if (who.isPicked) return;
    if (GameObject* button = interactButton.get()) button->setActive(true);
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
}

void PickupItem::RemoveFocus(Interactor&) {
    if (GameObject* button = interactButton.get()) button->setActive(false);
}

void PickupItem::Interact(Interactor& who) {
    if (who.isPicked) return;
    // Removed for good, where Collectable only makes its body kinematic: nothing in this class
    // drops the object again.
    if (Rigidbody* rb = gameObject().getComponent<Rigidbody>()) world().destroy(*rb);
    who.isPicked = true;
    if (Transform* point = who.pickUpPoint.get()) {
        transform().setParent(point, true);
        // Needs the new parent first, so that zero means the pick-up point.
        transform().setLocalPosition(Vec3(0.0f));
        transform().setRotation(math::identity());
    }
    if (GameObject* button = interactButton.get()) button->setActive(false);
}
