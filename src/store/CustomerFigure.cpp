#include "store/CustomerFigure.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/render/Renderer.h"
#include "store/Customer.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kTau = 6.2831853f, kPi = 3.14159265f;
const Vec3 kUp{0.0f, 1.0f, 0.0f};

Quat pitch(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(1, 0, 0));
}
Quat yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
}
Quat roll(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1));
}
// Moves `value` towards `goal` by at most `step`.
float approach(float value, float goal, float step) {
    return value < goal ? std::min(goal, value + step) : std::max(goal, value - step);
}
float fract(float x) {
    return x - std::floor(x);
}
// The transform keeps its rotation normalised: compared as it would be kept, a limb at rest is
// not moved again every frame.
void setLocalRotation(Transform* t, Quat q) {
    if (t && t->localRotation() != glm::normalize(q)) t->setLocalRotation(q);
}

// The world rotation of a segment that hangs along `along` (its local -Y), its front (local +Z)
// turned as near to `front` as the segment allows.
Quat segmentRotation(Vec3 along, Vec3 front) {
    const Vec3 y = -glm::normalize(along);
    Vec3 z = front - y * glm::dot(front, y);
    if (glm::dot(z, z) < 1e-8f) z = glm::cross(Vec3(1, 0, 0), y);
    z = glm::normalize(z);
    return glm::quat_cast(glm::mat3(glm::cross(y, z), y, z));
}

// Two segments from `upper`'s joint towards `target`, the middle joint pushed towards `bend`
// (the knee forward, the elbow back); the end stops short where the limb cannot reach. Returns
// the lower segment's world rotation.
Quat solveLimb(Transform& upper, Transform& lower, Vec3 target, float l1, float l2, Vec3 bend, Vec3 front) {
    const Vec3 root = upper.position();
    Vec3 d = target - root;
    float length = glm::length(d);
    const Vec3 dir = length > 1e-5f ? d / length : -kUp;
    length = std::clamp(length, std::abs(l1 - l2) + 1e-3f, (l1 + l2) * 0.9995f);
    const float along = (l1 * l1 - l2 * l2 + length * length) / (2.0f * length);
    const float out = std::sqrt(std::max(0.0f, l1 * l1 - along * along));
    Vec3 side = bend - dir * glm::dot(bend, dir);
    side = glm::dot(side, side) > 1e-8f ? glm::normalize(side) : front;
    const Vec3 middle = root + dir * along + side * out;
    const Vec3 end = root + dir * length;
    const Quat upperWorld = segmentRotation(middle - root, front);
    const Quat lowerWorld = segmentRotation(end - middle, front);
    const Quat parent = upper.parent() ? upper.parent()->rotation() : math::identity();
    setLocalRotation(&upper, glm::inverse(parent) * upperWorld);
    setLocalRotation(&lower, glm::inverse(upperWorld) * lowerWorld);
    return lowerWorld;
}
} // namespace

void CustomerFigure::start() {
    if (!animator) animator = gameObject().getComponent<Animator>();
    if (!customer) customer = gameObject().getComponent<Customer>();
    renderer_ = &world().system<Renderer>();
}

// ---- Every frame -----------------------------------------------------------------------------------

void CustomerFigure::lateUpdate() {
    // The pose is only ever seen: a run that draws nothing (headless, the bot's days) saves it.
    if (!poseWithoutGraphics && !(renderer_ && renderer_->poses())) {
        hasLastPosition_ = false;
        return;
    }
    if (!measure()) return;
    Frame f;
    f.position = transform().position();
    f.forward = transform().forward();
    f.forward.y = 0.0f;
    f.forward = glm::dot(f.forward, f.forward) > 1e-8f ? glm::normalize(f.forward) : Vec3(0, 0, 1);
    f.right = glm::cross(kUp, f.forward);
    f.scale = hips->parent() ? hips->parent()->lossyScale().y : 1.0f;

    float moved = 0.0f;
    if (hasLastPosition_) {
        Vec3 d = f.position - lastPosition_;
        d.y = 0.0f;
        moved = glm::length(d);
    }
    const bool jumped = !hasLastPosition_ || moved > f.scale; // placed, warped or snapped
    lastPosition_ = f.position;
    hasLastPosition_ = true;
    if (jumped) {
        moved = 0.0f;
        placeFeetAtRest(f);
    }
    const float dt = world().time().deltaTime;
    if (dt <= 0.0f) return; // paused: the pose holds

    // The stride follows the speed; the cycle advances by the ground covered, so a planted foot
    // stays where it landed whatever the speed.
    speed_ += (moved / dt - speed_) * std::min(1.0f, 8.0f * dt);
    walkBlend_ = approach(walkBlend_, moved / dt > 0.05f * f.scale ? 1.0f : 0.0f, 4.0f * dt);
    const float stride = f.scale * std::min(strideMax, strideBase + stridePerSpeed * speed_ / f.scale);
    if (walkBlend_ <= 0.0f) {
        placeFeetAtRest(f);
        walkPhase = 0.25f;
        idleSeconds_ += dt;
    } else {
        walkPhase = fract(walkPhase + moved / stride);
        idleSeconds_ = 0.0f;
    }

    poseTrunk(f, dt);
    poseLegs(f, stride);
    poseArms(f, dt);
    poseHead(std::min(1.0f, blendPerSecond * dt));
}

bool CustomerFigure::measure() {
    if (measured_) return true;
    Transform* joints[] = {hips.get(),      spine.get(),      head.get(),      leftLeg.get(),
                           leftKnee.get(),  leftFoot.get(),   rightLeg.get(),  rightKnee.get(),
                           rightFoot.get(), leftArm.get(),    leftElbow.get(), leftHand.get(),
                           rightArm.get(),  rightElbow.get(), rightHand.get()};
    for (Transform* joint : joints)
        if (!joint) return false;
    // Measured at rest, before the first pose; lengths do not change with the pose.
    thigh_ = glm::distance(leftLeg->position(), leftKnee->position());
    shin_ = glm::distance(leftKnee->position(), leftFoot->position());
    upperArm_ = glm::distance(rightArm->position(), rightElbow->position());
    forearm_ = glm::distance(rightElbow->position(), rightHand->position());
    hipHalfWidth_ = glm::distance(leftLeg->position(), rightLeg->position()) * 0.5f;
    hipsRest_ = hips->localPosition();
    measured_ = true;
    return true;
}

Vec3 CustomerFigure::restFoot(const Frame& f, int side) const {
    return f.position + f.right * (side == 0 ? -hipHalfWidth_ : hipHalfWidth_) +
           f.forward * (0.02f * f.scale);
}

void CustomerFigure::placeFeetAtRest(const Frame& f) {
    for (int side = 0; side < 2; ++side) {
        anchor_[side] = restFoot(f, side);
        planted_[side] = true;
    }
}

// The pelvis drops as the weight passes from one foot to the other and turns with the stepping
// leg, the shoulders turn against it; standing, the body breathes and shifts its weight.
void CustomerFigure::poseTrunk(const Frame& f, float) {
    const float w = walkBlend_, still = 1.0f - walkBlend_;
    const float cycle = std::cos(kTau * walkPhase);
    const float breath = std::sin(kTau * idleSeconds_ / 4.2f), shift = std::sin(kTau * idleSeconds_ / 7.0f);
    const float bob =
        -0.04f * w * (0.5f + 0.5f * std::cos(2.0f * kTau * walkPhase)) + 0.004f * still * breath;
    const float sway = 0.018f * w * std::sin(kTau * walkPhase) + 0.014f * still * shift;
    const Vec3 place = hipsRest_ + Vec3(sway, bob, 0.0f);
    if (hips->localPosition() != place) hips->setLocalPosition(place);
    setLocalRotation(hips.get(), yaw(5.0f * w * cycle) * roll(-2.5f * still * shift));
    setLocalRotation(spine.get(), yaw(-9.0f * w * cycle) * pitch(4.0f * w + 0.8f * still * breath) *
                                      roll(3.0f * still * shift));
    (void)f;
}

void CustomerFigure::poseLegs(const Frame& f, float stride) {
    Transform* thighs[] = {leftLeg.get(), rightLeg.get()};
    Transform* knees[] = {leftKnee.get(), rightKnee.get()};
    Transform* feet[] = {leftFoot.get(), rightFoot.get()};
    const Quat facing = math::lookRotation(f.forward);
    for (int side = 0; side < 2; ++side) {
        const float psi = fract(walkPhase + 0.5f * float(side));
        const Vec3 lateral = f.right * (side == 0 ? -hipHalfWidth_ : hipHalfWidth_);
        Vec3 gait;
        float lift = 0.0f, toe = 0.0f;
        if (psi < stanceShare) {
            // Lands a half stance ahead of the hips and stays there while the body passes over it.
            if (!planted_[side])
                anchor_[side] =
                    f.position + lateral + f.forward * (stanceShare * stride * 0.5f - psi * stride);
            planted_[side] = true;
            gait = anchor_[side];
        } else {
            planted_[side] = false; // the anchor keeps where the foot left the ground
            const float s = (psi - stanceShare) / (1.0f - stanceShare);
            const Vec3 landing =
                f.position + lateral + f.forward * ((1.0f - psi) * stride + stanceShare * stride * 0.5f);
            gait = glm::mix(anchor_[side], landing, s * s * (3.0f - 2.0f * s));
            lift = footLift * f.scale * std::sin(kPi * s);
            toe = -12.0f * std::sin(kPi * s);
        }
        Vec3 ground = glm::mix(restFoot(f, side), gait, walkBlend_);
        ground.y = f.position.y;
        const Vec3 ankle = ground + kUp * (ankleHeight * f.scale + lift * walkBlend_);
        const Quat shinWorld =
            solveLimb(*thighs[side], *knees[side], ankle, thigh_, shin_, f.forward, f.forward);
        setLocalRotation(feet[side], glm::inverse(shinWorld) * facing * pitch(toe * walkBlend_));
    }
}

// The arms swing against the legs; the left one holds the basket a little out from the body;
// the right one reaches for its goal: the hand-over at the counter, or the shelf while taking
// goods from it.
void CustomerFigure::poseArms(const Frame& f, float dt) {
    GameObject* carried = basket.get();
    const Customer* who = customer.get();
    const bool holding = who && !who->pickedItems.empty() && !who->itemsPlaced;
    if (carried && carried->activeSelf() != holding) carried->setActive(holding);

    const float cycle = std::cos(kTau * walkPhase) * walkBlend_;
    const float idle = 1.5f * std::sin(kTau * idleSeconds_ / 4.2f) * (1.0f - walkBlend_);
    const float leftSwing = armSwingDegrees * cycle * (holding ? 0.25f : 1.0f) + idle;
    const float rightSwing = -armSwingDegrees * cycle + idle;
    setLocalRotation(leftArm.get(), roll(holding ? -11.0f : -4.0f) * pitch(leftSwing));
    setLocalRotation(leftElbow.get(),
                     pitch(holding ? -6.0f : -10.0f - 12.0f * std::max(0.0f, -leftSwing / 20.0f)));
    setLocalRotation(leftHand.get(), math::identity());
    setLocalRotation(rightArm.get(), roll(4.0f) * pitch(rightSwing));
    setLocalRotation(rightElbow.get(), pitch(-10.0f - 12.0f * std::max(0.0f, -rightSwing / 20.0f)));
    setLocalRotation(rightHand.get(), math::identity());
    if (holding && carried) carried->transform().setRotation(math::lookRotation(f.forward));

    const Animator* body = animator.get();
    float goalWeight = 0.0f;
    Vec3 goal{0.0f};
    if (body && body->ikGoal(AvatarIKGoal::RightHand).positionWeight > 0.0f) {
        goalWeight = body->ikGoal(AvatarIKGoal::RightHand).positionWeight;
        goal = body->ikGoal(AvatarIKGoal::RightHand).position;
    }
    const bool atShelf = who && who->isItemPicked && !who->waitingInCheckOutQueue && walkBlend_ < 0.05f &&
                         body && body->lookAtWeight() > 0.0f;
    if (goalWeight <= 0.0f && atShelf) {
        // One reach into the shelf for every item taken.
        standingSeconds_ += dt;
        reachBlend_ = 0.5f - 0.5f * std::cos(kTau * standingSeconds_ / Customer::kPickSeconds);
        goal = body->lookAtPosition();
    } else {
        standingSeconds_ = 0.0f;
        reachBlend_ = approach(reachBlend_, goalWeight, std::min(1.0f, blendPerSecond * dt));
    }
    if (reachBlend_ <= 0.001f) return;
    if (goalWeight <= 0.0f && !atShelf) goal = rightHand->position(); // letting go: back to the swing
    const Vec3 target = glm::mix(rightHand->position(), goal, reachBlend_);
    const Vec3 elbowOut = -f.forward * 0.3f + f.right * 0.5f - kUp * 0.8f;
    solveLimb(*rightArm, *rightElbow, target, upperArm_, forearm_, elbowOut, f.forward);
}

// The head turns towards the gaze target within what a neck allows.
void CustomerFigure::poseHead(float blend) {
    Transform* neck = head.get();
    const Animator* body = animator.get();
    if (!neck) return;
    Quat goal = math::identity();
    if (body && body->lookAtWeight() > 0.0f && neck->parent()) {
        const Vec3 to =
            glm::inverse(neck->parent()->rotation()) * (body->lookAtPosition() - neck->position());
        const float flat = std::sqrt(to.x * to.x + to.z * to.z);
        if (flat > 1e-3f) {
            const float turn = std::clamp(glm::degrees(std::atan2(to.x, to.z)), -maxHeadYaw, maxHeadYaw);
            const float tilt = std::clamp(glm::degrees(std::atan2(-to.y, flat)), -maxHeadPitch, maxHeadPitch);
            goal = yaw(turn) * pitch(tilt * body->lookAtWeight());
        }
    }
    headPose_ = glm::slerp(headPose_, goal, blend);
    setLocalRotation(neck, headPose_);
}
