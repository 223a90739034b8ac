// DropHere.h — the drop zone of the trash levels: whatever the player carries is put on the next
// drop point; when the drops reach the level's trash total divided by five, the level is complete.
#pragma once
#include "core/IInteractabe.h"

#include <cstdint>
#include <vector>

class Label;
class MeshRenderer;

class DropHere : public IInteractabe {
public:
    // Settings (from the scene)
    Ref<MeshRenderer> meshRenderer;        // read through MeshRendererOf
    std::vector<Ref<Transform>> dropPoint; // where dropped objects go, one per drop, in order
    Ref<GameObject> interactButton;        // on-screen use button
    Ref<GameObject> confetti;              // held for the scene
    // State
    int32_t droppedObjects = 0;  // objects dropped so far
    Ref<Transform> pickedUpItem; // the object last dropped

    static constexpr float kCompleteDelaySeconds = 1.0f;

    MeshRenderer* MeshRendererOf() const { return meshRenderer.get(); }
    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;
    // Bags the level needs: its trash total divided by five.
    static int32_t bagsNeeded();

    FIELDS(DropHere, promptText, meshRenderer, dropPoint, interactButton, confetti, droppedObjects,
           pickedUpItem)

private:
    Routine Delay();
};
