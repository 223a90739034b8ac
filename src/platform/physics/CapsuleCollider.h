// CapsuleCollider.h — a capsule (a cylinder with half-sphere ends), the shape of people.
#pragma once
#include "platform/physics/Collider.h"

class CapsuleCollider final : public Collider {
public:
    Vec3 center{0.0f};   // centre in the object's space, world units before scale
    float radius = 0.5f; // world units before scale
    float height = 2.0f; // end to end along the axis, including both caps; at least 2 * radius
    int direction = 1;   // axis of the capsule in the object's space: 0 = X, 1 = Y, 2 = Z

    FIELDS(CapsuleCollider, isTrigger, center, radius, height, direction)

protected:
    btCollisionShape* createShape(Vec3 scale) override;
    Vec3 shapeCenter() const override { return center; }
    Signature shapeSignature() const override;
};
