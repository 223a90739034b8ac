#include "core/Interactor.h"

#include "core/GlobalFlags.h"
#include "core/PlayerSettings.h"
#include "core/PromptTextUI.h"
#include "core/SavedKeys.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

void Interactor::onEnable() {
    nextDayToken_ = TimeManagerShared::startNextDay.subscribe([this] { Throw(); });
}

void Interactor::onDisable() {
    // The handler captures this, so it must not stay subscribed beyond the time the component is
    // enabled.
    TimeManagerShared::startNextDay.unsubscribe(nextDayToken_);
    RemoveFocus();
}

void Interactor::start() {
    if (staffHands) return;
    world().system<Minimap>().setTarget(&gameObject());
    if (GameObject* reticle = targetImage.get()) reticle->setActive(true);
}

void Interactor::update() {
    if (staffHands) return;
    CastRayAndDetect();
    ThrowItem();
    putDownOnRelease();
}

bool Interactor::carriesByHolding() const {
    return collectedItem && PlayerSettings::get(world(), PlayerSettings::Id::HoldToCarry) == 1.0f;
}

// Carrying by holding: the box stays in the hands while Use is held; letting go uses what is in
// focus (a shelf takes the goods, the bin the empty box), or drops the box where nothing is.
void Interactor::putDownOnRelease() {
    const VirtualControls& controls = world().system<VirtualControls>();
    if (!(controls.actionUp(Action::Use) || controls.getButtonUp("Interact")) || !carriesByHolding()) return;
    if (IInteractabe* target = interactable.get()) {
        interactWith(*target);
        return;
    }
    dropBox();
}

IInteractabe* Interactor::interactableUnder(const Ray& ray, float length) const {
    const auto hit = world().system<Physics>().raycast(ray.origin, ray.direction, length, layerToInteract);
    // A hit on something that isn't usable returns null, the same as a miss, and so takes the
    // focus away.
    if (!hit || !hit->gameObject) return nullptr;
    return hit->gameObject->getComponent<IInteractabe>();
}

// Casts the same ray as CastRayAndDetect but leaves focus and prompt untouched.
GameObject* Interactor::lookedAt() const {
    const Camera* camera = cam.get();
    if (!camera) return nullptr;
    const Transform& eye = camera->transform();
    IInteractabe* target = interactableUnder(Ray{eye.position(), eye.forward()}, radius);
    return target ? &target->gameObject() : nullptr;
}

void Interactor::CastRayAndDetect() {
    Camera* camera = cam.get();
    if (!camera) return;
    const Transform& eye = camera->transform();
    if (IInteractabe* target = interactableUnder(Ray{eye.position(), eye.forward()}, radius))
        SetFocus(*target);
    else
        RemoveFocus();
}

void Interactor::SetFocus(IInteractabe& target) {
    if (interactable.get() != &target) RemoveFocus();
    interactable = target;
    target.SetFocus(*this);
    if (!interactable) return; // SetFocus may have destroyed or replaced it

    const Input& input = world().system<Input>();
    const VirtualControls& controls = world().system<VirtualControls>();
    // The Use key and the "Interact" button are one action: a press of both in one frame uses once.
    // A box carried by holding is put down by the release instead.
    if ((controls.actionDown(Action::Use) || controls.getButtonDown("Interact")) && !carriesByHolding()) {
        interactWith(target);
        return;
    }
    if (!tapButton.empty() && controls.getButtonUp(tapButton)) {
        Camera* camera = cam.get();
        if (!camera) return;
        const Ray touchRay = camera->screenPointToRay(input.pointerPosition());
        if (interactableUnder(touchRay, kTapRayLength) == &target) interactWith(target);
    }
}

void Interactor::interactWith(IInteractabe& target) {
    // Interact may destroy its own object. The Ref then tests false, and the focus removal is
    // skipped.
    Ref<IInteractabe> keep(target);
    target.Interact(*this);
    if (keep) RemoveFocus();
}

// interactable stays set here, so the object is told again on each frame the ray misses. Objects
// rely on that being harmless to repeat.
void Interactor::RemoveFocus() {
    IInteractabe* current = interactable.get();
    if (!current) return;
    current->RemoveFocus(*this);
    if (PromptTextUI* prompt = promptUI.get()) prompt->HideText();
}

void Interactor::ThrowItem() {
    if (!isPicked) return;
    const VirtualControls& controls = world().system<VirtualControls>();
    if (!controls.getButtonDown("Throw") && !controls.actionDown(Action::Throw)) return;
    dropBox();
}

void Interactor::dropBox() {
    if (CarriedBox* box = collectedItem.get()) {
        box->ThrowItem();
        if (GameObject* button = throwButton.get()) button->setActive(false);
        collectedItem.reset();
    }
    interactable.reset();
    isPicked = false;
}

// Differs from ThrowItem in needing no press and in hiding the prompt itself.
void Interactor::Throw() {
    if (!isPicked) return;
    if (CarriedBox* box = collectedItem.get()) {
        if (GameObject* button = throwButton.get()) button->setActive(false);
        box->ThrowItem();
        collectedItem.reset();
    }
    // Once interactable is cleared below, RemoveFocus returns early and would no longer hide the
    // prompt.
    if (PromptTextUI* prompt = promptUI.get()) prompt->HideText();
    interactable.reset();
    isPicked = false;
}

void Interactor::FirstTime() {
    Prefs& prefs = world().system<Prefs>();
    // Writes the mark once; a value other than 0 is left as it is.
    if (prefs.getInt(SavedKeys::FirstTime, 0) == 0) prefs.setInt(SavedKeys::FirstTime, 1);
}
