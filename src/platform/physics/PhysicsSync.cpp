// PhysicsSync.cpp — Bullet objects follow the transforms and settings game code edits, the step
// runs, and the bodies' poses and velocities are written back.
//
// Sections: Following transforms; The step.
#include "platform/physics/Physics.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace physics_internal;

namespace {

uint32_t bitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// What syncBody reads of a body's fields, as bits: the floats first, then the switches.
constexpr size_t kSeenFloats = 9;
std::array<uint32_t, 12> seenOf(const Rigidbody& rb) {
    return {bitsOf(rb.mass),
            bitsOf(rb.drag),
            bitsOf(rb.angularDrag),
            bitsOf(rb.velocity.x),
            bitsOf(rb.velocity.y),
            bitsOf(rb.velocity.z),
            bitsOf(rb.angularVelocity.x),
            bitsOf(rb.angularVelocity.y),
            bitsOf(rb.angularVelocity.z),
            uint32_t(rb.useGravity),
            uint32_t(rb.isKinematic),
            uint32_t(rb.constraints)};
}

bool anyNaN(const uint32_t* bits, size_t count) {
    bool nan = false;
    for (size_t i = 0; i < count; ++i)
        nan |= (bits[i] & 0x7fffffffu) > 0x7f800000u;
    return nan;
}

// The fields hold the bits `seen` recorded: one test of all of them, on the path every body takes
// every step.
bool unchangedSince(const Rigidbody& rb, const std::array<uint32_t, 12>& seen) {
    const uint32_t difference =
        (bitsOf(rb.mass) ^ seen[0]) | (bitsOf(rb.drag) ^ seen[1]) | (bitsOf(rb.angularDrag) ^ seen[2]) |
        (bitsOf(rb.velocity.x) ^ seen[3]) | (bitsOf(rb.velocity.y) ^ seen[4]) |
        (bitsOf(rb.velocity.z) ^ seen[5]) | (bitsOf(rb.angularVelocity.x) ^ seen[6]) |
        (bitsOf(rb.angularVelocity.y) ^ seen[7]) | (bitsOf(rb.angularVelocity.z) ^ seen[8]) |
        (uint32_t(rb.useGravity) ^ seen[9]) | (uint32_t(rb.isKinematic) ^ seen[10]) |
        (uint32_t(rb.constraints) ^ seen[11]);
    return difference == 0;
}

} // namespace

// ---- Following transforms ---------------------------------------------------------------------

// The full look at a body's fields, remembered for the shortcut in syncTransforms.
void Physics::syncBody(Rigidbody& rb, bool posesEdited) {
    auto& in = rb.internals_;
    syncBodyFully(rb, posesEdited);
    in.forcesAdded = false;
    in.seen = seenOf(rb);
    in.seenValid = !anyNaN(in.seen.data(), kSeenFloats);
}

void Physics::syncBodyFully(Rigidbody& rb, bool posesEdited) {
    auto& in = rb.internals_;
    // A NaN mass never compares equal, so such a body takes the long way (which reports it once).
    // Layer changes count as edits (World::sceneEdits), like poses.
    // Bitwise and: one test of all the fields instead of a branch each, on the path every body takes.
    const bool settingsKept =
        (in.inWorld & (rb.mass == in.builtMass) & (rb.isKinematic == in.builtKinematic) &
         (rb.useGravity == in.builtGravity) & (rb.drag == in.builtDrag) &
         (rb.angularDrag == in.builtAngularDrag) & (rb.constraints == in.builtConstraints)) &&
        (!posesEdited || in.colliders.empty() || rb.gameObject().layer() == in.builtLayer);
    if (!settingsKept) applyBodySettings(rb);
    if (posesEdited) syncBodyPose(rb);
    if (rb.isKinematic) return;
    btRigidBody& body = *in.body;
    if (rb.velocity != in.writtenVelocity || rb.angularVelocity != in.writtenAngularVelocity) {
        body.setLinearVelocity(toBt(rb.velocity));
        body.setAngularVelocity(toBt(rb.angularVelocity));
        in.writtenVelocity = rb.velocity;
        in.writtenAngularVelocity = rb.angularVelocity;
        body.activate(true);
    }
    if (in.pendingForce != Vec3(0.0f) || in.pendingTorque != Vec3(0.0f)) {
        body.applyCentralForce(toBt(in.pendingForce));
        body.applyTorque(toBt(in.pendingTorque));
        in.pendingForce = in.pendingTorque = Vec3(0.0f);
        body.activate(true);
    }
    in.preStepVelocity = rb.velocity;
}

void Physics::syncBodyPose(Rigidbody& rb) {
    auto& in = rb.internals_;
    btRigidBody& body = *in.body;
    Transform& t = rb.transform();
    bool compoundMoved = false;
    if (t.poseVersion() != in.seenPose) {
        const btTransform pose = toBt(t.position(), t.rotation());
        body.setWorldTransform(pose);
        // Bullet gives a kinematic body the speed from its last pose to this one: none for a jump.
        if (!rb.isKinematic || in.jumped) body.setInterpolationWorldTransform(pose);
        if (!rb.isKinematic) body.activate(true);
        in.jumped = false;
        in.seenPose = t.poseVersion();
        bullet_->world.updateSingleAabb(&body);
    }
    uint32_t layers = 0;
    for (Collider* c : in.colliders) {
        auto& cin = c->internals_;
        const int layer = c->gameObject().layer();
        layers |= Layers::mask(layer);
        if (c->transform().poseVersion() == cin.seenPose) continue;
        cin.seenPose = c->transform().poseVersion();
        if (&c->gameObject() == &rb.gameObject()) continue; // rides along with the body
        if (body.getCollisionShape() != in.compound) continue;
        in.compound->updateChildTransform(cin.childIndex, poseInBody(*c, c->shapeCenter(), rb), false);
        compoundMoved = true;
    }
    if (!in.colliders.empty()) static_cast<Link*>(in.link)->layerBits = layers;
    if (compoundMoved) {
        ++in.childMoves;
        in.compound->recalculateLocalAabb();
        bullet_->world.updateSingleAabb(&body);
    }
}

void Physics::syncStandalone(Collider& c) {
    auto& in = c.internals_;
    if (!in.object) return;
    auto* body = static_cast<btRigidBody*>(in.object);
    Transform& t = c.transform();
    const int layer = c.gameObject().layer();
    if (layer != in.builtLayer) {
        setFilter(*body, layer);
        static_cast<Link*>(in.link)->layerBits = Layers::mask(layer);
        in.builtLayer = layer;
    }
    if (t.poseVersion() == in.seenPose) return;
    if (!in.moved) {
        // Game code moves this collider: from now on it is kinematic, so it pushes and wakes bodies.
        in.moved = true;
        if (!body->isKinematicObject()) {
            destroyStandalone(c);
            buildStandalone(c);
            return;
        }
    }
    body->setWorldTransform(toBt(t.transformPoint(c.shapeCenter()), t.rotation()));
    in.seenPose = t.poseVersion();
    bullet_->world.updateSingleAabb(body);
}

void Physics::syncPoses() {
    if (!structureDirty_ && world_.sceneEdits() == queriedEdits_) return; // nothing moved since
    // A scaled object needs its shape rebuilt before a query can see it.
    if (!structureDirty_)
        for (Collider* c : colliders_) {
            auto& in = c->internals_;
            if (c->transform().poseVersion() == in.seenPose || !in.shape) continue;
            const Vec3 scale = absScale(c->transform());
            if (glm::any(glm::greaterThan(glm::abs(scale - in.builtScale), Vec3(1e-5f)))) {
                structureDirty_ = true;
                break;
            }
        }
    if (structureDirty_) rebuildStructure();
    for (Rigidbody* rb : bodies_)
        if (rb->internals_.body) syncBodyPose(*rb);
    for (Collider* c : colliders_)
        syncStandalone(*c);
    queriedEdits_ = world_.sceneEdits();
}

void Physics::syncTransforms() {
    if (gravity != appliedGravity_) {
        bullet_->world.setGravity(toBt(gravity));
        appliedGravity_ = gravity;
        for (Rigidbody* rb : bodies_) {
            rb->internals_.builtGravity = !rb->useGravity;
            rb->internals_.seenValid = false;
        }
    }
    const bool filtersReset = filtersDirty_;
    if (filtersDirty_) {
        filtersDirty_ = false;
        for (Rigidbody* rb : bodies_)
            rb->internals_.builtLayer = -1;
        for (Collider* c : colliders_)
            c->internals_.builtLayer = -1;
    }
    // Poses and layers are looked at only when some object's changed since they were last mirrored;
    // shape settings are fields, compared every step.
    const bool posesEdited = world_.sceneEdits() != syncedEdits_;
    if (!structureDirty_)
        for (Collider* c : colliders_) {
            auto& in = c->internals_;
            if (posesEdited && c->transform().poseVersion() != in.seenPose &&
                nearestLiveBody(*c) != in.attached) {
                structureDirty_ = true; // reparented under another body, or out from under one
                break;
            }
            if (shapeOutdated(*c, posesEdited)) {
                structureDirty_ = true;
                break;
            }
        }
    const bool edited = structureDirty_ || filtersReset || posesEdited;
    if (structureDirty_) rebuildStructure();
    for (Rigidbody* rb : bodies_) {
        auto& in = rb->internals_;
        if (!in.body) continue;
        // Nothing edited and the fields as the last full look left them: the full look would only
        // take the velocity before the step.
        if (!edited && in.seenValid && !in.forcesAdded && unchangedSince(*rb, in.seen)) {
            if (!rb->isKinematic) in.preStepVelocity = rb->velocity;
            continue;
        }
        syncBody(*rb, edited);
    }
    if (edited)
        for (Collider* c : colliders_)
            syncStandalone(*c);
    syncedEdits_ = queriedEdits_ = world_.sceneEdits();
}

// ---- The step ---------------------------------------------------------------------------------

void Physics::onPhysicsStep(float dt) {
    syncTransforms();
    if (!(dt > 0.0f)) return;
    bullet_->world.stepSimulation(dt, 0);
    writeBack();
    const bool objectsWentAway = pairsInvalid_; // cleared by the gathering of collisions
    gatherCollisions();
    gatherTriggers(objectsWentAway);
}

void Physics::writeBack() {
    bool settledAll = true;
    for (Rigidbody* rb : bodies_) {
        auto& in = rb->internals_;
        if (!in.body) continue;
        btRigidBody& body = *in.body;
        if (rb->isKinematic) {
            body.setUserIndex(kNotSettled);
            settledAll = false;
            continue;
        }
        const bool asleep = !body.isActive();
        const bool wasAsleep = rb->sleeping;
        rb->sleeping = asleep;
        // Asleep before the step and after it: Bullet did not touch its contacts in between.
        body.setUserIndex(asleep && wasAsleep ? kSettled : kNotSettled);
        if (asleep && wasAsleep) continue;
        settledAll = false;
        const btTransform& pose = body.getWorldTransform();
        Transform& t = rb->transform();
        t.setPositionAndRotation(toVec(pose.getOrigin()), toQuat(pose.getRotation()));
        in.seenPose = t.poseVersion();
        for (Collider* c : in.colliders)
            c->internals_.seenPose = c->transform().poseVersion();
        rb->velocity = in.writtenVelocity = toVec(body.getLinearVelocity());
        rb->angularVelocity = in.writtenAngularVelocity = toVec(body.getAngularVelocity());
        // The written velocities are what the next step finds unless game code changes them.
        const std::array<uint32_t, 6> velocityBits = {
            bitsOf(rb->velocity.x),        bitsOf(rb->velocity.y),        bitsOf(rb->velocity.z),
            bitsOf(rb->angularVelocity.x), bitsOf(rb->angularVelocity.y), bitsOf(rb->angularVelocity.z)};
        std::copy(velocityBits.begin(), velocityBits.end(), in.seen.begin() + 3);
        if (anyNaN(velocityBits.data(), velocityBits.size())) in.seenValid = false;
    }
    bodiesSettled_ = settledAll;
}
