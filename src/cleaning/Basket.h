// Basket.h — the trash basket of the dirty store: carried at the pick-up point, it counts the trash
// put into it; at its target it ends the trash task, hands over to the broom and is destroyed.
#pragma once
#include "core/IInteractabe.h"

#include <cstdint>

class BoxCollider;
class MeshRenderer;
class Rigidbody;

class Basket : public PromptKeptApart<> {
public:
    // Settings (from the scene)
    Ref<GameObject> interactButton; // on-screen use button shown while focused (optional)
    int32_t targetCount = 10;       // pieces of trash that complete the task
    Ref<GameObject> cleaningTask;   // the floor-cleaning stage, activated at completion
    Ref<GameObject> arrow;          // guidance arrow over the basket
    Ref<GameObject> trash;          // the group of all trash pieces, put away at completion
    Ref<BoxCollider> broomCollider; // the broom's collider: off until completion
    Ref<GameObject> broomArrow;     // guidance arrow over the broom: hidden until completion
    Ref<MeshRenderer> meshRenderer; // stored for the scene; nothing reads it
    // State
    Ref<Rigidbody> rigBody;       // the basket's own body, taken when it first runs
    Ref<Interactor> interactor;   // the carrier
    int32_t pickedTrashCount = 0; // trash counted so far

    static constexpr float kPickSeconds = 0.25f;
    static constexpr Vec3 kCarriedAngles{-15.0f, 0.0f, 0.0f};

    void Interact(Interactor& interactor) override;
    void SetFocus(Interactor& interactor) override;
    void RemoveFocus(Interactor& interactor) override;
    // Counts one piece of trash; called by a piece when its jump into the basket ends.
    void TrashPicked();

    FIELDS(Basket, promptText, interactButton, targetCount, cleaningTask, arrow, trash, broomCollider,
           broomArrow, meshRenderer, rigBody, interactor, pickedTrashCount)
    BINDABLE(Basket, TrashPicked)

protected:
    void start() override;
};
