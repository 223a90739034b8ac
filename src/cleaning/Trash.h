// Trash.h — one piece of trash in the dirty store: used while the basket is carried, it jumps into
// the pick-up point and is counted by the basket when it lands.
#pragma once
#include "core/IInteractabe.h"

class MeshRenderer;

class Trash : public PromptKeptApart<> {
public:
    Ref<MeshRenderer> meshRenderer; // stored for the scene; nothing reads it

    static constexpr float kJumpHeight = 0.5f; // world units
    static constexpr float kJumpSeconds = 0.5f;
    static constexpr Vec3 kCarriedAngles{-15.0f, 0.0f, 0.0f};

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;

    FIELDS(Trash, promptText, meshRenderer)

private:
    void landed(Interactor* who);
};
