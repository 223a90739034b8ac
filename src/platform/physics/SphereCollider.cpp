#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

btCollisionShape* SphereCollider::createShape(Vec3 scale) {
    const float largest = std::max({scale.x, scale.y, scale.z});
    return new btSphereShape(std::max(std::fabs(radius) * largest, 1e-3f));
}

void SphereCollider::shapeSignature(std::vector<float>& out) const {
    out.insert(out.end(), {center.x, center.y, center.z, radius});
}
