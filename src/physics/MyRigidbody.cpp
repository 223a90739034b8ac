#include "physics/MyRigidbody.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugLines.h"

#include <algorithm>
#include <cmath>

namespace {

// 180 divided by pi: the angular velocity is in radians, while the Euler helpers are fed degrees.
constexpr float kRadiansToDegrees = 57.29578f;

// One NaN in a sum would pass into the velocity and stay there, since scaling by drag cannot
// remove it.
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Adds `amount` to the accumulator or the velocity as the force mode says.
void applyMode(Vec3 amount, ForceMode mode, float mass, Vec3& accumulator, Vec3& velocity) {
    switch (mode) {
    case ForceMode::Force:
        accumulator += amount;
        break;
    case ForceMode::Acceleration:
        // Multiplied by mass here because integrate divides the sum by mass: 3 at mass 2 is stored
        // as 6 and comes out as 3 again.
        accumulator += amount * mass;
        break;
    case ForceMode::Impulse:
        velocity += amount / mass;
        break;
    case ForceMode::VelocityChange:
        velocity += amount;
        break;
    default:
        break; // not one of the four: nothing
    }
}

} // namespace

void MyRigidbody::start() {
    MeshCollider* own = gameObject().getComponent<MeshCollider>();
    meshCollider = own ? Ref<MeshCollider>(*own) : Ref<MeshCollider>();
    // The engine's mesh colliders are always triangle meshes, never convex hulls.
    if (!own)
        Log::error("Mesh Collider is either missing or convex. Please set it to non-convex.");
    else
        Log::info("Using a non-convex Mesh Collider.");
    // Forces added before this hook runs are dropped here.
    forceAccumulator = Vec3(0.0f);
    torqueAccumulator = Vec3(0.0f);
}

void MyRigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!finite(force)) {
        Log::error("MyRigidbody on " + gameObject().name() + ": refused a force that is not finite");
        return;
    }
    // Of the four modes only Impulse divides by mass at once; the summed modes meet the mass check
    // in fixedUpdate.
    if ((mode == ForceMode::Impulse) && !massUsable()) return;
    applyMode(force, mode, mass, forceAccumulator, velocity);
}

void MyRigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!finite(torque)) {
        Log::error("MyRigidbody on " + gameObject().name() + ": refused a torque that is not finite");
        return;
    }
    if ((mode == ForceMode::Impulse) && !massUsable()) return;
    applyMode(torque, mode, mass, torqueAccumulator, angularVelocity);
}

// A zero, negative or non-finite mass would divide the motion into infinities; such a body does
// not move until its mass is mended.
bool MyRigidbody::massUsable() {
    if (std::isfinite(mass) && mass > 0.0f) {
        // Re-arms the error, so a mass that goes bad again later is logged again.
        reportedBadMass_ = false;
        return true;
    }
    if (!reportedBadMass_)
        Log::error("MyRigidbody on " + gameObject().name() + ": the mass must be above zero, not " +
                   std::to_string(mass));
    reportedBadMass_ = true;
    return false;
}

void MyRigidbody::fixedUpdate() {
    if (!isKinematic && massUsable()) integrate(world().time().fixedDeltaTime);
    // Cleared even when nothing was integrated; otherwise a kinematic body would store up forces
    // and release them all on the step it is freed.
    forceAccumulator = Vec3(0.0f);
    torqueAccumulator = Vec3(0.0f);
}

void MyRigidbody::integrate(float dt) {
    if (useGravity) forceAccumulator += world().system<Physics>().gravity * mass;
    // The clamp stops strong drag from reversing the motion: drag 0.1 with dt 0.02 keeps 0.998 of
    // the velocity, while drag 60 would give -0.2 and is held at 0.
    velocity = velocity * std::clamp(1.0f - drag * dt, 0.0f, 1.0f) + (forceAccumulator / mass) * dt;
    angularVelocity =
        angularVelocity * std::clamp(1.0f - angularDrag * dt, 0.0f, 1.0f) + (torqueAccumulator / mass) * dt;

    Transform& t = transform();
    const Vec3 p = t.position();
    const Vec3 moved = p + velocity * dt;
    t.setPosition(
        {freezePositionX ? p.x : moved.x, freezePositionY ? p.y : moved.y, freezePositionZ ? p.z : moved.z});

    // The increment is applied before the current rotation: about the world axes.
    const Quat current = t.rotation();
    // Kept so that a frozen angle can be put back after the whole rotation has been applied.
    const Vec3 currentEuler = math::toEuler(current);
    const Vec3 delta = angularVelocity * kRadiansToDegrees * dt;
    Vec3 e = math::toEuler(math::fromEuler(delta) * current);
    if (freezeRotationX) e.x = currentEuler.x;
    if (freezeRotationY) e.y = currentEuler.y;
    if (freezeRotationZ) e.z = currentEuler.z;
    t.setRotation(math::fromEuler(e));
}

void MyRigidbody::update() {
    if (!drawDebug) return;
    const Vec3 p = transform().position();
    DebugLines& lines = world().system<DebugLines>();
    lines.add(p, p + velocity, Color{0.0f, 0.0f, 1.0f, 1.0f});
    lines.add(p, p + angularVelocity, Color{1.0f, 0.0f, 0.0f, 1.0f});
}

void MyRigidbody::onCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    Log::info("Collision detected with: " + (other ? other->name() : std::string()));
    if (!massUsable()) return;
    Rigidbody* otherBody = collision.rigidbody.get();
    // A body without a usable mass (or none at all: a static collider) is immovable: it takes no
    // share of the impulse and is not pushed.
    const float otherMass = otherBody ? otherBody->mass : 0.0f;
    const bool otherMovable = std::isfinite(otherMass) && otherMass > 0.0f;
    // Zero stands for infinite mass, which drops the other body out of the divisor below.
    const float inverseOther = otherMovable ? 1.0f / otherMass : 0.0f;
    const float dt = world().time().fixedDeltaTime;
    const Vec3 rv = collision.relativeVelocity;
    for (const ContactPoint& contact : collision.contacts) {
        const Vec3 n = contact.normal;
        const Vec3 v0 = velocity;
        const float d = (v0.z - rv.z) * n.z + (n.x * (v0.x - rv.x) + n.y * (v0.y - rv.y));
        // With mass 2, restitution 0.5, an immovable other body, rv zero, normal (0,1,0) and a
        // fall at -4: d is -4, j is 1.5 * -4 / 0.5 = -12, and the next line turns -4 into +2.
        const float j = (1.0f + restitution) * d / (1.0f / mass + inverseOther);
        velocity -= (j * n) / mass;
        if (otherBody && otherMovable) otherBody->addForce((j * n) / otherMass, ForceMode::Impulse);
        velocity -= friction * (v0 - rv) * dt;
    }
}
