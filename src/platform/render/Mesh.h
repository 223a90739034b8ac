// Mesh.h — geometry shared by every renderer that draws it: a MeshData plus the bounds and the
// version the renderer needs to keep its uploaded copy current.
#pragma once
#include "platform/render/MeshData.h"

#include <cstdint>
#include <memory>
#include <string>

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(MeshData data, std::string name = {});
    // A copy is a new mesh (its own id) with the same geometry.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const MeshData& data() const { return data_; }
    // Replaces the geometry; bounds and version follow.
    void setData(MeshData data);

    // Object-space bounding sphere (centre of the box around all positions, radius to the farthest)
    Vec3 boundsCenter() const { return boundsCenter_; }
    float boundsRadius() const { return boundsRadius_; }
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    // Expires when this mesh is destroyed, so the renderer frees its uploaded copy.
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

private:
    static uint64_t nextId();
    void computeBounds();

    MeshData data_;
    Vec3 boundsCenter_{0.0f}, boundsMin_{0.0f}, boundsMax_{0.0f};
    float boundsRadius_ = 0.0f;
    uint64_t id_ = nextId();
    uint64_t version_ = 1;
    std::shared_ptr<const char> lifetime_ = std::make_shared<const char>('\0');
};
