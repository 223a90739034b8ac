// MeshCollider.h — static triangle geometry (floors, counters, walls of any shape). It keeps the
// triangles' texture coordinates so a ray hit reports where on the texture it landed.
#pragma once
#include "platform/physics/Collider.h"
#include "platform/render/MeshData.h"

#include <memory>

class btTriangleIndexVertexArray;

class MeshCollider final : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider& other);

    // Copies the mesh's positions, texture coordinates and triangles. A mesh whose indices point
    // past its positions, or whose index count is not a multiple of three, is refused with a
    // logged error and leaves the collider empty.
    bool setMesh(const MeshData& mesh);
    const MeshData& mesh() const { return mesh_; }

    // Texture coordinate of a point on triangle `triangle` given in the object's space; (0, 0)
    // when the mesh has no texture coordinates or the triangle does not exist.
    Vec2 textureCoordAt(int triangle, Vec3 localPoint) const;

    FIELDS(MeshCollider, isTrigger)

protected:
    btCollisionShape* createShape(Vec3 scale) override;
    Signature shapeSignature() const override;
    bool isMesh() const override { return true; }
    void destroyShapeData() override;

private:
    MeshData mesh_;
    std::vector<int> bulletIndices_;                  // Bullet reads 32-bit signed indices
    uint32_t meshVersion_ = 0;                        // bumped by setMesh so the physics rebuilds the shape
    btTriangleIndexVertexArray* triangles_ = nullptr; // owned while a shape exists
};
