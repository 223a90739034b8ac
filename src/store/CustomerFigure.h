// CustomerFigure.h — poses a customer's body of primitives from its animator: legs and arms swing
// while "isWalking" is set, the head turns towards the gaze target, the right arm reaches for
// the right-hand goal, and the shopping basket shows while the customer carries goods.
#pragma once
#include "platform/Component.h"

class Animator;
class Customer;

class CustomerFigure : public Component {
public:
    // Settings (from the scene): pivots at the hips, shoulders and neck; each limb hangs along -Y.
    Ref<Transform> leftLeg, rightLeg, leftArm, rightArm, head;
    Ref<GameObject> basket;      // shown while goods are carried
    Ref<Animator> animator;      // found on the same object when it first runs
    Ref<Customer> customer;      // likewise
    float strideDegrees = 26.0f; // leg swing either side at full walk
    float armSwingDegrees = 18.0f;
    float maxHeadYaw = 70.0f;    // degrees either side
    float maxHeadPitch = 35.0f;  // degrees up or down
    float blendPerSecond = 6.0f; // how fast the pose follows a change (walk, gaze, reach), 1/s

    FIELDS(CustomerFigure, leftLeg, rightLeg, leftArm, rightArm, head, basket, animator, customer,
           strideDegrees, armSwingDegrees, maxHeadYaw, maxHeadPitch, blendPerSecond)

protected:
    void start() override;
    void lateUpdate() override;

private:
    float phase_ = 0.0f;      // walk cycle, radians
    float walkBlend_ = 0.0f;  // 0 standing .. 1 walking
    float reachBlend_ = 0.0f; // 0 arm down .. 1 reaching
    Quat headPose_{1, 0, 0, 0};
};
