// IKController.h — on the customer's animated body: puts the hands and the gaze on their targets
// in every inverse-kinematics pass of the animator.
#pragma once
#include "platform/Component.h"

class Animator;

class IKController : public Component {
public:
    // Settings (from the scene)
    bool ikActive = true;                              // apply the targets; off: hands and gaze let go
    Ref<Transform> rightHandObj, leftHandObj, lookObj; // optional targets

    // State
    Ref<Animator> animator; // found on the same object when it first runs

    FIELDS(IKController, ikActive, rightHandObj, leftHandObj, lookObj, animator)

protected:
    void start() override;
    void onAnimatorIK(int layer) override;
};
