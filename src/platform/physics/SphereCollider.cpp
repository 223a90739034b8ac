/*
 * Builds the Bullet sphere for a collider and reports the values that its shape depends on.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

btCollisionShape* SphereCollider::createShape(Vec3 scale) {
    // A Bullet sphere cannot be stretched, so one factor serves all axes: radius 0.5 at scale (1,
    // 3, 2) gives 1.5.
    const float largest = std::max({scale.x, scale.y, scale.z});
    // A negative radius counts as positive, and the floor of 0.001 keeps a zero radius from making
    // an empty shape.
    return new btSphereShape(std::max(std::fabs(radius) * largest, 1e-3f));
}

Collider::Signature SphereCollider::shapeSignature() const {
    // A new field that changes the shape or its placement belongs in this list too.
    return {center.x, center.y, center.z, radius};
}
