#include "platform/physics/Rigidbody.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

void Rigidbody::onEnable() {
    world().system<Physics>().add(*this);
}

void Rigidbody::onDisable() {
    // Looked up with findSystem because the world may have no Physics to leave, in which case
    // there is nothing to undo.
    if (Physics* physics = world().findSystem<Physics>()) physics->remove(*this);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
        internals_.pendingForce += force;
        internals_.forcesAdded = true;
        break;
    case ForceMode::Acceleration:
        internals_.pendingForce += force * mass;
        internals_.forcesAdded = true;
        break;
    case ForceMode::Impulse:
        velocity += mass > 0.0f ? force / mass : force;
        break;
    case ForceMode::VelocityChange:
        velocity += force;
        break;
    }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic) return;
    // Impulses about the axes go through the body's inertia, which only Bullet knows.
    switch (mode) {
    case ForceMode::Force:
        internals_.pendingTorque += torque;
        internals_.forcesAdded = true;
        break;
    case ForceMode::Acceleration:
        internals_.pendingTorque += torque * mass;
        internals_.forcesAdded = true;
        break;
    case ForceMode::Impulse:
        if (internals_.body) {
            internals_.body->applyTorqueImpulse(btVector3(torque.x, torque.y, torque.z));
            const btVector3 w = internals_.body->getAngularVelocity();
            angularVelocity = internals_.writtenAngularVelocity = Vec3(w.x(), w.y(), w.z());
            internals_.body->activate(true);
        }
        break;
    case ForceMode::VelocityChange:
        angularVelocity += torque;
        break;
    }
}

void Rigidbody::wakeUp() {
    if (internals_.body) internals_.body->activate(true);
    sleeping = false;
}

void Rigidbody::movePosition(Vec3 position) {
    transform().setPosition(position);
}

void Rigidbody::moveRotation(Quat rotation) {
    transform().setRotation(rotation);
}

void Rigidbody::teleport(Vec3 position, Quat rotation) {
    transform().setPositionAndRotation(position, rotation);
    internals_.jumped = true;
}
