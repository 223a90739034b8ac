// BoxCollider.h — a box-shaped collider, the usual shape of boxes, shelves, walls and floors.
#pragma once
#include "platform/physics/Collider.h"

class BoxCollider final : public Collider {
public:
    Vec3 center{0.0f}; // centre of the box in the object's space, world units before scale
    Vec3 size{1.0f};   // edge lengths in the object's space, world units before scale

    FIELDS(BoxCollider, isTrigger, center, size)

protected:
    btCollisionShape* createShape(Vec3 scale) override;
    Vec3 shapeCenter() const override { return center; }
    Signature shapeSignature() const override;
    bool builtFrom(const Signature& built) const override;
};
