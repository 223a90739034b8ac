#include "platform/physics/BoxCollider.h"

#include "platform/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstring>

btCollisionShape* BoxCollider::createShape(Vec3 scale) {
    const Vec3 half = glm::max(glm::abs(size) * scale * 0.5f, Vec3(1e-3f));
    auto* box = new btBoxShape(toBt(half));
    // Bullet keeps its margin inside the box; thin boxes (a price tag, a floor tile) need a
    // smaller one than the default 4 cm.
    box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

Collider::Signature BoxCollider::shapeSignature() const {
    return {center.x, center.y, center.z, size.x, size.y, size.z};
}

bool BoxCollider::builtFrom(const Signature& built) const {
    return std::memcmp(&center, &built[0], sizeof center) == 0 &&
           std::memcmp(&size, &built[3], sizeof size) == 0;
}
