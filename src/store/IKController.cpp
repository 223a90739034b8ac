#include "store/IKController.h"

#include "platform/GameObject.h"
#include "platform/anim/Animator.h"

void IKController::start() {
    animator = gameObject().getComponent<Animator>();
}

void IKController::onAnimatorIK(int) {
    Animator* body = animator.get();
    if (!body) return;
    if (!ikActive) {
        for (AvatarIKGoal goal : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand}) {
            body->setIKPositionWeight(goal, 0.0f);
            body->setIKRotationWeight(goal, 0.0f);
        }
        body->setLookAtWeight(0.0f);
        return;
    }
    // A goal without a target lets go: the animator keeps weights between passes, so a hand
    // whose target was cleared would otherwise stay reaching for where it last was.
    if (const Transform* look = lookObj.get()) {
        body->setLookAtWeight(1.0f);
        body->setLookAtPosition(look->position());
    } else {
        body->setLookAtWeight(0.0f);
    }
    const auto reach = [body](AvatarIKGoal goal, const Transform* target) {
        if (!target) {
            body->setIKPositionWeight(goal, 0.0f);
            body->setIKRotationWeight(goal, 0.0f);
            return;
        }
        body->setIKPositionWeight(goal, 1.0f);
        body->setIKRotationWeight(goal, 1.0f);
        body->setIKPosition(goal, target->position());
        body->setIKRotation(goal, target->rotation());
    };
    reach(AvatarIKGoal::RightHand, rightHandObj.get());
    reach(AvatarIKGoal::LeftHand, leftHandObj.get());
}
