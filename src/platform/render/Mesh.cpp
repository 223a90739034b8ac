/*
 * Keeps a mesh's bounds and version in step with its geometry. Construction and setData both go
 * through computeBounds, while a copy takes over the finished bounds.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

Mesh::Mesh(MeshData data, std::string name) : name(std::move(name)), data_(std::move(data)) {
    computeBounds();
}

// Id, version and lifetime token are left out of the list, so their default initialisers give the
// copy fresh ones.
Mesh::Mesh(const Mesh& other)
    : name(other.name), data_(other.data_), boundsCenter_(other.boundsCenter_), boundsMin_(other.boundsMin_),
      boundsMax_(other.boundsMax_), boundsRadius_(other.boundsRadius_) {}

void Mesh::setData(MeshData data) {
    data_ = std::move(data);
    computeBounds();
    ++version_;
}

uint64_t Mesh::nextId() {
    static std::atomic<uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

void Mesh::computeBounds() {
    if (data_.positions.empty()) {
        boundsCenter_ = boundsMin_ = boundsMax_ = Vec3(0.0f);
        boundsRadius_ = 0.0f;
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the geometry lies away from
    // it.
    boundsMin_ = boundsMax_ = data_.positions[0];
    for (const Vec3& p : data_.positions) {
        boundsMin_ = glm::min(boundsMin_, p);
        boundsMax_ = glm::max(boundsMax_, p);
    }
    boundsCenter_ = (boundsMin_ + boundsMax_) * 0.5f;
    float radius2 = 0.0f;
    for (const Vec3& p : data_.positions) {
        const Vec3 d = p - boundsCenter_;
        radius2 = std::max(radius2, glm::dot(d, d));
    }
    boundsRadius_ = std::sqrt(radius2);
}
