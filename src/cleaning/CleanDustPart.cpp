/*
 * Switches the player from walking to scrubbing: the controller and interactor go inactive, this
 * part's camera comes on, and the broom becomes the part's child. BroomCleaning::Exit later
 * reactivates the interactor and controller.
 */
#include "cleaning/CleanDustPart.h"

#include "cleaning/BroomCleaning.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"

void CleanDustPart::SetFocus(Interactor& who) {
    if (!who.broomCleaning || isCleaned) return;
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
}

void CleanDustPart::RemoveFocus(Interactor& who) {
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
}

void CleanDustPart::Interact(Interactor& who) {
    if (!who.broomCleaning || isCleaned) return;
    if (GameObject* controller = who.playerController.get()) controller->setActive(false);
    interactor = who;
    who.gameObject().setActive(false);
    if (GameObject* cam = cleaningCam.get()) cam->setActive(true);
    if (BroomCleaning* broom = broomCleaning.get()) {
        broom->gameObject().setActive(true);
        // Reparenting keeps the broom's world pose; the next call then replaces only its position,
        // measured in this part's space.
        broom->transform().setParent(&transform(), true);
        broom->transform().setLocalPosition(broomStartPos);
    }
}
