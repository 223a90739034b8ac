/*
 * Registers a collider with Physics while it is enabled, and re-registers it to replace its shape.
 */
#include "platform/physics/Collider.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"

void Collider::onEnable() {
    world().system<Physics>().add(*this);
}

void Collider::rebuildShape() {
    Physics* physics = world().findSystem<Physics>();
    // A negative index means unregistered; adding it here could register a disabled collider.
    if (!physics || internals_.registryIndex < 0) return;
    physics->remove(*this);
    physics->add(*this);
}

void Collider::onDisable() {
    if (Physics* physics = world().findSystem<Physics>()) physics->remove(*this);
}
