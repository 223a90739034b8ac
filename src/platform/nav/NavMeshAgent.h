// NavMeshAgent.h — walks its object over the nav mesh to a destination, steering around other
// agents. Navigation moves the transform after components' update and turns it to face the walk.
//
// Paths are planned at once when setDestination is called, so pathPending is true only while the
// agent waits for the mesh (a destination set before any bake, or after a re-bake) and clears in
// that frame's navigation update. Arrival: remainingDistance <= stoppingDistance and !pathPending;
// from then on remainingDistance keeps its arrival value (even when others push the agent) until
// the next destination.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

#include <vector>

class Navigation;

class NavMeshAgent : public Component {
public:
    NavMeshAgent() = default;
    // A copy (an instantiated customer) takes the settings, never the original's crowd slot or walk.
    NavMeshAgent(const NavMeshAgent& other);

    // Settings (from the scene)
    float speed = 3.5f;                // top walking speed, world units per second
    float acceleration = 8.0f;         // speed change, world units per second squared
    float angularSpeed = 360.0f;       // turning towards the walk, degrees per second
    float stoppingDistance = 0.0f;     // distance from the destination that counts as arrived, world units
    float radius = 0.3f;               // body kept clear of other agents, world units (at most twice the
                                       // mesh's agent radius)
    float height = 1.8f;               // world units
    bool autoBraking = true;           // slows down to stop at the destination instead of coasting past
    float crowdedArrivalRadius = 1.2f; // beyond stoppingDistance: an agent this close that has
                                       // gained nothing for a second (others stand on the spot)
                                       // counts as arrived, world units; 0 = never
    bool isStopped = false;            // holds the agent still; clearing it resumes the same destination

    // Walking. setDestination clamps a destination off the mesh to the nearest mesh point within
    // Navigation::destinationSearchExtents and an unreachable one to the nearest reachable point;
    // it returns false (keeping the previous path) when there is no such point or the agent is
    // not on the mesh.
    bool setDestination(Vec3 target);
    // Moves the agent to the mesh point nearest `position` at once, dropping its path; false when
    // no mesh is near.
    bool warp(Vec3 position);
    void resetPath();

    // State
    Vec3 destination() const { return destination_; }      // the (clamped) point being walked to
    float remainingDistance() const { return remaining_; } // along the path, world units
    bool pathPending() const { return pathPending_; }
    bool hasPath() const { return hasPath_; }
    Vec3 velocity() const { return velocity_; } // world units per second
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    FIELDS(NavMeshAgent, speed, acceleration, angularSpeed, stoppingDistance, radius, height, autoBraking,
           crowdedArrivalRadius, isStopped)
    BINDABLE(NavMeshAgent, setDestination, warp, resetPath)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Navigation;

    // Crowd slot and the last pose the navigation wrote, to tell the game's own moves apart
    int crowdIndex_ = -1;
    uint64_t writtenPoseVersion_ = 0;
    Vec3 simPosition_{0.0f};

    // Path state
    Vec3 destination_{0.0f};
    Vec3 requested_{0.0f}; // destination as asked, replanned after a re-bake or a warp by the game
    float remaining_ = 0.0f;
    Vec3 velocity_{0.0f};
    bool hasPath_ = false;
    bool pathPending_ = false;
    bool arrived_ = false;
    bool stoppedInCrowd_ = false;   // the crowd holds the agent for isStopped
    bool heldQuery_ = false;        // the crowd's neighbour range was cut to the held agent's
    float closestRemaining_ = 0.0f; // best remainingDistance of this walk
    float stalledSeconds_ = 0.0f;   // time since it last improved by a few centimetres
    // The walk's corners as last measured in full (xyz) with the distance left from each (w), so
    // the frame's remainingDistance continues from the crowd's own few corners.
    std::vector<Vec4> measuredCorners_;
    size_t cornerHint_ = 0; // where the crowd's last corner was found the frame before
    // The most a frame turns the agent (degrees) and the cosine of half of it: a facing whose
    // quaternion is at least this close to the heading reaches it in this frame.
    float turnDegrees_ = -1.0f;
    float turnHalfCosine_ = 1.0f;
    bool crowded_ = false; // the crowd found it a full set of neighbours in the last update
};
