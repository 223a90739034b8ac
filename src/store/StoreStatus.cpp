#include "store/StoreStatus.h"

#include "core/GlobalFlags.h"
#include "core/Instruction.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "core/TutorialArrow.h"
#include "platform/GameObject.h"
#include "platform/Registered.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "platform/tween/Tweens.h"

void StoreStatus::start() {
    world().system<Registered<StoreSign>>().object = *this;
}

bool StoreStatus::showsOpenFace() const {
    const GameObject* face = openTag.get();
    return face && face->activeSelf();
}

bool StoreStatus::ignoresPlayer() const {
    // canCloseStore matters only while the store is open; a closed sign can be used until dayEnd,
    // which blocks both directions.
    return (isStoreOpen && !TimeManagerShared::canCloseStore) || TimeManagerShared::dayEnd;
}

void StoreStatus::Interact(Interactor& who) {
    if (ignoresPlayer() || who.isPicked) return;
    bool open;
    if (!isStoreOpen) {
        world().system<Analytics>().record("Store_Open");
        Instruction::ShowInst(Store::IsStoreEmpty() ? "Head To The Laptop On The Checkout Counter."
                                                    : "Go To Check Counter And Hold Counter");
        open = true;
    } else {
        open = false;
    }
    // Stored before the event is raised, so a listener that reads isStoreOpen sees the new value.
    isStoreOpen = open;
    changeStoreStatus.raise(open);
    ChangeTag(open);
    RemoveFocus(who);
    if (TutorialArrow* arrows = TutorialArrow::instance.get()) arrows->TaskComp(6);
}

void StoreStatus::SetFocus(Interactor& who) {
    if (ignoresPlayer()) return;
    promptText = isStoreOpen ? "Close" : "Open";
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
    if (GameObject* button = interactButton.get()) button->setActive(true);
}

void StoreStatus::RemoveFocus(Interactor& who) {
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
}

void StoreStatus::CloseStore() {
    isStoreOpen = false;
    changeStoreStatus.raise(false);
    ChangeTag(false);
}

void StoreStatus::ChangeTag(bool open) {
    Transform* tag = statusTag.get();
    // The callback runs after a tween, when the sign may already be gone; the reference lets it
    // notice that and stop.
    Ref<StoreStatus> self(*this);
    auto flip = [self, open] {
        StoreStatus* s = self.get();
        if (!s) return;
        if (GameObject* face = s->openTag.get()) face->setActive(open);
        if (GameObject* face = s->closeTag.get()) face->setActive(!open);
        if (Transform* t = s->statusTag.get())
            s->world().system<Tweens>().scale(*t, Vec3(1.0f), kFlipSeconds);
    };
    if (!tag) {
        flip();
        return;
    }
    // The part narrows to zero width in 0.25 s, the faces swap while it is edge-on, and it widens
    // again for 0.25 s.
    world().system<Tweens>().scale(*tag, Vec3(0.0f, 1.0f, 1.0f), kFlipSeconds).onComplete(flip);
}
