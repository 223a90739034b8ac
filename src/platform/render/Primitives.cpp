#include "platform/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Adds a triangle wound counter-clockwise as seen from the side its vertex normals point to, so
// every generator gets the winding right by construction; degenerate triangles (poles) are dropped.
void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
    // In the left-handed space of the game, a counter-clockwise triangle seen from outside has
    // its outward normal along cross(c - a, b - a).
    const Vec3 face = glm::cross(pc - pa, pb - pa);
    // The squared length of the cross product is tested, so triangles are dropped when twice their
    // area is below about 1e-7 square units. This applies to very small meshes as well as to
    // poles.
    if (glm::dot(face, face) < 1e-14f) return;
    // The sum of the three normals stands for the outward side. For a = (0,0,0), b = (1,0,0), c =
    // (0,0,1) the face vector is (0,1,0): with normals up the order stays a, b, c, with normals
    // down b and c are swapped.
    const Vec3 normal = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, normal) >= 0.0f)
        m.indices.insert(m.indices.end(), {a, b, c});
    else
        m.indices.insert(m.indices.end(), {a, c, b});
}

uint32_t addVertex(MeshData& m, Vec3 position, Vec3 normal, Vec2 uv) {
    m.positions.push_back(position);
    m.normals.push_back(normal);
    m.uvs.push_back(uv);
    return uint32_t(m.positions.size() - 1);
}

// Quad from four corners in order around its edge (uv 00, 10, 11, 01).
void addQuad(MeshData& m, Vec3 p00, Vec3 p10, Vec3 p11, Vec3 p01, Vec3 normal) {
    const uint32_t a = addVertex(m, p00, normal, {0, 0});
    const uint32_t b = addVertex(m, p10, normal, {1, 0});
    const uint32_t c = addVertex(m, p11, normal, {1, 1});
    const uint32_t d = addVertex(m, p01, normal, {0, 1});
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

// The two triangles of every cell of a (columns + 1) by (rows + 1) grid of vertices laid out row
// by row from `base`.
void addCellTriangles(MeshData& m, uint32_t base, int columns, int rows) {
    const uint32_t stride = uint32_t(columns + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const uint32_t i00 = base + uint32_t(r) * stride + uint32_t(c), i10 = i00 + 1;
            const uint32_t i01 = i00 + stride, i11 = i01 + 1;
            addTriangle(m, i00, i10, i11);
            addTriangle(m, i00, i11, i01);
        }
}

// A quad split into cellsU by cellsV cells, corners as addQuad's; uv runs 0..1 across the whole.
void addGrid(MeshData& m, Vec3 p00, Vec3 p10, Vec3 p01, Vec3 normal, int cellsU, int cellsV) {
    const uint32_t base = uint32_t(m.positions.size());
    for (int v = 0; v <= cellsV; ++v)
        for (int u = 0; u <= cellsU; ++u) {
            const Vec2 uv(float(u) / float(cellsU), float(v) / float(cellsV));
            addVertex(m, p00 + (p10 - p00) * uv.x + (p01 - p00) * uv.y, normal, uv);
        }
    addCellTriangles(m, base, cellsU, cellsV);
}

// Rings of a surface of revolution about Y: profile(t) gives (radius, y, normal radial, normal y).
template <class Profile> void addRevolution(MeshData& m, int segments, int rows, Profile profile) {
    const uint32_t base = uint32_t(m.positions.size());
    for (int r = 0; r <= rows; ++r) {
        const float t = float(r) / float(rows);
        const Vec4 p = profile(t);
        for (int s = 0; s <= segments; ++s) {
            const float u = float(s) / float(segments);
            const float angle = u * 2.0f * math::kPi;
            const float cx = std::cos(angle), sz = std::sin(angle);
            addVertex(m, {p.x * cx, p.y, p.x * sz}, glm::normalize(Vec3(p.z * cx, p.w, p.z * sz)), {u, t});
        }
    }
    addCellTriangles(m, base, segments, rows);
}

// Fan around a centre vertex; facing is +1 or -1 and becomes the Y of the normal, which also
// decides the winding. The texture coordinates trace the largest circle that fits in the texture.
void addDisc(MeshData& m, float radius, float y, float facing, int segments) {
    const Vec3 normal(0.0f, facing, 0.0f);
    const uint32_t centre = addVertex(m, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    const uint32_t first = uint32_t(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float angle = float(s) / float(segments) * 2.0f * math::kPi;
        const float cx = std::cos(angle), sz = std::sin(angle);
        addVertex(m, {radius * cx, y, radius * sz}, normal, {0.5f + 0.5f * cx, 0.5f + 0.5f * sz});
    }
    for (int s = 0; s < segments; ++s)
        addTriangle(m, centre, first + uint32_t(s), first + uint32_t(s) + 1);
}

} // namespace

namespace primitives {

MeshData box(Vec3 size) {
    return box(size, 1, 1, 1);
}

MeshData box(Vec3 size, int cellsX, int cellsY, int cellsZ) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    const int cx = std::max(cellsX, 1), cy = std::max(cellsY, 1), cz = std::max(cellsZ, 1);
    // +X, -X, +Y, -Y, +Z, -Z, each from its corner at uv 00 along its u and v edges.
    addGrid(m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0}, cz, cy);
    addGrid(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, h.z}, {-1, 0, 0}, cz, cy);
    addGrid(m, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {0, 1, 0}, cx, cz);
    addGrid(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0}, cx, cz);
    addGrid(m, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1}, cx, cy);
    addGrid(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1}, cx, cy);
    return m;
}

MeshData plane(Vec2 size, int cellsX, int cellsZ) {
    MeshData m;
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            const float u = float(x) / float(cellsX), v = float(z) / float(cellsZ);
            addVertex(m, {(u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y}, {0, 1, 0}, {u, v});
        }
    addCellTriangles(m, 0, cellsX, cellsZ);
    return m;
}

MeshData quad(Vec2 size) {
    MeshData m;
    const Vec2 h = size * 0.5f;
    addQuad(m, {-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, {0, 0, -1});
    return m;
}

MeshData cylinder(float radius, float height, int segments) {
    MeshData m;
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // A single row of cells is enough for a straight side; the normal is purely radial.
    addRevolution(m, segments, 1, [&](float t) { return Vec4(radius, -h + t * height, 1.0f, 0.0f); });
    // The caps add their own rim vertices with vertical normals, which keeps the edge sharp in
    // lighting.
    addDisc(m, radius, h, 1.0f, segments);
    addDisc(m, radius, -h, -1.0f, segments);
    return m;
}

MeshData sphere(float radius, int segments, int rings) {
    MeshData m;
    segments = std::max(segments, 3);
    // With two rings there is an equator row between the poles; a single ring would join pole to
    // pole and leave no surface.
    rings = std::max(rings, 2);
    addRevolution(m, segments, rings, [&](float t) {
        const float phi = (t - 0.5f) * math::kPi; // -90 (bottom) .. 90 (top)
        return Vec4(radius * std::cos(phi), radius * std::sin(phi), std::cos(phi), std::sin(phi));
    });
    return m;
}

MeshData capsule(float radius, float height, int segments, int rings) {
    MeshData m;
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // The defaults give 2 * 0.5 - 0.5 = 0.5, so the straight part is 1 long and the caps add 0.5
    // each. A height below twice the radius gives a sphere, which is then taller than the height
    // asked for.
    const float half = std::max(height * 0.5f - radius, 0.0f); // half length of the straight part
    // Bottom cap, straight part, top cap: one profile so the seams share rows.
    const int rows = rings * 2 + 1;
    // With 8 rings there are 17 rows of cells: vertex rows 0 to 8 form the bottom cap, 9 to 17 the
    // top cap, and the cells between 8 and 9 the straight part.
    addRevolution(m, segments, rows, [&](float t) {
        const float row = t * float(rows);
        if (row <= float(rings)) {
            const float phi = (row / float(rings) - 1.0f) * math::kPi * 0.5f; // -90 .. 0
            return Vec4(radius * std::cos(phi), -half + radius * std::sin(phi), std::cos(phi), std::sin(phi));
        }
        if (row >= float(rings + 1)) {
            const float phi = (row - float(rings + 1)) / float(rings) * math::kPi * 0.5f; // 0 .. 90
            return Vec4(radius * std::cos(phi), half + radius * std::sin(phi), std::cos(phi), std::sin(phi));
        }
        // Rows are whole numbers, but t * rows can round to just above rings or just below rings +
        // 1. Interpolating here still puts such a row at the end of the straight part.
        const float s = row - float(rings);
        return Vec4(radius, -half + s * 2.0f * half, 1.0f, 0.0f);
    });
    return m;
}

std::shared_ptr<Mesh> shared(PrimitiveType type) {
    // The static array holds strong references, so a mesh outlives the objects using it. It is
    // indexed by the enum value, so its size must cover every PrimitiveType.
    static std::array<std::shared_ptr<Mesh>, 6> cache;
    auto& slot = cache[size_t(type)];
    if (slot) return slot;
    switch (type) {
    case PrimitiveType::Box:
        slot = std::make_shared<Mesh>(box(), "Box");
        break;
    case PrimitiveType::Plane:
        slot = std::make_shared<Mesh>(plane(), "Plane");
        break;
    case PrimitiveType::Quad:
        slot = std::make_shared<Mesh>(quad(), "Quad");
        break;
    case PrimitiveType::Cylinder:
        slot = std::make_shared<Mesh>(cylinder(), "Cylinder");
        break;
    case PrimitiveType::Sphere:
        slot = std::make_shared<Mesh>(sphere(), "Sphere");
        break;
    case PrimitiveType::Capsule:
        slot = std::make_shared<Mesh>(capsule(), "Capsule");
        break;
    }
    return slot;
}

} // namespace primitives
