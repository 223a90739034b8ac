// PhysicsInternals.h — what the files of Physics share behind its header: the Bullet world it
// owns, the marks the step leaves on Bullet objects, and small helpers of poses. Only Physics's own
// source files include it.
#pragma once

#include "platform/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace physics_internal {

// User index of a body's Bullet object: kSettled when it slept through the whole last step.
constexpr int kSettled = 1;
constexpr int kNotSettled = 0;

inline bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline Vec3 absScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

inline Rigidbody* nearestLiveBody(Collider& collider) {
    for (Transform* t = &collider.transform(); t; t = t->parent())
        for (Rigidbody* body : t->gameObject().getComponents<Rigidbody>())
            if (body->isActiveAndEnabled() && body->bulletBody() != nullptr) return body;
    return nullptr;
}

// Pose of a collider's shape relative to its body, world units (the compound has no scale).
inline btTransform poseInBody(const Collider& collider, Vec3 center, const Rigidbody& body) {
    const Transform& bt = body.transform();
    const Transform& ct = collider.transform();
    const Quat inverse = glm::inverse(bt.rotation());
    const Vec3 position = inverse * (ct.transformPoint(center) - bt.position());
    return toBt(position, glm::normalize(inverse * ct.rotation()));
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

} // namespace physics_internal

struct Physics::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    physics_internal::DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    physics_internal::LayerFilter filter;
    // A body without colliders still falls; it carries this shape and collides with nothing.
    btSphereShape placeholder{0.05f};
};
