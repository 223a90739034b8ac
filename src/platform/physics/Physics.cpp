// Physics.cpp — the physics system's structure: construction, the layer matrix, registration of
// bodies and colliders, and building their Bullet objects. The other files of the system:
// PhysicsSync.cpp (following transforms, the step), PhysicsContacts.cpp (collisions, triggers and
// their delivery), PhysicsQueries.cpp (rays, sweeps, overlaps).
//
// Sections: Construction; Layers; Registration; Building Bullet objects.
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

// ---- Construction -----------------------------------------------------------------------------

Physics::Physics(World& world) : world_(world), bullet_(std::make_unique<Bullet>()) {
    // All bits set: at the start every layer collides with every other one.
    layerMasks_.fill(0xffffffffu);
    bullet_->world.getPairCache()->setOverlapFilterCallback(&bullet_->filter);
    // Static colliders never move by themselves; the ones game code moves get their bounds
    // updated when they are synced.
    bullet_->world.setForceUpdateAllAabbs(false);
    bullet_->world.setGravity(toBt(gravity));
    appliedGravity_ = gravity;
}

Physics::~Physics() {
    // Normally empty: components leave in onDisable, before the world drops its systems.
    while (!bodies_.empty())
        remove(*bodies_.back());
    while (!colliders_.empty())
        remove(*colliders_.back());
}

btDiscreteDynamicsWorld& Physics::bulletWorld() {
    return bullet_->world;
}

// ---- Layers -----------------------------------------------------------------------------------

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log::error("ignoreLayerCollision: layer out of range");
        return;
    }
    // The matrix is kept symmetric, because the pair filter tests both directions. Ignoring layers
    // 3 and 5 clears bit 5 in the mask of layer 3 and bit 3 in the mask of layer 5.
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        layerMasks_[size_t(layerA)] &= ~bitB;
        layerMasks_[size_t(layerB)] &= ~bitA;
    } else {
        layerMasks_[size_t(layerA)] |= bitB;
        layerMasks_[size_t(layerB)] |= bitA;
    }
    // Objects already in the world keep their old masks until syncTransforms sees this flag and
    // sends the new ones.
    filtersDirty_ = true;
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return !(layerMasks_[size_t(layerA)] & (1u << layerB));
}

// A layer outside the table borrows the nearest valid entry, so 40 reads the mask of layer 31 and
// -1 that of layer 0.
uint32_t Physics::filterMaskOf(int layer) const {
    return layerMasks_[size_t(std::clamp(layer, 0, 31))];
}

void Physics::setFilter(btCollisionObject& object, int layer) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    const int group = int(Layers::mask(layer));
    const int mask = int(filterMaskOf(layer));
    if (proxy->m_collisionFilterGroup == group && proxy->m_collisionFilterMask == mask) return;
    // The broadphase tests layers only when a pair first overlaps, so the object's pairs go with
    // its proxy and come back through the filter. Whatever touched it wakes: its support may be gone.
    btOverlappingPairCache& pairs = *bullet_->world.getPairCache();
    for (int i = 0; i < pairs.getNumOverlappingPairs(); ++i) {
        const btBroadphasePair& pair = pairs.getOverlappingPairArrayPtr()[i];
        if (pair.m_pProxy0 != proxy && pair.m_pProxy1 != proxy) continue;
        for (btBroadphaseProxy* side : {pair.m_pProxy0, pair.m_pProxy1})
            if (auto* o = static_cast<btCollisionObject*>(side->m_clientObject); !o->isStaticObject())
                o->activate(true);
    }
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    bullet_->world.refreshBroadphaseProxy(&object);
    pairsInvalid_ = true;
}

// ---- Registration -----------------------------------------------------------------------------

void Physics::add(Collider& collider) {
    // registryIndex doubles as the membership test and as the position in the list, which lets
    // remove work without a search. Adding a collider twice has no effect.
    if (collider.internals_.registryIndex >= 0) return;
    collider.internals_.registryIndex = int(colliders_.size());
    colliders_.push_back(&collider);
    structureDirty_ = true;
}

void Physics::remove(Collider& collider) {
    // Takes the collider out of its body, deletes its Bullet object and shape, then unregisters
    // it. The body must let go of the shape first, since the collider owns it and deletes it here.
    auto& in = collider.internals_;
    if (in.registryIndex < 0) return;
    pairsInvalid_ = true;
    if (Rigidbody* body = in.attached; body && in.childIndex >= 0) {
        // Bullet's compound swaps its last child into the hole; the list mirrors that.
        auto& list = body->internals_.colliders;
        const int index = in.childIndex;
        // With children A, B, C, removing index 0 leaves C, B in the compound, and the list ends
        // up the same with C's childIndex set to 0. Were the two orders to differ, contacts would
        // be reported for the wrong collider.
        if (body->internals_.compound && index < body->internals_.compound->getNumChildShapes())
            body->internals_.compound->removeChildShapeByIndex(index);
        // A body with a single centred collider uses that collider's shape directly instead of the
        // compound, so it would be left pointing at deleted memory.
        if (body->internals_.body && body->internals_.body->getCollisionShape() == in.shape)
            body->internals_.body->setCollisionShape(&bullet_->placeholder); // until the rebuild
        body->internals_.shapeDirty = true;
        if (size_t(index) < list.size()) {
            list[size_t(index)] = list.back();
            // When the removed collider is itself the last entry, this writes to its own
            // childIndex. The reset to -1 further down therefore has to come after this block.
            list[size_t(index)]->internals_.childIndex = index;
            list.pop_back();
        }
        if (body->internals_.body && body->internals_.inWorld)
            bullet_->world.getPairCache()->cleanProxyFromPairs(body->internals_.body->getBroadphaseHandle(),
                                                               &bullet_->dispatcher);
    }
    // The Bullet object refers to the shape, so it leaves the world before the shape is deleted.
    destroyStandalone(collider);
    destroyShape(collider);
    in.attached = nullptr;
    in.childIndex = -1;
    // If the collider is registered again it starts out static, unless it has a body, until its
    // transform next moves.
    in.moved = false;

    const size_t slot = size_t(in.registryIndex);
    // The last collider fills the gap, which keeps removal at constant cost. If the removed one is
    // the last, the line below sets its own index, so -1 is written only afterwards.
    colliders_[slot] = colliders_.back();
    colliders_[slot]->internals_.registryIndex = int(slot);
    colliders_.pop_back();
    in.registryIndex = -1;
    structureDirty_ = true;
}

void Physics::add(Rigidbody& body) {
    if (body.internals_.registryIndex >= 0) return;
    body.internals_.registryIndex = int(bodies_.size());
    bodies_.push_back(&body);
    structureDirty_ = true;
}

void Physics::remove(Rigidbody& body) {
    auto& in = body.internals_;
    if (in.registryIndex < 0) return;
    pairsInvalid_ = true;
    for (Collider* c : colliders_)
        if (c->internals_.attached == &body) {
            c->internals_.attached = nullptr;
            c->internals_.childIndex = -1;
            if (c->internals_.link) static_cast<Link*>(c->internals_.link)->body = nullptr;
        }
    in.colliders.clear();
    if (in.body) {
        if (in.inWorld) bullet_->world.removeRigidBody(in.body);
        delete in.body;
        in.body = nullptr;
    }
    delete in.compound;
    in.compound = nullptr;
    delete static_cast<Link*>(in.link);
    in.link = nullptr;
    in.inWorld = false;
    in.seenValid = false;
    in.builtMass = -1.0f;
    in.builtConstraints = -1;
    in.builtLayer = -1;

    const size_t slot = size_t(in.registryIndex);
    bodies_[slot] = bodies_.back();
    bodies_[slot]->internals_.registryIndex = int(slot);
    bodies_.pop_back();
    in.registryIndex = -1;
    structureDirty_ = true;
}

// ---- Building Bullet objects ------------------------------------------------------------------

bool Physics::shapeOutdated(Collider& collider, bool posesEdited) const {
    auto& in = collider.internals_;
    if (!in.shape) return true;
    if (collider.isTrigger != in.builtTrigger) return true;
    if (!collider.builtFrom(in.builtSignature)) return true;
    if (posesEdited && collider.transform().poseVersion() != in.seenPose) {
        const Vec3 scale = absScale(collider.transform());
        if (glm::any(glm::greaterThan(glm::abs(scale - in.builtScale), Vec3(1e-5f)))) return true;
    }
    return false;
}

// The caller must already have taken the shape out of every Bullet object. The shape is deleted
// before its data because a mesh shape reads its triangles from that data.
void Physics::destroyShape(Collider& collider) {
    auto& in = collider.internals_;
    delete in.shape;
    in.shape = nullptr;
    collider.destroyShapeData();
}

void Physics::destroyStandalone(Collider& collider) {
    auto& in = collider.internals_;
    if (!in.object) return;
    pairsInvalid_ = true;
    if (in.triggerSlot >= 0) {
        triggers_[size_t(in.triggerSlot)] = triggers_.back();
        triggers_[size_t(in.triggerSlot)]->internals_.triggerSlot = in.triggerSlot;
        triggers_.pop_back();
        std::swap(triggerMemos_[size_t(in.triggerSlot)], triggerMemos_.back());
        triggerMemos_.pop_back();
        in.triggerSlot = -1;
    }
    if (in.pushes) --pushingStandalone_;
    in.pushes = false;
    bullet_->world.removeRigidBody(static_cast<btRigidBody*>(in.object));
    delete static_cast<btRigidBody*>(in.object);
    in.object = nullptr;
    delete static_cast<Link*>(in.link);
    in.link = nullptr;
}

namespace {

void makeKinematic(btRigidBody& body) {
    // Zero mass makes Bullet raise the static flag, so the flags have to be corrected after this
    // call, not before.
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    // Bullet keeps static-flagged bodies out of its moving list, where kinematic velocities are
    // computed, so only the kinematic flag stays.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
}

} // namespace

// Brings the Bullet objects in line with the registered components in fixed stages: create missing
// bodies, assign each collider to a body, empty the bodies that change, delete stale objects and
// shapes, build standalone objects, then fill the changed bodies. Shapes may be deleted only once
// the emptied bodies have stopped using them, and bodies can be filled only after that.
void Physics::rebuildStructure() {
    structureDirty_ = false;
    pairsInvalid_ = true;
    // Bodies first: every registered body gets its Bullet object so colliders can find it.
    for (Rigidbody* body : bodies_) {
        auto& in = body->internals_;
        if (in.body) continue;
        in.compound = new btCompoundShape(true, 1);
        // There is no motion state, so poses are passed directly through the world transform. The
        // mass of 1 is provisional; applyBodySettings sets the real one.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, in.compound);
        in.body = new btRigidBody(info);
        in.link = new Link{nullptr, body, 0};
        in.body->setUserPointer(in.link);
        in.body->setWorldTransform(toBt(body->transform().position(), body->transform().rotation()));
        in.body->setInterpolationWorldTransform(in.body->getWorldTransform());
        in.seenPose = body->transform().poseVersion();
        in.generation = ++bodyGenerations_;
        in.builtMass = -1.0f; // settings are applied when it enters the world
    }

    // Which body each collider joins now.
    std::vector<std::vector<Collider*>> lists(bodies_.size());
    std::vector<bool> changed(bodies_.size(), false);
    std::vector<bool> outdated(colliders_.size(), false);
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        Rigidbody* owner = nearestLiveBody(c);
        // Recorded before anything is torn down, because the later stages still need to know which
        // shapes were stale at the start.
        outdated[i] = shapeOutdated(c);
        // Triggers and meshes never join a compound. They keep their own Bullet object even under
        // a body, and attached then just records whose they are.
        const bool joins = owner && !c.isTrigger && !c.isMesh();
        if (joins) lists[size_t(owner->internals_.registryIndex)].push_back(&c);
        // Marks the body that holds the collider at present, when the shape is about to be
        // replaced or the collider is leaving. The body it joins is caught further down, where the
        // new list differs from the old one. This has to run before attached is overwritten.
        if (outdated[i] && c.internals_.attached && c.internals_.childIndex >= 0)
            changed[size_t(c.internals_.attached->internals_.registryIndex)] = true;
        if (c.internals_.attached != owner && c.internals_.attached && c.internals_.childIndex >= 0)
            changed[size_t(c.internals_.attached->internals_.registryIndex)] = true;
        c.internals_.attached = owner;
    }
    for (size_t b = 0; b < bodies_.size(); ++b) {
        auto& in = bodies_[b]->internals_;
        // The order counts as well, since a collider's position in the list is its child index in
        // the compound.
        if (lists[b] != in.colliders) changed[b] = true;
        if (!in.inWorld || in.shapeDirty) changed[b] = true;
        in.shapeDirty = false;
        if (!changed[b]) continue;
        in.body->setCollisionShape(&bullet_->placeholder); // its own shape may be rebuilt below
        // Children are taken off from the end, so no removal swaps another child into the gap.
        // This also takes out the placeholder child of a body that had no colliders.
        while (in.compound->getNumChildShapes() > 0)
            in.compound->removeChildShapeByIndex(in.compound->getNumChildShapes() - 1);
        for (Collider* c : in.colliders)
            c->internals_.childIndex = -1;
        in.colliders.clear();
        if (in.inWorld)
            bullet_->world.getPairCache()->cleanProxyFromPairs(in.body->getBroadphaseHandle(),
                                                               &bullet_->dispatcher);
    }

    // Shapes that no longer match their settings go; nothing references them any more.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        const bool joins = c.internals_.attached && !c.isTrigger && !c.isMesh();
        // A collider that joins a body gives up its own object, or it would exist twice in the
        // world. Its shape survives unless it is outdated and moves on into the compound.
        if (outdated[i] || joins) destroyStandalone(c);
        if (outdated[i]) destroyShape(c);
    }
    for (Collider* c : colliders_) {
        const bool joins = c->internals_.attached && !c->isTrigger && !c->isMesh();
        if (!joins) buildStandalone(*c);
    }
    for (size_t b = 0; b < bodies_.size(); ++b) {
        if (!changed[b]) continue;
        bodies_[b]->internals_.colliders = std::move(lists[b]);
        buildBody(*bodies_[b]);
    }
}

void Physics::buildStandalone(Collider& c) {
    auto& in = c.internals_;
    Transform& t = c.transform();
    if (!in.shape) {
        in.builtScale = absScale(t);
        in.shape = c.createShape(in.builtScale);
        in.builtSignature = c.shapeSignature();
        in.builtTrigger = c.isTrigger;
    }
    if (!in.shape) return; // nothing to collide with (an empty mesh)
    const bool kinematic = in.moved || in.attached;
    if (in.object) {
        auto* body = static_cast<btRigidBody*>(in.object);
        static_cast<Link*>(in.link)->body = in.attached;
        if (kinematic == body->isKinematicObject()) return;
        destroyStandalone(c); // switching between static and kinematic needs a fresh entry
    }
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, in.shape);
    auto* body = new btRigidBody(info);
    in.object = body;
    in.link = new Link{&c, in.attached, Layers::mask(c.gameObject().layer())};
    body->setUserPointer(in.link);
    if (c.isTrigger)
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) makeKinematic(*body);
    body->setWorldTransform(toBt(t.transformPoint(c.shapeCenter()), t.rotation()));
    body->setInterpolationWorldTransform(body->getWorldTransform());
    const int layer = c.gameObject().layer();
    bullet_->world.addRigidBody(body, int(Layers::mask(layer)), int(filterMaskOf(layer)));
    // Triggers stay awake: Bullet skips contact tests between two sleeping objects, and a body
    // asleep inside a trigger is still inside.
    if (kinematic || c.isTrigger) body->forceActivationState(DISABLE_DEACTIVATION);
    if (c.isTrigger) {
        in.triggerSlot = int(triggers_.size());
        triggers_.push_back(&c);
        triggerMemos_.emplace_back();
    }
    in.pushes = kinematic && !c.isTrigger;
    if (in.pushes) ++pushingStandalone_;
    in.builtLayer = layer;
    in.seenPose = t.poseVersion();
}

// Fills a body whose compound has just been emptied by rebuildStructure. Shapes are reused where
// they exist, and children are added in list order so that childIndex, list position and compound
// index agree, as colliderOf and remove depend on.
void Physics::buildBody(Rigidbody& rb) {
    auto& in = rb.internals_;
    uint32_t layers = 0;
    int index = 0;
    for (Collider* c : in.colliders) {
        auto& cin = c->internals_;
        if (!cin.shape) {
            cin.builtScale = absScale(c->transform());
            cin.shape = c->createShape(cin.builtScale);
            cin.builtSignature = c->shapeSignature();
            cin.builtTrigger = c->isTrigger;
        }
        cin.childIndex = index++;
        in.compound->addChildShape(poseInBody(*c, c->shapeCenter(), rb), cin.shape);
        cin.seenPose = c->transform().poseVersion();
        cin.builtLayer = c->gameObject().layer();
        layers |= Layers::mask(cin.builtLayer);
    }
    const bool empty = in.colliders.empty();
    // A body without colliders carries the small sphere, which gives it a shape to compute inertia
    // from. Its contact response is switched off below, so the sphere hits nothing.
    if (empty) in.compound->addChildShape(btTransform::getIdentity(), &bullet_->placeholder);
    in.compound->recalculateLocalAabb();
    // The usual body, one shape centred on its own object, collides as that shape alone: Bullet's
    // compound algorithms cost several times more per contact.
    const Collider* only = in.colliders.size() == 1 ? in.colliders.front() : nullptr;
    // Bullet places a body's shape exactly at the body's pose. Using the shape alone is therefore
    // correct only if the collider sits on the same object with no centre offset; any other
    // arrangement needs a child transform.
    const bool leaf = only && &only->gameObject() == &rb.gameObject() && only->shapeCenter() == Vec3(0.0f);
    in.body->setCollisionShape(leaf ? only->internals_.shape : in.compound);
    // The union of all the colliders' layers lets queries reject the body early. It stays 0 for a
    // body without colliders, so rays and sweeps pass through it.
    static_cast<Link*>(in.link)->layerBits = layers;
    in.body->setCollisionFlags(
        empty ? in.body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE
              : in.body->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    in.builtMass = -1.0f; // inertia follows the new shape
    applyBodySettings(rb);
    if (in.inWorld) bullet_->world.updateSingleAabb(in.body);
}

void Physics::applyBodySettings(Rigidbody& rb) {
    auto& in = rb.internals_;
    btRigidBody& body = *in.body;
    in.seenValid = false;
    const int layer = rb.gameObject().layer();
    const bool empty = in.colliders.empty();
    // A NaN mass compares unequal to itself; it is reported once, not every step.
    const bool massChanged = rb.mass != in.builtMass && !(std::isnan(rb.mass) && std::isnan(in.builtMass));
    if (rb.isKinematic != in.builtKinematic || massChanged || !in.inWorld) {
        if (in.inWorld) bullet_->world.removeRigidBody(&body);
        pairsInvalid_ = true;
        if (rb.isKinematic) {
            makeKinematic(body);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            rb.velocity = rb.angularVelocity = Vec3(0.0f);
        } else {
            float mass = rb.mass;
            if (!(mass > 0.0f) || !std::isfinite(mass)) {
                Log::error("Rigidbody on '" + rb.gameObject().name() + "': mass must be above zero; using 1");
                mass = 1.0f;
            }
            btVector3 inertia(0, 0, 0);
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
            body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                                btCollisionObject::CF_STATIC_OBJECT));
            body.setMassProps(mass, inertia);
            body.updateInertiaTensor();
            body.setInterpolationWorldTransform(body.getWorldTransform());
        }
        in.writtenVelocity = rb.velocity;
        in.writtenAngularVelocity = rb.angularVelocity;
        body.setLinearVelocity(toBt(rb.velocity));
        body.setAngularVelocity(toBt(rb.angularVelocity));
        const int group = empty ? 0 : int(Layers::mask(layer));
        bullet_->world.addRigidBody(&body, group, empty ? 0 : int(filterMaskOf(layer)));
        in.inWorld = true;
        body.forceActivationState(rb.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body.activate(true);
        in.builtKinematic = rb.isKinematic;
        in.builtMass = rb.mass;
        in.builtGravity = !rb.useGravity; // re-applied below: adding resets it
        in.builtLayer = layer;
        rb.sleeping = false;
    }
    if (rb.useGravity != in.builtGravity) {
        body.setFlags(rb.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                    : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
        in.builtGravity = rb.useGravity;
    }
    if (rb.drag != in.builtDrag || rb.angularDrag != in.builtAngularDrag) {
        // Bullet keeps (1 - damping)^dt of the velocity each step: this makes it exp(-drag * dt).
        body.setDamping(1.0f - std::exp(-std::max(rb.drag, 0.0f)),
                        1.0f - std::exp(-std::max(rb.angularDrag, 0.0f)));
        in.builtDrag = rb.drag;
        in.builtAngularDrag = rb.angularDrag;
    }
    if (rb.constraints != in.builtConstraints) {
        using namespace RigidbodyConstraints;
        const int k = rb.constraints;
        body.setLinearFactor(
            btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
        body.setAngularFactor(
            btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
        in.builtConstraints = k;
    }
    if (layer != in.builtLayer && !empty) {
        setFilter(body, layer);
        in.builtLayer = layer;
    }
}
