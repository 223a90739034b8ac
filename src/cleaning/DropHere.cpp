/*
 * Takes whatever hangs at the player's pick-up point and lines it up on the drop points, one per
 * drop. The running count serves both as the index of the next free point and as the measure of
 * completion, which starts a short delayed finish.
 */
#include "cleaning/DropHere.h"

#include "cleaning/GarbageCollector.h"
#include "core/GamePlayReferences.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "flow/GamePlayManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"

int32_t DropHere::bagsNeeded() {
    // Integer division drops any remainder: with five items to a bag, a total of 23 gives 4.
    return GarbageCollector::totallObjectToCollect / GarbageCollector::kItemsPerBag;
}

void DropHere::SetFocus(Interactor& who) {
    if (!who.isPicked) return;
    if (GameObject* b = interactButton.get()) b->setActive(true);
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
}

void DropHere::RemoveFocus(Interactor&) {
    if (GameObject* b = interactButton.get()) b->setActive(false);
}

void DropHere::Interact(Interactor& who) {
    if (!who.isPicked) return;
    Transform* point = who.pickUpPoint.get();
    // The held object is found as the pick-up point's first child, so its type does not matter
    // here.
    Transform* item = point && point->childCount() > 0 ? point->child(0) : nullptr;
    // One drop point per drop: a zone without a free point keeps what the player holds.
    if (!item || droppedObjects < 0 || size_t(droppedObjects) >= dropPoint.size() ||
        !dropPoint[size_t(droppedObjects)]) {
        Log::error("DropHere '" + gameObject().name() + "' has no drop point for drop " +
                   std::to_string(droppedObjects + 1));
        return;
    }
    pickedUpItem = *item;
    item->setParent(dropPoint[size_t(droppedObjects)].get(), false);
    item->setLocalPosition(Vec3(0.0f));
    // This sets the world rotation, so the object ends up unrotated even on a tilted drop point.
    item->setRotation(math::identity());
    who.isPicked = false;
    ++droppedObjects;
    // Testing for equality after the increment starts the finish only on the drop that reaches the
    // total, not on later ones.
    if (bagsNeeded() == droppedObjects) startRoutine(Delay());
}

Routine DropHere::Delay() {
    if (GamePlayReferences* refs = GamePlayReferences::Instance.get()) {
        if (Canvas* controls = refs->currentController.get()) controls->setEnabled(false);
        if (Canvas* map = refs->miniMap.get()) map->setEnabled(false);
    }
    co_await wait(kCompleteDelaySeconds);
    // The manager is looked up after the wait, so the instance current at that moment is used.
    if (GamePlayManager* manager = GamePlayManager::instance.get()) manager->LevelComplete();
}
