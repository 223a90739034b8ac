// SphereCollider.h — a sphere-shaped collider; the largest axis of the object's scale sizes it.
#pragma once
#include "platform/physics/Collider.h"

class SphereCollider final : public Collider {
public:
    Vec3 center{0.0f};   // centre in the object's space, world units before scale
    float radius = 0.5f; // world units before scale

    FIELDS(SphereCollider, isTrigger, center, radius)

protected:
    btCollisionShape* createShape(Vec3 scale) override;
    Vec3 shapeCenter() const override { return center; }
    Signature shapeSignature() const override;
};
