// MyRigidbody.h — the game's own rigid-body integrator for an object shaped by a non-convex mesh
// collider: it moves the transform itself every physics step (semi-implicit Euler with gravity,
// drags, accumulated forces and torques, per-axis freezes) and answers each collision the engine
// reports with a restitution impulse along the contact normal, friction damping and a push on the
// other body.
#pragma once
#include "platform/Component.h"
#include "platform/physics/Rigidbody.h"

class MeshCollider;

class MyRigidbody : public Component {
public:
    // Settings and state (from the scene; velocities change as it runs)
    Vec3 velocity{0.0f};        // world units per second
    Vec3 angularVelocity{0.0f}; // radians per second about the world axes
    float mass = 1.0f;          // also the moment of inertia for torques; above zero
    bool useGravity = true;     // add the physics gravity each step
    float drag = 0.1f;          // linear velocity lost per second, as a share (clamped per step)
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool isKinematic = false;   // no integration; forces are discarded
    float restitution = 0.5f;   // bounciness of the collision impulse, 0..1
    float friction = 0.5f;      // damping of the relative velocity on contact, per second
    bool freezePositionX = false, freezePositionY = false,
         freezePositionZ = false; // keep that world coordinate
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false; // keep that Euler angle
    bool drawDebug = false;         // velocity (blue) and angular velocity (red) as debug lines
    Ref<MeshCollider> meshCollider; // the object's own, looked up when it first runs

    // Sums for the next step, cleared after it
    Vec3 forceAccumulator{0.0f};
    Vec3 torqueAccumulator{0.0f};

    // Force entry points; a force that is not finite is refused with a logged error, and a mode
    // outside the four does nothing.
    void AddForce(Vec3 force) { AddForce(force, ForceMode::Force); }
    void AddForce(Vec3 force, ForceMode mode);
    void AddTorque(Vec3 torque) { AddTorque(torque, ForceMode::Force); }
    void AddTorque(Vec3 torque, ForceMode mode);

    FIELDS(MyRigidbody, velocity, angularVelocity, mass, useGravity, drag, angularDrag, isKinematic,
           restitution, friction, freezePositionX, freezePositionY, freezePositionZ, freezeRotationX,
           freezeRotationY, freezeRotationZ, drawDebug, meshCollider, forceAccumulator, torqueAccumulator)

protected:
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;

private:
    bool massUsable();
    void integrate(float dt);

    bool reportedBadMass_ = false; // the mass error is logged once until the mass is usable again
};
