#include "growth/FlatPack.h"

#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "core/SoundController.h"
#include "growth/FlatPacks.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "stock/Collectable.h"

void FlatPack::Interact(Interactor& who) {
    if (who.isPicked || carried()) return;
    carrier = who;
    pickedFrame_ = world().time().frameCount;
    if (Rigidbody* rb = gameObject().getComponent<Rigidbody>()) rb->isKinematic = true;
    who.collectedItem = *this;
    who.isPicked = true;
    if (GameObject* button = who.throwButton.get()) button->setActive(true);
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
    if (Transform* point = who.pickUpPoint.get()) transform().setParent(point, true);
    Tweens& tweens = world().system<Tweens>();
    tweens.localMove(transform(), carriedPosition, Collectable::kPickSeconds);
    tweens.localRotate(transform(), carriedEuler, Collectable::kPickSeconds);
    Collectable::ChangeLayerOfObject(transform(), "PickedObject");
    SoundController::play(&SoundController::pickSound);
}

void FlatPack::ThrowItem() {
    world().system<Tweens>().kill(transform());
    carrier.reset();
    transform().setParent(nullptr, true);
    if (Rigidbody* rb = gameObject().getComponent<Rigidbody>()) {
        rb->isKinematic = false;
        rb->addForce(transform().forward() + Vec3(0.0f, 2.0f, 0.0f), ForceMode::Impulse);
    }
    Collectable::ChangeLayerOfObject(transform(), "Interactable");
    SoundController::play(&SoundController::dropSound);
    if (GameObject* button = interactButton.get()) button->setActive(false);
}

void FlatPack::SetFocus(Interactor& who) {
    if (who.isPicked) return;
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
    if (GameObject* button = interactButton.get()) button->setActive(true);
}

void FlatPack::RemoveFocus(Interactor&) {
    if (GameObject* button = interactButton.get()) button->setActive(false);
}

// Carried, Use unpacks it into placement mode, whatever the player looks at: the hands are full,
// so nothing else would take that press.
void FlatPack::update() {
    Interactor* who = carrier.get();
    if (!who || who->collectedItem.get() != this) return;
    FlatPacks* store = packs.get();
    if (!store || store->placing()) return;
    const bool inStore = store->inStore(who->transform().position());
    if (GameObject* button = interactButton.get(); button && inStore) button->setActive(true);
    if (world().time().frameCount == pickedFrame_) return;
    VirtualControls& controls = world().system<VirtualControls>();
    if (controls.actionDown(Action::Use) || controls.getButtonDown("Interact")) store->Use(*this);
}
