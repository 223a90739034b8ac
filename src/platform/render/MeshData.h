// MeshData.h — triangle geometry on the CPU, shared by rendering (MeshFilter) and physics
// (MeshCollider, ray texture coordinates). Counter-clockwise triangles seen from outside in the
// left-handed space of the game are front faces.
#pragma once
#include "platform/Math.h"

#include <cstdint>
#include <vector>

struct MeshData {
    std::vector<Vec3> positions;   // object space, world units
    std::vector<Vec3> normals;     // unit length, one per position (may be empty)
    std::vector<Vec2> uvs;         // texture coordinates, one per position (may be empty)
    std::vector<uint32_t> indices; // three per triangle

    size_t triangleCount() const { return indices.size() / 3; }
};
