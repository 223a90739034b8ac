#include "vehicle/taskComplete.h"

#include "core/GamePlayReferences.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

namespace {

// The registry's button for a zone's tag, or null for any other tag (or no registry).
Ref<GameObject>* zoneButton(const GameObject& zone) {
    GamePlayReferences* refs = GamePlayReferences::Instance.get();
    if (!refs) return nullptr;
    if (zone.compareTag(taskComplete::kLoadTag)) return &refs->loadButton;
    if (zone.compareTag(taskComplete::kUnloadTag)) return &refs->unLoadButton;
    if (zone.compareTag(taskComplete::kRefillTag)) return &refs->refillFuelButton;
    return nullptr;
}

void show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

} // namespace

void taskComplete::onTriggerEnter(Collider& other) {
    // A zone switched off for the moment offers nothing, though its volume is still there.
    if (!other.gameObject().activeSelf()) return;
    Ref<GameObject>* button = zoneButton(other.gameObject());
    if (!button) return;
    show(*button, true);
    show(getOut, false);
}

void taskComplete::onTriggerExit(Collider& other) {
    Ref<GameObject>* button = zoneButton(other.gameObject());
    if (!button) return;
    show(*button, false);
    show(getOut, true);
}
