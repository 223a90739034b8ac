// Lever.h — the light lever of the dirty store: used once, its handle turns, the lights come on
// and the basket is offered.
#pragma once
#include "core/IInteractabe.h"

class BoxCollider;
class MeshRenderer;

class Lever : public PromptKeptApart<> {
public:
    // Settings (from the scene)
    Ref<Transform> lever;            // the handle that turns
    Ref<GameObject> arrow;           // guidance arrow over the lever
    Ref<GameObject> boxVolume;       // the dark volume, put away when the lights come on
    Ref<BoxCollider> basketCollider; // the basket's collider, enabled when the lights come on
    Ref<GameObject> basketArrow;     // guidance arrow over the basket
    Ref<GameObject> sparkParticles;  // sparks at the lever, put away when the lights come on
    Ref<MeshRenderer> meshRenderer;  // stored for the scene; nothing reads it
    // State
    bool isOn = false; // the lever has been used

    static constexpr float kTurnSeconds = 0.25f;
    static constexpr Vec3 kOnAngles{120.0f, 0.0f, 0.0f}; // the handle's local Euler angles when on

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;

    FIELDS(Lever, promptText, lever, arrow, boxVolume, basketCollider, basketArrow, sparkParticles,
           meshRenderer, isOn)

private:
    void lightsOn();
};
