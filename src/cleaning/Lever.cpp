/*
 * Focus shows the prompt only until the first use. Interact() latches isOn and reaches lightsOn()
 * when the handle's turn completes, or at once when no handle is set. lightsOn() then switches the
 * scene over, skipping references that are unset.
 */
#include "cleaning/Lever.h"

#include "core/Instruction.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

void Lever::SetFocus(Interactor& who) {
    if (isOn) return;
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->ShowText(promptText);
}

void Lever::RemoveFocus(Interactor& who) {
    if (PromptTextUI* prompt = who.promptUI.get()) prompt->HideText();
}

void Lever::Interact(Interactor&) {
    if (isOn) return;
    // Set before the turn starts, so a second use during the 0.25 s tween returns early and cannot
    // start another.
    isOn = true;
    Transform* handle = lever.get();
    if (!handle) {
        lightsOn();
        return;
    }
    world()
        .system<Tweens>()
        .localRotate(*handle, kOnAngles, kTurnSeconds)
        .onComplete([self = Ref<Lever>(*this)] {
            // The lever is looked up again on completion, so one destroyed mid-turn is skipped.
            if (Lever* l = self.get()) l->lightsOn();
        });
}

void Lever::lightsOn() {
    if (GameObject* volume = boxVolume.get()) volume->setActive(false);
    Instruction::ShowInst("Grab A Basket.");
    if (GameObject* a = arrow.get()) a->setActive(false);
    if (BoxCollider* collider = basketCollider.get()) collider->setEnabled(true);
    if (GameObject* a = basketArrow.get()) a->setActive(true);
    if (GameObject* sparks = sparkParticles.get()) sparks->setActive(false);
}
