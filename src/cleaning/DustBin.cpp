#include "cleaning/DustBin.h"

#include "core/Instruction.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "core/TutorialArrow.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/tween/Tweens.h"
#include "stock/Collectable.h"
#include "stock/StoreAccess.h"

bool DustBin::carriesEmptyBox(const Interactor& who) {
    const CarriedBox* box = who.collectedItem.get();
    // Empty hands and carried things other than a stock box leave collectedItem null and count as
    // no.
    return box && box->ISEmpty();
}

void DustBin::SetFocus(Interactor& who) {
    if (!carriesEmptyBox(who)) return;
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
    if (GameObject* button = interactButton.get()) button->setActive(true);
}

void DustBin::RemoveFocus(Interactor& who) {
    if (!carriesEmptyBox(who)) return;
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
    if (GameObject* button = interactButton.get()) button->setActive(false);
}

void DustBin::Interact(Interactor& who) {
    if (!carriesEmptyBox(who)) return;
    CarriedBox* box = who.collectedItem.get();
    if (who.isPlayer())
        ThrowInDustBin(box->transform());
    else
        binQuietly(box->transform());
    RemoveFocus(who);
    who.interactable.reset();
    who.isPicked = false;
    who.collectedItem.reset();
    if (GameObject* button = who.throwButton.get()) button->setActive(false);
}

void DustBin::ThrowInDustBin(Transform& item) {
    binQuietly(item);
    if (TutorialArrow* arrows = TutorialArrow::instance.get()) {
        arrows->TaskComp(5);
        arrows->ShowNextTask(6);
    }
    Instruction::ShowInst(Store::GetStoreStatus() ? "Go To Checkout Counter And Hold Counter."
                                                  : "Set the shop from 'Closed' to 'Open'.");
}

void DustBin::binQuietly(Transform& item) {
    Tweens& tweens = world().system<Tweens>();
    tweens.scale(item, Vec3(0.0f), 0.25f);
    // Once in, the box is gone for good: kept under the bin, every binned box would stay in the
    // world for the rest of the game.
    Ref<GameObject> box(item.gameObject());
    World* owner = &world();
    tweens.jump(item, transform().position(), 0.5f, 1, 1.0f).onComplete([box, owner] {
        if (GameObject* binned = box.get()) owner->destroy(*binned);
    });
    item.setParent(&transform(), true);
}
