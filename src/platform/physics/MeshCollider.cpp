/*
 * Stores a copy of a triangle mesh, hands it to Bullet as a collision shape and finds the texture
 * coordinate under a point of a triangle. setMesh checks and stores the arrays and raises a
 * version number, which shapeSignature reports so that a shape built from older data can be told
 * apart. createShape builds a shape that reads the stored arrays in place, so they must not change
 * while a shape exists, and the shape has to go before destroyShapeData frees the array object it
 * reads.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

// triangles_ keeps its null default: the copy builds its own Bullet data, so two colliders never
// delete the same array object.
MeshCollider::MeshCollider(const MeshCollider& other)
    : Collider(other), mesh_(other.mesh_), bulletIndices_(other.bulletIndices_),
      meshVersion_(other.meshVersion_) {}

bool MeshCollider::setMesh(const MeshData& mesh) {
    bool valid = mesh.indices.size() % 3 == 0 && mesh.positions.size() < size_t(INT32_MAX);
    for (uint32_t index : mesh.indices)
        valid = valid && index < mesh.positions.size();
    for (const Vec3& p : mesh.positions)
        valid = valid && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    ++meshVersion_;
    rebuildShape(); // Bullet reads the arrays in place: let go of them before they change
    if (!valid) {
        Log::error("MeshCollider: the mesh has indices past its vertices, a partial triangle or a non-finite "
                   "vertex; ignored");
        mesh_ = MeshData{};
        bulletIndices_.clear();
        return false;
    }
    mesh_.positions = mesh.positions;
    // Coordinates are kept only when there is one per position. Otherwise the list stays empty and
    // textureCoordAt returns (0, 0) instead of indexing past its end.
    mesh_.uvs = mesh.uvs.size() == mesh.positions.size() ? mesh.uvs : std::vector<Vec2>{};
    mesh_.normals.clear();
    mesh_.indices = mesh.indices;
    bulletIndices_.assign(mesh.indices.begin(), mesh.indices.end());
    return true;
}

Vec2 MeshCollider::textureCoordAt(int triangle, Vec3 p) const {
    if (mesh_.uvs.empty() || triangle < 0 || size_t(triangle) >= mesh_.triangleCount()) return Vec2(0.0f);
    const uint32_t i0 = mesh_.indices[size_t(triangle) * 3], i1 = mesh_.indices[size_t(triangle) * 3 + 1],
                   i2 = mesh_.indices[size_t(triangle) * 3 + 2];
    const Vec3 a = mesh_.positions[i0], b = mesh_.positions[i1], c = mesh_.positions[i2];
    // Barycentric coordinates of the point projected onto the triangle's plane.
    const Vec3 v0 = b - a, v1 = c - a, v2 = p - a;
    const float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
    const float d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1);
    const float denom = d00 * d11 - d01 * d01;
    // A triangle with almost no area has no usable weights; its first corner answers instead of a
    // division by nearly zero.
    if (std::fabs(denom) < 1e-20f) return mesh_.uvs[i0];
    // With a = (0,0,0), b = (1,0,0), c = (0,1,0) and p = (0.25,0.5,0), denom is 1, so v = 0.25, w
    // = 0.5 and u = 0.25.
    const float v = (d11 * d20 - d01 * d21) / denom;
    const float w = (d00 * d21 - d01 * d20) / denom;
    const float u = 1.0f - v - w;
    return mesh_.uvs[i0] * u + mesh_.uvs[i1] * v + mesh_.uvs[i2] * w;
}

btCollisionShape* MeshCollider::createShape(Vec3 scale) {
    destroyShapeData();
    if (mesh_.indices.empty()) return nullptr;
    btIndexedMesh part;
    part.m_numTriangles = int(mesh_.triangleCount());
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(bulletIndices_.data());
    part.m_triangleIndexStride = 3 * int(sizeof(int));
    part.m_numVertices = int(mesh_.positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_.positions.data());
    part.m_vertexStride = int(sizeof(Vec3));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    triangles_ = new btTriangleIndexVertexArray();
    triangles_->addIndexedMesh(part, PHY_INTEGER);
    auto* shape = new btBvhTriangleMeshShape(triangles_, true);
    // The floor of 1e-6 keeps an axis scaled to zero from giving Bullet a zero scale.
    shape->setLocalScaling(toBt(glm::max(scale, Vec3(1e-6f))));
    return shape;
}

Collider::Signature MeshCollider::shapeSignature() const {
    return {float(meshVersion_)};
}

void MeshCollider::destroyShapeData() {
    delete triangles_;
    triangles_ = nullptr;
}
