/*
 * Runs the trash stage as a chain: picking the basket up ties it to its carrier, each piece of
 * trash then reports in through TrashPicked, and the last one frees the carrier's hands and
 * switches the scene over to the broom. The broom's arrow and collider stay off from the first run
 * until that handover.
 */
#include "cleaning/Basket.h"

#include "cleaning/BroomCleaning.h"
#include "core/GameLayers.h"
#include "core/Instruction.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "core/SoundController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

void Basket::start() {
    rigBody = gameObject().getComponent<Rigidbody>();
    if (GameObject* a = broomArrow.get()) a->setActive(false);
    if (BoxCollider* collider = broomCollider.get()) collider->setEnabled(false);
}

void Basket::SetFocus(Interactor& who) {
    if (who.isPicked) return;
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
    if (GameObject* b = interactButton.get()) b->setActive(true);
}

void Basket::RemoveFocus(Interactor& who) {
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
}

void Basket::Interact(Interactor& who) {
    if (who.isPicked) return;
    if (BoxCollider* own = gameObject().getComponent<BoxCollider>()) own->setEnabled(false);
    interactor = who;
    if (Rigidbody* body = rigBody.get()) body->isKinematic = true;
    who.basket = *this;
    who.isPicked = true;
    if (GameObject* a = arrow.get()) a->setActive(false);

    if (Transform* point = who.pickUpPoint.get()) {
        transform().setParent(point, true);
        transform().setLocalEulerAngles(kCarriedAngles);
        // The callback checks a Ref instead of using the basket directly, because the basket may
        // be destroyed before the move ends. Its final assignment seats the basket exactly on the
        // point's origin.
        Ref<Transform> self = transform();
        world()
            .system<Tweens>()
            .localMove(transform(), point->localPosition(), kPickSeconds)
            .onComplete([self] {
                if (Transform* t = self.get()) t->setLocalPosition(Vec3(0.0f));
            });
    }
    SoundController::play(&SoundController::pickSound);
    BroomCleaning::ChangeLayer(transform(), GameLayers::PickedObject);
    Instruction::ShowInst("Collect Trash From Store.");
}

void Basket::TrashPicked() {
    ++pickedTrashCount;
    // With the default target of 10, the first nine calls stop here and the tenth goes on.
    if (pickedTrashCount < targetCount) return;
    if (GameObject* t = trash.get()) t->setActive(false);
    if (GameObject* task = cleaningTask.get()) task->setActive(true);
    // Freeing the hands is essential: BroomCleaning::Interact refuses anyone whose isPicked is
    // still set.
    if (Interactor* who = interactor.get()) {
        who->basket.reset();
        who->isPicked = false;
    }
    Instruction::ShowInst("Pick Up Broom.");
    if (GameObject* a = broomArrow.get()) a->setActive(true);
    if (BoxCollider* collider = broomCollider.get()) collider->setEnabled(true);
    // Destruction comes last because the steps above still read the basket's own fields.
    world().destroy(gameObject());
}
