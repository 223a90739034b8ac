// MeshFilter.h — which mesh an object has; its MeshRenderer draws it and a MeshCollider may use it.
#pragma once
#include "platform/Component.h"
#include "platform/render/Mesh.h"

#include <memory>

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    // A copy (a cloned object) shares the mesh until it asks for its own.
    MeshFilter(const MeshFilter& other) : Component(other), sharedMesh(other.sharedMesh) {}

    // The mesh, possibly shared with other objects (a procedural primitive, a prop part)
    std::shared_ptr<Mesh> sharedMesh;

    // This object's own mesh: copies the shared one on first use so changes stay on this object.
    Mesh& mesh();

    FIELDS(MeshFilter)

private:
    bool ownsMesh_ = false;
};
