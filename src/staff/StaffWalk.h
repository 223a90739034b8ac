// StaffWalk.h — how a member of staff gets about: over the nav mesh in the customers' crowd,
// which steers round the shoppers, giving way to the player (it stops while the player stands
// close ahead, for a few seconds at most), and never stuck for good: a walk that has not arrived
// after kWalkTimeoutSeconds ends at its goal.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

class Animator;
class Doors;
class NavMeshAgent;

class StaffWalk : public Component {
public:
    // Settings (from the scene)
    Ref<NavMeshAgent> navAgent; // its stoppingDistance is the arrival threshold
    Ref<Animator> animator;     // flags "isWalking" and "isIdle", read by the figure
    Ref<Transform> player;      // the player's body, given way to
    Ref<Doors> entrance;        // opened on the way in or out, as the customers' doorman does

    static constexpr float kWalkTimeoutSeconds = 40.0f; // longest walk before it counts as arrived
    static constexpr float kGiveWayMetres = 1.2f;       // the player this close ahead is waited for
    static constexpr float kGiveWaySeconds = 3.0f;      // longest wait for the player to pass
    static constexpr float kSameGoalMetres = 0.05f;     // a goal this close to the last one is the same walk
    static constexpr float kDoorReachMetres = 2.5f;     // how near the shut entrance it opens it

    // Walks towards `goal`; true once there. Call every frame of the walk.
    bool walkTo(Vec3 goal);
    // Stands where it is.
    void stand();
    // At `position` at once, facing along `rotation` (the start of a day, coming in).
    void placeAt(Vec3 position, Quat rotation);
    // Turns on the spot to face `point`.
    void face(Vec3 point);
    bool walking() const { return walking_; }

    FIELDS(StaffWalk, navAgent, animator, player, entrance)

private:
    void setWalking(bool walking);
    bool playerInTheWay() const;
    void openTheDoorsNearby();

    Vec3 goal_{0.0f};
    bool hasGoal_ = false;
    bool walking_ = false;
    float walkSeconds_ = 0.0f;
    float givingWaySeconds_ = 0.0f;
};
