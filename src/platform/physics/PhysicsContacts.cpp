// PhysicsContacts.cpp — which colliders touch after a step (solver contacts and trigger overlaps)
// and the delivery of their enter, stay and exit messages.
//
// Sections: Collisions; Triggers; Delivering contacts.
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

} // namespace

// ---- Collisions ----------------------------------------------------------------------------------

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

// ---- Triggers ------------------------------------------------------------------------------------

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
