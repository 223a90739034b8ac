// PickupItem.h — a simple carriable object without contents (a bag of the levels mode), carried
// until a drop zone takes it. The throw button does not drop it.
#pragma once
#include "core/IInteractabe.h"

class MeshRenderer;

class PickupItem : public IInteractabe {
public:
    Ref<MeshRenderer> meshRenderer;
    Ref<GameObject> interactButton; // on-screen use button shown while focused

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;

    FIELDS(PickupItem, promptText, meshRenderer, interactButton)
};
