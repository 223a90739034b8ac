// CustomerFigure.h — poses a customer's body of segments from its animator and its own walk: the
// feet step with a stride that follows the body's speed and stay planted on the ground while they
// carry it, the arms swing against the legs, the body breathes and shifts its weight while it
// stands, the head turns towards the gaze target, the right arm reaches for the right-hand goal
// (the cash or card handed over the counter) or for the shelf it takes goods from, and the
// shopping basket hangs from the left hand while goods are carried.
#pragma once
#include "platform/Component.h"

class Animator;
class Customer;
class Renderer;

class CustomerFigure : public Component {
public:
    // Settings (from the scene): the joints of the body; each limb hangs along -Y at rest.
    Ref<Transform> hips, spine, head;           // pelvis, torso and neck pivots
    Ref<Transform> leftLeg, leftKnee, leftFoot; // hip, knee and ankle joints
    Ref<Transform> rightLeg, rightKnee, rightFoot;
    Ref<Transform> leftArm, leftElbow, leftHand; // shoulder, elbow and wrist joints
    Ref<Transform> rightArm, rightElbow, rightHand;
    Ref<GameObject> basket;       // hangs from the left hand while goods are carried
    Ref<Animator> animator;       // found on the same object when it first runs
    Ref<Customer> customer;       // likewise; without one the figure walks, stands and gazes only
    float ankleHeight = 0.075f;   // ankle above the sole, body units
    float strideBase = 0.62f;     // stride (two steps) at a standstill, body units
    float stridePerSpeed = 0.34f; // stride gained per metre a second of speed (per body unit of height)
    float strideMax = 1.15f;      // longest stride, body units
    float stanceShare = 0.56f;    // part of the stride a foot spends on the ground, 0.5..0.7
    float footLift = 0.09f;       // height of a swinging foot, body units
    float armSwingDegrees = 20.0f;
    float maxHeadYaw = 70.0f;         // degrees either side
    float maxHeadPitch = 35.0f;       // degrees up or down
    float blendPerSecond = 6.0f;      // how fast the pose follows a change (walk, gaze, reach), 1/s
    bool poseWithoutGraphics = false; // pose even when nothing is drawn (a headless run skips it)

    // State
    float walkPhase = 0.0f; // stride cycle 0..1: the left foot lands at 0, the right at 0.5

    // Where the sole of a foot (0 left, 1 right) touches the ground in the cycle, and whether it
    // carries the body there (stance) rather than swinging forward.
    bool footPlanted(int side) const { return planted_[side]; }

    FIELDS(CustomerFigure, hips, spine, head, leftLeg, leftKnee, leftFoot, rightLeg, rightKnee, rightFoot,
           leftArm, leftElbow, leftHand, rightArm, rightElbow, rightHand, basket, animator, customer,
           ankleHeight, strideBase, stridePerSpeed, strideMax, stanceShare, footLift, armSwingDegrees,
           maxHeadYaw, maxHeadPitch, blendPerSecond, poseWithoutGraphics, walkPhase)

protected:
    void start() override;
    void lateUpdate() override;

private:
    struct Frame {
        Vec3 position, forward, right; // the root on the ground, flat
        float scale;                   // body units to world units
    };
    bool measure();
    void poseTrunk(const Frame& f, float dt);
    void poseLegs(const Frame& f, float stride);
    void poseArms(const Frame& f, float dt);
    void poseHead(float blend);
    void placeFeetAtRest(const Frame& f);
    Vec3 restFoot(const Frame& f, int side) const;

    const Renderer* renderer_ = nullptr;

    // Segment lengths, world units (measured once at rest)
    bool measured_ = false;
    float thigh_ = 0.0f, shin_ = 0.0f, upperArm_ = 0.0f, forearm_ = 0.0f;
    Vec3 hipsRest_{0.0f};
    float hipHalfWidth_ = 0.0f; // feet stand this far either side of the centre line, world units

    // Walk
    bool hasLastPosition_ = false;
    Vec3 lastPosition_{0.0f};
    float speed_ = 0.0f;     // over the ground, smoothed, world units a second
    float walkBlend_ = 0.0f; // 0 standing .. 1 walking
    Vec3 anchor_[2]{};       // a planted foot's place on the ground, or where a swing left it
    bool planted_[2] = {true, true};
    float idleSeconds_ = 0.0f;

    // Arms and head
    float reachBlend_ = 0.0f; // 0 arm down .. 1 reaching
    float standingSeconds_ = 0.0f;
    Quat headPose_{1, 0, 0, 0};
};
