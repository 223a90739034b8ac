// PhysicsQueries.cpp — rays, capsule sweeps and overlap tests against the world's colliders.
//
// Sections: the query filter; Queries (hits, then rays, sweeps and overlaps, each after its
// Bullet callback).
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

// Rays longer than this are cut: Bullet's broadphase loses precision on huge segments.
constexpr float kMaxQueryDistance = 100000.0f;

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
