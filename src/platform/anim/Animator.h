// Animator.h — drives an animated body: named bool flags set by game code ("isWalking", "isIdle"),
// a small procedural walk, and the inverse-kinematics pass in which the object's components say
// where the hands reach and where the head looks (the renderer shows the weighted goals).
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/WorldSystem.h"

#include <string>
#include <string_view>
#include <vector>

enum class AvatarIKGoal { LeftHand, RightHand };

struct AnimatorFlag {
    std::string name;
    bool value = false;
    FIELDS(AnimatorFlag, name, value)
};

// Where one hand is asked to go; weights 0..1 blend from the animated pose to the goal.
struct IKGoalState {
    Vec3 position{0.0f};              // world space
    Quat rotation = math::identity(); // world space
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

class Animator : public Component {
public:
    // Settings (from the scene)
    float speed = 1.0f;                 // playback speed of the procedural pose; 0 freezes it
    std::string walkFlag = "isWalking"; // flag that makes the body bob
    std::string bodyName = "Body";      // child object that bobs (none: no bob)
    float bobHeight = 0.04f;            // world units at the top of a step
    float bobFrequency = 2.0f;          // steps per second

    // State
    std::vector<AnimatorFlag> flags; // in the order first set

    // Flags; an unknown name reads as false.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    // Inverse kinematics, set from the components' onAnimatorIK. Values are kept until changed.
    void setIKPosition(AvatarIKGoal goal, Vec3 position);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotation(AvatarIKGoal goal, Quat rotation);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    void setLookAtPosition(Vec3 position);
    void setLookAtWeight(float weight);

    Vec3 getIKPosition(AvatarIKGoal goal) const { return goal_(goal).position; }
    float getIKPositionWeight(AvatarIKGoal goal) const { return goal_(goal).positionWeight; }
    Quat getIKRotation(AvatarIKGoal goal) const { return goal_(goal).rotation; }
    float getIKRotationWeight(AvatarIKGoal goal) const { return goal_(goal).rotationWeight; }
    const IKGoalState& ikGoal(AvatarIKGoal goal) const { return goal_(goal); }
    Vec3 lookAtPosition() const { return lookAt_; }
    float lookAtWeight() const { return lookAtWeight_; }

    FIELDS(Animator, speed, walkFlag, bodyName, bobHeight, bobFrequency, flags)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Animation;
    void advance(float deltaTime);
    void runIKPass();
    const IKGoalState& goal_(AvatarIKGoal goal) const {
        return goals_[goal == AvatarIKGoal::LeftHand ? 0 : 1];
    }
    IKGoalState& goal_(AvatarIKGoal goal) { return goals_[goal == AvatarIKGoal::LeftHand ? 0 : 1]; }

    // Inverse kinematics goals: left hand, right hand, then the gaze
    IKGoalState goals_[2];
    Vec3 lookAt_{0.0f};
    float lookAtWeight_ = 0.0f;

    // Procedural walk
    float walkPhase_ = 0.0f; // steps taken, fractional
    bool bodyRestKnown_ = false;
    Vec3 bodyRest_{0.0f}; // the body's local position when standing
};

// Runs every animator after components' update (and after agents moved): the pose, then the
// inverse-kinematics pass.
class Animation final : public WorldSystem {
public:
    explicit Animation(World& world);
    void onUpdate() override;
    int frameOrder() const override { return 10; } // after Navigation

private:
    friend class Animator;
    World& world_;
    std::vector<Animator*> animators_; // null where one left during the pass
    bool holes_ = false;
};
