// Primitives.h — procedural meshes, so the game needs no model files. All are centred on the
// origin, Y up, with outward normals, texture coordinates and counter-clockwise front faces.
#pragma once
#include "platform/render/Mesh.h"
#include "platform/render/MeshData.h"

#include <memory>

enum class PrimitiveType { Box, Plane, Quad, Cylinder, Sphere, Capsule };

namespace primitives {

// Box of `size` world units; each face maps the whole texture.
MeshData box(Vec3 size = Vec3(1.0f));
// The same box with its faces split into cells along each axis (for light worked out per vertex).
MeshData box(Vec3 size, int cellsX, int cellsY, int cellsZ);
// Flat rectangle in the XZ plane facing +Y, `size` (x, z) world units, split into cells.
MeshData plane(Vec2 size = Vec2(10.0f), int cellsX = 1, int cellsZ = 1);
// Upright rectangle in the XY plane facing -Z (towards a viewer looking along +Z).
MeshData quad(Vec2 size = Vec2(1.0f));
// Upright cylinder along Y with capped ends.
MeshData cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
MeshData sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Upright capsule: `height` is the total height including both hemispherical ends.
MeshData capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);

// The default-sized mesh of each type, made once and shared by every caller. Treat it as
// read-only: give an object its own Mesh to change geometry.
std::shared_ptr<Mesh> shared(PrimitiveType type);

} // namespace primitives
