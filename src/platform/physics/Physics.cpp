#include "platform/physics/Physics.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Rays longer than this are cut: Bullet's broadphase loses precision on huge segments.
constexpr float kMaxQueryDistance = 100000.0f;

// User index of a body's Bullet object: kSettled when it slept through the whole last step.
constexpr int kSettled = 1;
constexpr int kNotSettled = 0;

// Neither side of a contact moved or woke during the last step: its manifold is as it was.
bool settled(const btCollisionObject* object) {
    return object->isStaticObject() || object->getUserIndex() == kSettled;
}

uint64_t keyOf(const Object& object) {
    const ObjectHandle h = object.handle();
    return (uint64_t(h.index) << 32) | h.generation;
}

Collider* colliderFromKey(uint64_t key) {
    return dynamic_cast<Collider*>(Object::resolve(ObjectHandle{uint32_t(key >> 32), uint32_t(key)}));
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vec3 absScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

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

// Pairs for the solver: layers by the collision matrix, never two bodies that cannot move, never a
// trigger (triggers find their overlaps with contact tests, which also work while bodies sleep).
struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        if (oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject()) return false;
        return oa->hasContactResponse() && ob->hasContactResponse();
    }
};

// Bullet predicts the next pose of every dynamic body at each step, asleep or not. A body that
// slept through the whole last step (and is still asleep) has zero velocities and the pose it had
// then, so the prediction would write exactly what it wrote before: it is left out.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject()) continue;
            // A NaN damping would turn even a zero velocity into NaN: such a body takes the usual way.
            const bool dampingKeepsZero =
                body->getLinearDamping() >= 0.0f && body->getAngularDamping() >= 0.0f;
            if (!body->isActive() && body->getUserIndex() == kSettled && dampingKeepsZero) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

} // namespace

struct Physics::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerFilter filter;
    // A body without colliders still falls; it carries this shape and collides with nothing.
    btSphereShape placeholder{0.05f};
};

// ---- Queries: Bullet callbacks ----------------------------------------------------------------

namespace {

struct QueryFilter {
    uint32_t mask = 0;
    bool hitTriggers = false;
    const Transform* ignore = nullptr;
};

// Common filter of rays and sweeps: the object's layers against the mask, triggers when asked, and
// never the ignored tree.
bool accepts(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* link = static_cast<const Physics::Link*>(object->getUserPointer());
    if (!link || !(link->layerBits & filter.mask)) return false;
    if (!filter.hitTriggers && !object->hasContactResponse()) return false;
    if (filter.ignore) {
        const Component* owner = link->collider ? static_cast<const Component*>(link->collider)
                                                : static_cast<const Component*>(link->body);
        if (owner && owner->transform().isChildOf(*filter.ignore)) return false;
    }
    return true;
}

} // namespace

// ---- Construction -----------------------------------------------------------------------------

Physics::Physics(World& world) : world_(world), bullet_(std::make_unique<Bullet>()) {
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
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        layerMasks_[size_t(layerA)] &= ~bitB;
        layerMasks_[size_t(layerB)] &= ~bitA;
    } else {
        layerMasks_[size_t(layerA)] |= bitB;
        layerMasks_[size_t(layerB)] |= bitA;
    }
    filtersDirty_ = true;
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
    return !(layerMasks_[size_t(layerA)] & (1u << layerB));
}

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
    if (collider.internals_.registryIndex >= 0) return;
    collider.internals_.registryIndex = int(colliders_.size());
    colliders_.push_back(&collider);
    structureDirty_ = true;
}

void Physics::remove(Collider& collider) {
    auto& in = collider.internals_;
    if (in.registryIndex < 0) return;
    pairsInvalid_ = true;
    if (Rigidbody* body = in.attached; body && in.childIndex >= 0) {
        // Bullet's compound swaps its last child into the hole; the list mirrors that.
        auto& list = body->internals_.colliders;
        const int index = in.childIndex;
        if (body->internals_.compound && index < body->internals_.compound->getNumChildShapes())
            body->internals_.compound->removeChildShapeByIndex(index);
        if (body->internals_.body && body->internals_.body->getCollisionShape() == in.shape)
            body->internals_.body->setCollisionShape(&bullet_->placeholder); // until the rebuild
        body->internals_.shapeDirty = true;
        if (size_t(index) < list.size()) {
            list[size_t(index)] = list.back();
            list[size_t(index)]->internals_.childIndex = index;
            list.pop_back();
        }
        if (body->internals_.body && body->internals_.inWorld)
            bullet_->world.getPairCache()->cleanProxyFromPairs(body->internals_.body->getBroadphaseHandle(),
                                                               &bullet_->dispatcher);
    }
    destroyStandalone(collider);
    destroyShape(collider);
    in.attached = nullptr;
    in.childIndex = -1;
    in.moved = false;

    const size_t slot = size_t(in.registryIndex);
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

Rigidbody* nearestLiveBody(Collider& collider) {
    for (Transform* t = &collider.transform(); t; t = t->parent())
        for (Rigidbody* body : t->gameObject().getComponents<Rigidbody>())
            if (body->isActiveAndEnabled() && body->bulletBody() != nullptr) return body;
    return nullptr;
}

// Pose of a collider's shape relative to its body, world units (the compound has no scale).
btTransform poseInBody(const Collider& collider, Vec3 center, const Rigidbody& body) {
    const Transform& bt = body.transform();
    const Transform& ct = collider.transform();
    const Quat inverse = glm::inverse(bt.rotation());
    const Vec3 position = inverse * (ct.transformPoint(center) - bt.position());
    return toBt(position, glm::normalize(inverse * ct.rotation()));
}

void makeKinematic(btRigidBody& body) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    // Bullet keeps static-flagged bodies out of its moving list, where kinematic velocities are
    // computed, so only the kinematic flag stays.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
}

} // namespace

void Physics::rebuildStructure() {
    structureDirty_ = false;
    pairsInvalid_ = true;
    // Bodies first: every registered body gets its Bullet object so colliders can find it.
    for (Rigidbody* body : bodies_) {
        auto& in = body->internals_;
        if (in.body) continue;
        in.compound = new btCompoundShape(true, 1);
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
        outdated[i] = shapeOutdated(c);
        const bool joins = owner && !c.isTrigger && !c.isMesh();
        if (joins) lists[size_t(owner->internals_.registryIndex)].push_back(&c);
        if (outdated[i] && c.internals_.attached && c.internals_.childIndex >= 0)
            changed[size_t(c.internals_.attached->internals_.registryIndex)] = true;
        if (c.internals_.attached != owner && c.internals_.attached && c.internals_.childIndex >= 0)
            changed[size_t(c.internals_.attached->internals_.registryIndex)] = true;
        c.internals_.attached = owner;
    }
    for (size_t b = 0; b < bodies_.size(); ++b) {
        auto& in = bodies_[b]->internals_;
        if (lists[b] != in.colliders) changed[b] = true;
        if (!in.inWorld || in.shapeDirty) changed[b] = true;
        in.shapeDirty = false;
        if (!changed[b]) continue;
        in.body->setCollisionShape(&bullet_->placeholder); // its own shape may be rebuilt below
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
    if (empty) in.compound->addChildShape(btTransform::getIdentity(), &bullet_->placeholder);
    in.compound->recalculateLocalAabb();
    // The usual body, one shape centred on its own object, collides as that shape alone: Bullet's
    // compound algorithms cost several times more per contact.
    const Collider* only = in.colliders.size() == 1 ? in.colliders.front() : nullptr;
    const bool leaf = only && &only->gameObject() == &rb.gameObject() && only->shapeCenter() == Vec3(0.0f);
    in.body->setCollisionShape(leaf ? only->internals_.shape : in.compound);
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
        if (!rb.isKinematic) {
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
        }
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

Collider* Physics::colliderOf(const btCollisionObject* object, int childIndex) const {
    const auto* link = object ? static_cast<const Link*>(object->getUserPointer()) : nullptr;
    if (!link) return nullptr;
    if (link->collider) return link->collider;
    if (!link->body) return nullptr;
    const auto& list = link->body->internals_.colliders;
    if (list.empty()) return nullptr;
    return childIndex >= 0 && size_t(childIndex) < list.size() ? list[size_t(childIndex)] : list.front();
}

void Physics::gatherCollisions() {
    // Nothing that moves or collides was awake: every pair touches as it did, the list stands.
    if (!pairsInvalid_ && bodiesSettled_ && pushingStandalone_ == 0) return;
    collisionPairsNow_.clear();
    // Pairs that slept through the step touch as they did: carried over, their manifolds skipped.
    const bool carry = !pairsInvalid_;
    pairsInvalid_ = false;
    if (carry)
        for (const TouchingPair& p : collisionPairs_)
            if (settled(p.object0) && settled(p.object1)) collisionPairsNow_.push_back(p);
    const size_t carried = collisionPairsNow_.size();
    const size_t firstEvent = collisionEnters_.size();
    const int manifolds = bullet_->dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = bullet_->dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (carry && settled(o0) && settled(o1)) continue;
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
        if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) continue;
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* c0 = colliderOf(o0, first.m_index0);
        Collider* c1 = colliderOf(o1, first.m_index1);
        if (!c0 || !c1) continue;
        const uint64_t k0 = keyOf(*c0), k1 = keyOf(*c1);
        const bool swapped = k1 < k0;
        const PairKey pair = swapped ? PairKey{k1, k0} : PairKey{k0, k1};
        collisionPairsNow_.push_back({pair, o0, o1});
        if (std::binary_search(collisionPairs_.begin(), collisionPairs_.end(), TouchingPair{pair})) continue;
        bool already = false;
        for (size_t e = firstEvent; e < collisionEnters_.size() && !already; ++e)
            already = collisionEnters_[e].pair == pair;
        if (already) continue;

        Collider* a = swapped ? c1 : c0;
        Collider* b = swapped ? c0 : c1;
        PendingCollision event;
        event.pair = pair;
        const auto pre = [](const Collider& c) {
            const Rigidbody* rb = c.attachedRigidbody();
            if (!rb || !rb->bulletBody()) return Vec3(0.0f);
            return rb->isKinematic ? toVec(rb->bulletBody()->getLinearVelocity())
                                   : rb->internals_.preStepVelocity;
        };
        event.relativeVelocity = pre(*b) - pre(*a);
        event.firstContact = int(contacts_.size());
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            // Bullet's normal lies on body 1 and points towards body 0.
            const Vec3 normalTowards0 = toVec(point.m_normalWorldOnB);
            PendingContact contact;
            contact.point = (toVec(point.getPositionWorldOnA()) + toVec(point.getPositionWorldOnB())) * 0.5f;
            contact.normalTowardsA = swapped ? -normalTowards0 : normalTowards0;
            contact.separation = point.getDistance();
            contacts_.push_back(contact);
        }
        event.contactCount = m->getNumContacts();
        collisionEnters_.push_back(event);
    }
    if (collisionPairsNow_.size() == carried) { // a subset of the last list: still sorted, no repeats
        collisionPairs_.swap(collisionPairsNow_);
        return;
    }
    std::sort(collisionPairsNow_.begin(), collisionPairsNow_.end());
    collisionPairsNow_.erase(
        std::unique(collisionPairsNow_.begin(), collisionPairsNow_.end(),
                    [](const TouchingPair& a, const TouchingPair& b) { return a.key == b.key; }),
        collisionPairsNow_.end());
    collisionPairs_.swap(collisionPairsNow_);
}

namespace {

struct TriggerTest final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    const Rigidbody* selfBody = nullptr;
    std::vector<std::pair<const btCollisionObject*, int>>* found = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false; // the layer matrix
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self) return false;
        const auto* link = static_cast<const Physics::Link*>(object->getUserPointer());
        if (!link) return false;
        // Overlaps count when something on either side moves as a body, and never with the
        // trigger's own body.
        if (!selfBody && !link->body) return false;
        return !(link->body && link->body == selfBody);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0;
        if (w0->getCollisionObject() == self)
            found->emplace_back(w1->getCollisionObject(), index1);
        else
            found->emplace_back(w0->getCollisionObject(), index0);
        return 0;
    }
};

} // namespace

// The broadphase walk of one trigger's contact test, as Bullet's own contactTest makes it, except
// that an object only game code moves (static or kinematic), beside a trigger that never moves,
// keeps the overlaps it had at the last step while neither Bullet nor the body counted an edit of
// it since: the same shapes at the same poses touch the same way. `memo` is what the last step
// found (null when it cannot be trusted); `next` takes what this one finds.
struct Physics::TriggerWalk final : btBroadphaseAabbCallback {
    using Memo = TriggerMemo;
    btCollisionWorld& world;
    btCollisionObject* self;
    TriggerTest& test;
    const Memo* memo;
    Memo& next;
    size_t cursor = 0; // where the search of the memo goes on: the walk mostly keeps its order

    TriggerWalk(btCollisionWorld& w, btCollisionObject* s, TriggerTest& t, const Memo* m, Memo& n)
        : world(w), self(s), test(t), memo(m), next(n) {}

    const Memo::Candidate* remembered(const btCollisionObject* object) {
        const size_t count = memo->candidates.size();
        for (size_t n = 0; n < count; ++n, ++cursor) {
            if (cursor >= count) cursor = 0;
            if (memo->candidates[cursor].object == object) return &memo->candidates[cursor++];
        }
        return nullptr;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object == self || !test.needsCollision(object->getBroadphaseHandle())) return true;
        const auto* link = static_cast<const Physics::Link*>(object->getUserPointer());
        const uint32_t bodyShapes = childMovesOf(link->body);
        Memo::Candidate candidate{
            object,     object->getCollisionShape(), object->getUpdateRevisionInternal(),
            bodyShapes, uint32_t(next.found.size()), 0};
        // A body Bullet moves itself (a dynamic one) is always tested again: its steps change its
        // pose without an edit Bullet counts.
        const bool movedByBullet = !object->isStaticOrKinematicObject();
        const Memo::Candidate* before = memo && !movedByBullet ? remembered(object) : nullptr;
        if (before && before->shape == candidate.shape && before->revision == candidate.revision &&
            before->bodyShapes == bodyShapes) {
            next.found.insert(next.found.end(), memo->found.begin() + before->first,
                              memo->found.begin() + before->first + before->count);
        } else {
            test.found = &next.found;
            world.contactPairTest(self, object, test);
        }
        candidate.count = uint32_t(next.found.size()) - candidate.first;
        next.candidates.push_back(candidate);
        return true;
    }
};

uint32_t Physics::childMovesOf(const Rigidbody* body) {
    return body ? body->internals_.childMoves : 0;
}

void Physics::gatherTriggers(bool objectsWentAway) {
    triggerPairsNow_.clear();
    if (objectsWentAway) triggerMemosValid_ = false; // remembered objects may be gone
    for (size_t slot = 0; slot < triggers_.size(); ++slot) {
        Collider* c = triggers_[slot];
        auto& in = c->internals_;
        if (!c->isTrigger || !in.object) continue;
        TriggerTest test;
        test.self = in.object;
        test.selfBody = in.attached;
        test.m_collisionFilterGroup = int(Layers::mask(c->gameObject().layer()));
        test.m_collisionFilterMask = int(filterMaskOf(c->gameObject().layer()));
        // Only a trigger that never moves remembers: its own pose and shape are then those of the
        // last step whenever Bullet counts no edit of its object.
        TriggerMemo& memo = triggerMemos_[slot];
        const bool still = in.object->isStaticObject() && !in.attached;
        const bool trusted = still && triggerMemosValid_ && memo.valid &&
                             memo.revision == in.object->getUpdateRevisionInternal();
        TriggerMemo& next = triggerMemoNext_;
        next.candidates.clear();
        next.found.clear();
        TriggerWalk walk(bullet_->world, in.object, test, trusted ? &memo : nullptr, next);
        btVector3 low, high;
        in.object->getCollisionShape()->getAabb(in.object->getWorldTransform(), low, high);
        bullet_->world.getBroadphase()->aabbTest(low, high, walk);
        next.valid = still;
        next.revision = in.object->getUpdateRevisionInternal();
        std::swap(memo, next);

        const uint64_t self = keyOf(*c);
        for (const auto& [object, index] : memo.found) {
            Collider* other = colliderOf(object, index);
            if (!other || other == c) continue;
            const uint64_t k = keyOf(*other);
            triggerPairsNow_.push_back(k < self ? PairKey{k, self} : PairKey{self, k});
        }
    }
    triggerMemosValid_ = true;
    std::sort(triggerPairsNow_.begin(), triggerPairsNow_.end());
    triggerPairsNow_.erase(std::unique(triggerPairsNow_.begin(), triggerPairsNow_.end()),
                           triggerPairsNow_.end());
    std::set_difference(triggerPairsNow_.begin(), triggerPairsNow_.end(), triggerPairs_.begin(),
                        triggerPairs_.end(), std::back_inserter(triggerEnters_));
    std::set_difference(triggerPairs_.begin(), triggerPairs_.end(), triggerPairsNow_.begin(),
                        triggerPairsNow_.end(), std::back_inserter(triggerExits_));
    triggerPairs_.swap(triggerPairsNow_);
}

// ---- Delivering contacts ----------------------------------------------------------------------

namespace {

enum EventKind { kTriggerEnter, kTriggerExit, kCollisionEnter };

// The objects that hear about a collider's contacts: its own, and its body's when that is another.
// Every component of the collider's object and, when it is another, of its body's object. Held by
// handle and index: a callback may add components or destroy either object on the spot.
template <class F> void forReceivers(Collider& collider, F&& f) {
    const Ref<GameObject> own = &collider.gameObject();
    Rigidbody* rb = collider.attachedRigidbody();
    const Ref<GameObject> body =
        rb && &rb->gameObject() != own.get() ? Ref<GameObject>(&rb->gameObject()) : nullptr;
    for (const Ref<GameObject>* target : {&own, &body})
        for (size_t i = 0; target->get() && i < (*target)->components().size(); ++i)
            f(*(*target)->components()[i]);
}

} // namespace

void Physics::deliver(const PairKey& pair, int kind, const PendingCollision* event) {
    for (int side = 0; side < 2; ++side) {
        Collider* self = colliderFromKey(side == 0 ? pair.a : pair.b);
        Collider* other = colliderFromKey(side == 0 ? pair.b : pair.a);
        if (!self || !other) return;
        if (kind == kTriggerEnter || kind == kTriggerExit) {
            const Ref<Collider> otherRef = other;
            forReceivers(*self, [&](Component& c) {
                Collider* o = otherRef.get();
                if (!o) return;
                if (kind == kTriggerEnter)
                    c.sendTriggerEnter(*o);
                else
                    c.sendTriggerExit(*o);
            });
            continue;
        }
        Collision collision;
        collision.collider = other;
        collision.gameObject = &other->gameObject();
        collision.rigidbody = other->attachedRigidbody();
        collision.thisCollider = self;
        collision.relativeVelocity = side == 0 ? event->relativeVelocity : -event->relativeVelocity;
        collision.contacts.reserve(size_t(event->contactCount));
        for (int i = 0; i < event->contactCount; ++i) {
            const PendingContact& p = contacts_[size_t(event->firstContact + i)];
            collision.contacts.push_back(
                {p.point, side == 0 ? p.normalTowardsA : -p.normalTowardsA, p.separation});
        }
        forReceivers(*self, [&](Component& c) { c.sendCollisionEnter(collision); });
    }
}

void Physics::onContacts() {
    // Callbacks may move, enable or disable colliders, but only a step adds events, so these
    // lists stay put while they are read.
    for (const PendingCollision& event : collisionEnters_)
        deliver(event.pair, kCollisionEnter, &event);
    for (const PairKey& pair : triggerEnters_)
        deliver(pair, kTriggerEnter, nullptr);
    for (const PairKey& pair : triggerExits_)
        deliver(pair, kTriggerExit, nullptr);
    collisionEnters_.clear();
    contacts_.clear();
    triggerEnters_.clear();
    triggerExits_.clear();
}

// ---- Queries ----------------------------------------------------------------------------------

bool Physics::fillHit(RaycastHit& hit, const btCollisionObject* object, int part, int triangle, Vec3 point,
                      Vec3 normal, float distance) const {
    Collider* collider = colliderOf(object, part);
    if (!collider) return false;
    hit.collider = collider;
    hit.gameObject = &collider->gameObject();
    hit.rigidbody = collider->attachedRigidbody();
    hit.point = point;
    const float length = glm::length(normal);
    hit.normal = length > 1e-12f ? normal / length : Vec3(0.0f, 1.0f, 0.0f);
    hit.distance = distance;
    hit.textureCoord = Vec2(0.0f);
    hit.triangleIndex = -1;
    if (auto* mesh = dynamic_cast<MeshCollider*>(collider); mesh && triangle >= 0) {
        hit.triangleIndex = triangle;
        hit.textureCoord = mesh->textureCoordAt(triangle, collider->transform().inverseTransformPoint(point));
    }
    return true;
}

namespace {

// One ray hit before it is turned into a RaycastHit.
struct RawHit {
    const btCollisionObject* object = nullptr;
    int child = -1;    // compound child, for bodies
    int triangle = -1; // mesh triangle, for mesh colliders
    float fraction = 1.0f;
    btVector3 normal{0, 1, 0};
};

RawHit rawFrom(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    RawHit hit;
    hit.object = r.m_collisionObject;
    hit.fraction = r.m_hitFraction;
    hit.normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (r.m_localShapeInfo) {
        // A compound reports its child as the "triangle"; a mesh its triangle.
        if (r.m_localShapeInfo->m_shapePart < 0)
            hit.child = r.m_localShapeInfo->m_triangleIndex;
        else
            hit.triangle = r.m_localShapeInfo->m_triangleIndex;
    }
    return hit;
}

} // namespace

namespace {

struct PhysicsRay final : btCollisionWorld::RayResultCallback {
    const Physics* physics = nullptr;
    QueryFilter filter;
    std::vector<RawHit>* all = nullptr; // every hit when set, else only the closest
    RawHit closest;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
};

} // namespace

btScalar PhysicsRay::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
    RawHit hit = rawFrom(r, normalInWorldSpace);
    // Bodies are tested by the union of their colliders' layers; each child answers for its own.
    const Collider* c = physics->colliderOf(hit.object, hit.child);
    if (!c || !(Layers::mask(c->gameObject().layer()) & filter.mask)) return m_closestHitFraction;
    if (all) {
        all->push_back(hit);
        return m_closestHitFraction;
    }
    if (hit.fraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = hit.fraction;
    m_collisionObject = hit.object;
    closest = hit;
    return hit.fraction;
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                           bool hitTriggers) {
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0.0f))
        return std::nullopt;
    const float length = glm::length(direction);
    if (!(length > 1e-8f)) return std::nullopt;
    const Vec3 dir = direction / length;
    const float distance = std::min(maxDistance, kMaxQueryDistance);
    syncPoses();
    const btVector3 from = toBt(origin), to = toBt(origin + dir * distance);
    PhysicsRay ray;
    ray.physics = this;
    ray.filter = {layerMask, hitTriggers, nullptr};
    bullet_->world.rayTest(from, to, ray);
    if (!ray.closest.object) return std::nullopt;
    RaycastHit hit;
    const float at = ray.closest.fraction * distance;
    if (!fillHit(hit, ray.closest.object, ray.closest.child, ray.closest.triangle, origin + dir * at,
                 toVec(ray.closest.normal), at))
        return std::nullopt;
    return hit;
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                           bool hitTriggers) {
    return raycast(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
}

int Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                        std::vector<RaycastHit>& out, bool hitTriggers) {
    out.clear();
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0.0f)) return 0;
    const float length = glm::length(direction);
    if (!(length > 1e-8f)) return 0;
    const Vec3 dir = direction / length;
    const float distance = std::min(maxDistance, kMaxQueryDistance);
    syncPoses();
    std::vector<RawHit> raw;
    PhysicsRay ray;
    ray.physics = this;
    ray.filter = {layerMask, hitTriggers, nullptr};
    ray.all = &raw;
    bullet_->world.rayTest(toBt(origin), toBt(origin + dir * distance), ray);
    std::sort(raw.begin(), raw.end(),
              [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    for (const RawHit& r : raw) {
        RaycastHit hit;
        const float at = r.fraction * distance;
        if (fillHit(hit, r.object, r.child, r.triangle, origin + dir * at, toVec(r.normal), at))
            out.push_back(hit);
    }
    return int(out.size());
}

namespace {

struct PhysicsSweep final : btCollisionWorld::ConvexResultCallback {
    const Physics* physics = nullptr;
    QueryFilter filter;
    btVector3 direction{0, 0, 1};
    const btCollisionObject* object = nullptr;
    int child = -1;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(direction) >= 0.0f) return m_closestHitFraction; // moving away from this surface
        const int index = r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart < 0
                              ? r.m_localShapeInfo->m_triangleIndex
                              : -1;
        const Collider* c = physics->colliderOf(r.m_hitCollisionObject, index);
        if (!c || !(Layers::mask(c->gameObject().layer()) & filter.mask)) return m_closestHitFraction;
        if (filter.ignore && c->transform().isChildOf(*filter.ignore)) return m_closestHitFraction;
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        child = index;
        normal = n;
        point = r.m_hitPointLocal; // Bullet gives the world point here
        return r.m_hitFraction;
    }
};

} // namespace

namespace {

// Every collider a probe shape overlaps by more than Bullet's contact margin, through the query filter.
struct OverlapTest final : btCollisionWorld::ContactResultCallback {
    const Physics* physics = nullptr;
    QueryFilter filter;
    bool found = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return accepts(proxy, filter); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > -kOverlapSlop) return 0;
        // The probe is object 0 or 1 depending on the pair's algorithm: the other one is a collider.
        const bool firstIsProbe = !w0->getCollisionObject()->getUserPointer();
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        const Collider* c = physics->colliderOf(other, firstIsProbe ? index1 : index0);
        if (!c || !(Layers::mask(c->gameObject().layer()) & filter.mask)) return 0;
        if (filter.ignore && c->transform().isChildOf(*filter.ignore)) return 0;
        found = true;
        return 0;
    }
    static constexpr float kOverlapSlop = 0.005f;
};

} // namespace

bool Physics::checkCapsule(Vec3 point1, Vec3 point2, float radius, uint32_t layerMask,
                           const Transform* ignore) {
    if (!finite(point1) || !finite(point2) || !std::isfinite(radius) || !(radius > 0.0f)) return false;
    syncPoses();
    const Vec3 axis = point2 - point1;
    const float axisLength = glm::length(axis);
    Quat orientation = math::identity();
    if (axisLength > 1e-6f) orientation = glm::rotation(Vec3(0, 1, 0), axis / axisLength);
    btCapsuleShape shape(radius, axisLength);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(toBt((point1 + point2) * 0.5f, orientation));
    OverlapTest test;
    test.physics = this;
    test.filter = {layerMask, false, ignore};
    bullet_->world.contactTest(&probe, test);
    return test.found;
}

std::optional<RaycastHit> Physics::capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                               float maxDistance, uint32_t layerMask,
                                               const Transform* ignore) {
    if (!finite(point1) || !finite(point2) || !finite(direction) || !std::isfinite(radius) ||
        !(radius > 0.0f) || std::isnan(maxDistance) || !(maxDistance > 0.0f))
        return std::nullopt;
    const float length = glm::length(direction);
    if (!(length > 1e-8f)) return std::nullopt;
    const Vec3 dir = direction / length;
    const float distance = std::min(maxDistance, kMaxQueryDistance);
    syncPoses();

    const Vec3 axis = point2 - point1;
    const float axisLength = glm::length(axis);
    Quat orientation = math::identity();
    if (axisLength > 1e-6f) orientation = glm::rotation(Vec3(0, 1, 0), axis / axisLength);
    btCapsuleShape shape(radius, axisLength);
    const Vec3 center = (point1 + point2) * 0.5f;
    const btTransform from = toBt(center, orientation);
    const btTransform to = toBt(center + dir * distance, orientation);

    PhysicsSweep sweep;
    sweep.physics = this;
    sweep.filter = {layerMask, false, ignore};
    sweep.direction = toBt(dir);
    bullet_->world.convexSweepTest(&shape, from, to, sweep);
    if (!sweep.object) return std::nullopt;
    RaycastHit hit;
    if (!fillHit(hit, sweep.object, sweep.child, -1, toVec(sweep.point), toVec(sweep.normal),
                 sweep.m_closestHitFraction * distance))
        return std::nullopt;
    return hit;
}
