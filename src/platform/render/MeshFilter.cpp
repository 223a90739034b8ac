/*
 * On request, swaps a shared mesh for a private copy, or a missing one for an empty mesh.
 */
#include "platform/render/MeshFilter.h"

Mesh& MeshFilter::mesh() {
    if (!sharedMesh) {
        sharedMesh = std::make_shared<Mesh>();
        ownsMesh_ = true;
    } else if (!ownsMesh_) {
        sharedMesh = std::make_shared<Mesh>(*sharedMesh);
        ownsMesh_ = true;
    }
    return *sharedMesh;
}
