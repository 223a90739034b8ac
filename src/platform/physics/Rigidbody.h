// Rigidbody.h — puts an object under the physics simulation: gravity, forces, collisions. Its
// colliders (on the object and on children without a body of their own) move as one shape.
// Kinematic bodies follow their transform and push dynamic ones; dynamic ones write their pose
// back to the transform after each physics step.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

#include <array>
#include <cstdint>
#include <vector>

class Collider;
class Physics;
class btRigidBody;
class btCompoundShape;

enum class ForceMode {
    Force,          // newtons, applied over the next physics step
    Acceleration,   // m/s², applied over the next step whatever the mass
    Impulse,        // newton seconds, changes the velocity at once
    VelocityChange, // m/s, changes the velocity at once whatever the mass
};

// Bits of Rigidbody::constraints; positions and rotations freeze about the world axes.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 1 << 1;
constexpr int FreezePositionY = 1 << 2;
constexpr int FreezePositionZ = 1 << 3;
constexpr int FreezeRotationX = 1 << 4;
constexpr int FreezeRotationY = 1 << 5;
constexpr int FreezeRotationZ = 1 << 6;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
} // namespace RigidbodyConstraints

class Rigidbody final : public Component {
public:
    // Settings, read at every physics step (game code and the inspector may change them any time)
    float mass = 1.0f;         // kilograms, above zero
    float drag = 0.0f;         // linear velocity lost per second: v *= exp(-drag * dt)
    float angularDrag = 0.05f; // the same for angular velocity
    bool useGravity = true;    // the physics' gravity acts on the body
    bool isKinematic = false;  // moved by its transform only; forces and gravity do nothing
    int constraints = RigidbodyConstraints::None; // RigidbodyConstraints bits

    // State: written after each physics step; setting a velocity takes effect at the next step.
    Vec3 velocity{0.0f};        // m/s, world space
    Vec3 angularVelocity{0.0f}; // radians per second about the world axes
    bool sleeping = false;      // at rest; the simulation skips it until something touches it

    // Forces: Force and Acceleration act over the next step; Impulse and VelocityChange change
    // `velocity` at once. A kinematic body ignores them.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addImpulse(Vec3 impulse) { addForce(impulse, ForceMode::Impulse); }
    void wakeUp();
    // Moves a kinematic body (the same as setting its transform).
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);
    // Puts the body somewhere else at once. A kinematic body's moves push what they meet with the
    // speed of the move; a jump is no move, and lands at rest beside whatever is there.
    void teleport(Vec3 position, Quat rotation);

    // The Bullet body while the component is live and the physics has built it, else null.
    // `bodyGeneration` changes whenever a new Bullet body replaces the old one, so holders of
    // Bullet-side objects built on it (a vehicle) know to rebuild.
    btRigidBody* bulletBody() const { return internals_.body; }
    uint32_t bodyGeneration() const { return internals_.generation; }

    FIELDS(Rigidbody, mass, drag, angularDrag, useGravity, isKinematic, constraints, velocity,
           angularVelocity, sleeping)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Physics;

    // Bookkeeping owned by Physics; a cloned body starts with none of it.
    struct Internals {
        Internals() = default;
        Internals(const Internals&) {}
        Internals& operator=(const Internals&) { return *this; }

        btRigidBody* body = nullptr;         // owned
        btCompoundShape* compound = nullptr; // owned; its children belong to the colliders
        void* link = nullptr;                // Physics' record behind the Bullet user pointer
        std::vector<Collider*> colliders;    // compound children, in child order
        int registryIndex = -1;
        uint32_t generation = 0; // unique within the world's physics
        uint64_t seenPose = 0;
        uint32_t childMoves = 0; // compound children moved in place (Bullet counts no such edit)
        bool inWorld = false;
        bool shapeDirty = false; // a collider left: the shape is rebuilt at the next sync
        // What the Bullet body was last given, to notice changes made to the fields
        float builtMass = -1.0f, builtDrag = -1.0f, builtAngularDrag = -1.0f;
        bool builtKinematic = false, builtGravity = true;
        int builtConstraints = -1, builtLayer = -1;
        Vec3 writtenVelocity{0.0f}, writtenAngularVelocity{0.0f};
        Vec3 pendingForce{0.0f}, pendingTorque{0.0f};
        bool forcesAdded = false;   // since the last full look at the fields
        bool jumped = false;        // teleported since the last sync: no speed from the jump
        Vec3 preStepVelocity{0.0f}; // for the relative velocity of contacts
        // The settings and velocities, bit for bit, as the last full comparison left them (valid
        // only when none was NaN): the same bits need no comparison field by field.
        std::array<uint32_t, 12> seen{};
        bool seenValid = false;
    } internals_;
};
