// DustBin.h — the bin for empty stock boxes: takes an empty carried box, which shrinks and jumps
// into it, and points the player at what comes next.
#pragma once
#include "core/IInteractabe.h"

class MeshRenderer;

class DustBin : public IInteractabe {
public:
    Ref<MeshRenderer> meshRenderer;
    Ref<GameObject> interactButton;

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;
    void ThrowInDustBin(Transform& item);

    FIELDS(DustBin, promptText, meshRenderer, interactButton)

private:
    // The box shrinks and jumps in, with nothing told to the player (a member of staff bins it).
    void binQuietly(Transform& item);
    static bool carriesEmptyBox(const Interactor& interactor);
};
