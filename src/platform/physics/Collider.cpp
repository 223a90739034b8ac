#include "platform/physics/Collider.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"

#include <cstring>

void Collider::onEnable() {
    world().system<Physics>().add(*this);
}

bool Collider::builtFrom(const Signature& built) const {
    const Signature now = shapeSignature();
    return std::memcmp(now.data(), built.data(), sizeof now) == 0;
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
