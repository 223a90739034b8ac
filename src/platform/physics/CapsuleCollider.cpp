/*
 * Turns the capsule's settings and world scale into a Bullet shape, and lists the values whose
 * change triggers a rebuild.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

btCollisionShape* CapsuleCollider::createShape(Vec3 scale) {
    const int axis = std::clamp(direction, 0, 2);
    const float along = scale[axis];
    // A capsule stays round, so the larger cross-axis scale wins: radius 0.5, height 2 along Y at
    // scale (1, 1, 3) gives r = 1.5, straight 0.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::max(std::fabs(radius) * across, 1e-3f);
    // Bullet measures the straight part between the caps.
    const float straight = std::max(std::fabs(height) * along - 2.0f * r, 0.0f);
    switch (axis) {
    case 0:
        return new btCapsuleShapeX(r, straight);
    case 2:
        return new btCapsuleShapeZ(r, straight);
    default:
        return new btCapsuleShape(r, straight);
    }
}

Collider::Signature CapsuleCollider::shapeSignature() const {
    return {center.x, center.y, center.z, radius, height, float(direction)};
}
