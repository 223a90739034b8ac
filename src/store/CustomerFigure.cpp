/*
 * Turns animator state into local joint rotations once per frame. The walk flag, hand goal and
 * gaze target set the goals, while walkBlend_, reachBlend_ and headPose_ carry the eased pose
 * between frames, so a change of input is normally spread over several of them. Without an
 * animator the limbs and basket stay as they are.
 */
#include "store/CustomerFigure.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "store/Customer.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {
Quat pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(1, 0, 0));
}
// Moves `value` towards `goal` by at most `step`.
float approach(float value, float goal, float step) {
    return value < goal ? std::min(goal, value + step) : std::max(goal, value - step);
}
// Skips an unset joint, and writes only when the rotation differs.
void setLocalRotation(Transform* t, Quat q) {
    if (t && t->localRotation() != q) t->setLocalRotation(q);
}
} // namespace

void CustomerFigure::start() {
    if (!animator) animator = gameObject().getComponent<Animator>();
    if (!customer) customer = gameObject().getComponent<Customer>();
}

void CustomerFigure::lateUpdate() {
    const Animator* body = animator.get();
    if (!body) return;
    const float dt = world().time().deltaTime;
    // Share of a full change made this frame: 6 per second over 0.02 s gives 0.12, so a walk fades
    // in over nine frames. The cap keeps the head's slerp from overshooting after a long frame.
    const float blend = std::min(1.0f, blendPerSecond * dt);

    // Walk: one full leg cycle every two steps of the animator's bob.
    const bool walking = body->getBool(body->walkFlag);
    walkBlend_ = approach(walkBlend_, walking ? 1.0f : 0.0f, blend);
    // The phase stops once the swing has faded out, so the next walk resumes the cycle where it
    // stood.
    if (walkBlend_ > 0.0f)
        phase_ = std::fmod(phase_ + dt * body->bobFrequency * body->speed * 3.14159265f, 6.2831853f);
    const float swing = std::sin(phase_) * walkBlend_;
    // At half blend and a sine of 1, a stride of 26 puts the legs at 13 and -13 degrees; each arm
    // opposes the leg on its own side.
    setLocalRotation(leftLeg.get(), pitch(strideDegrees * swing));
    setLocalRotation(rightLeg.get(), pitch(-strideDegrees * swing));
    setLocalRotation(leftArm.get(), pitch(-armSwingDegrees * swing));

    // The right arm swings like the left one, or points at the hand goal while it has weight.
    const IKGoalState& hand = body->ikGoal(AvatarIKGoal::RightHand);
    reachBlend_ = approach(reachBlend_, hand.positionWeight, blend);
    if (Transform* arm = rightArm.get()) {
        Quat pose = pitch(armSwingDegrees * swing);
        if (reachBlend_ > 0.0f && arm->parent()) {
            const Transform& parent = *arm->parent();
            // Taken into the parent's space because the result is written as a local rotation.
            const Vec3 toGoal = glm::inverse(parent.rotation()) * (hand.position - arm->position());
            // A goal at the shoulder itself has no direction, and normalizing it would give NaN;
            // the arm then just swings.
            if (glm::length(toGoal) > 1e-3f) {
                const Quat reach = glm::rotation(Vec3(0, -1, 0), glm::normalize(toGoal));
                pose = glm::slerp(pose, reach, reachBlend_);
            }
        }
        setLocalRotation(arm, pose);
    }

    // The head turns towards the gaze target within what a neck allows.
    if (Transform* neck = head.get()) {
        Quat goal = math::identity();
        if (body->lookAtWeight() > 0.0f && neck->parent()) {
            const Vec3 to =
                glm::inverse(neck->parent()->rotation()) * (body->lookAtPosition() - neck->position());
            const float flat = std::sqrt(to.x * to.x + to.z * to.z);
            // A target straight above or below defines no yaw, so the head eases back to rest.
            if (flat > 1e-3f) {
                const float yaw = std::clamp(glm::degrees(std::atan2(to.x, to.z)), -maxHeadYaw, maxHeadYaw);
                const float tilt =
                    std::clamp(glm::degrees(std::atan2(-to.y, flat)), -maxHeadPitch, maxHeadPitch);
                goal = glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)) * pitch(tilt * body->lookAtWeight());
            }
        }
        headPose_ = glm::slerp(headPose_, goal, blend);
        setLocalRotation(neck, headPose_);
    }

    if (GameObject* carried = basket.get()) {
        const Customer* who = customer.get();
        // A missing customer counts as carrying nothing, which hides the basket.
        const bool holding = who && !who->pickedItems.empty() && !who->itemsPlaced;
        if (carried->activeSelf() != holding) carried->setActive(holding);
    }
}
