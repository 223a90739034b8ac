#include "platform/nav/Navigation.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>

namespace {

constexpr int kMaxPathPolys = 256;        // polygons of one planned path
constexpr int kMaxCorners = 32;           // corners measured for remainingDistance
constexpr int kQueryNodes = 4096;         // search nodes of the path query
constexpr size_t kCacheEntries = 8;       // baked layouts kept
constexpr float kArriveEpsilon = 0.05f;   // arrival tolerance when stoppingDistance is 0, world units
constexpr float kMinBrakingSpeed = 0.25f; // auto braking never crawls slower, world units per second
constexpr float kHeadway = 0.05f;         // progress that restarts the stall timer, world units
constexpr float kStallSeconds = 1.0f;     // no headway for this long near the destination is arrival
constexpr float kFacingSpeed = 0.05f; // slower than this the agent keeps its facing, world units per second
constexpr unsigned short kWalkFlag = 1;
constexpr unsigned char kThrongAvoidance = 1; // the crowd's avoidance settings for an agent in a throng
constexpr float kMaxExtent = 100000.0f; // world units a baked area may span; beyond, the grid cannot be sized

// Recast reports through its context; errors go to our log, the rest is dropped.
class RecastLog final : public rcContext {
public:
    RecastLog() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR)
            Log::error("Navigation bake: " + std::string(msg, size_t(std::max(len, 0))));
    }
};

// The world-space triangle soup a bake starts from, with an area per triangle.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    Vec3 min{1e30f}, max{-1e30f};
    Vec3 walkMin{1e30f}, walkMax{-1e30f}; // of the walkable triangles alone
    int walkableTriangles = 0;

    bool broken = false; // a vertex was not finite

    // A bad vertex is stored as zero instead of being skipped, because addMesh works out indices
    // from the order of insertion. The broken flag then makes bake take the whole source back.
    int addVertex(Vec3 v) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            broken = true;
            v = Vec3(0.0f);
        }
        verts.insert(verts.end(), {v.x, v.y, v.z});
        min = glm::min(min, v);
        max = glm::max(max, v);
        return int(verts.size() / 3 - 1);
    }

    // What a source added is taken back when it turns out broken.
    struct Mark {
        size_t verts, tris, areas;
        Vec3 min, max, walkMin, walkMax;
        int walkableTriangles;
    };
    Mark mark() const {
        return {verts.size(), tris.size(), areas.size(), min, max, walkMin, walkMax, walkableTriangles};
    }
    void rollBack(const Mark& m) {
        verts.resize(m.verts);
        tris.resize(m.tris);
        areas.resize(m.areas);
        min = m.min;
        max = m.max;
        walkMin = m.walkMin;
        walkMax = m.walkMax;
        walkableTriangles = m.walkableTriangles;
        broken = false;
    }
    // Per triangle: min x, min z, max x, max z, for picking the triangles of a tile.
    std::vector<float> triBounds;
    void measureTriangles() {
        triBounds.resize(areas.size() * 4);
        for (size_t t = 0; t < areas.size(); ++t) {
            const Vec3 a = vertex(tris[t * 3]), b = vertex(tris[t * 3 + 1]), c = vertex(tris[t * 3 + 2]);
            const Vec3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
            float* out = &triBounds[t * 4];
            out[0] = lo.x;
            out[1] = lo.z;
            out[2] = hi.x;
            out[3] = hi.z;
        }
    }
    Vec3 vertex(int i) const {
        return Vec3(verts[size_t(i) * 3], verts[size_t(i) * 3 + 1], verts[size_t(i) * 3 + 2]);
    }
    // Front faces are counter-clockwise seen from outside in the game's left-handed space, which
    // makes cross(c - a, b - a) their outward normal.
    void addTriangle(int a, int b, int c, bool walkableSource, float minUpDot) {
        tris.insert(tris.end(), {a, b, c});
        unsigned char area = RC_NULL_AREA;
        if (walkableSource) {
            const Vec3 va = vertex(a), vb = vertex(b), vc = vertex(c);
            const Vec3 n = glm::cross(vc - va, vb - va);
            const float len = glm::length(n);
            if (len > 1e-12f && n.y / len >= minUpDot) {
                area = RC_WALKABLE_AREA;
                ++walkableTriangles;
                walkMin = glm::min(walkMin, glm::min(va, glm::min(vb, vc)));
                walkMax = glm::max(walkMax, glm::max(va, glm::max(vb, vc)));
            }
        }
        areas.push_back(area);
    }
};

void addBox(Geometry& g, const Transform& t, Vec3 center, Vec3 size, bool walkable, float minUpDot) {
    const Vec3 h = size * 0.5f;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        // Corners go to world space before any normal is taken, so a tilted box is judged by its
        // slope in the world, not in its own space.
        v[i] = g.addVertex(t.transformPoint(center + corner));
    }
    // Corner index bits: x = 1, y = 2, z = 4. Each face counter-clockwise seen from outside.
    static constexpr int kFaces[6][4] = {
        {2, 3, 7, 6}, // +y (top)
        {0, 4, 5, 1}, // -y
        {1, 5, 7, 3}, // +x
        {0, 2, 6, 4}, // -x
        {4, 6, 7, 5}, // +z
        {0, 1, 3, 2}, // -z
    };
    // Each quad splits into corners 0, 1, 2 and 0, 2, 3, which keeps its winding. For the top of a
    // box with half size 1, corners 2, 3 and 7 give cross((2, 0, 2), (2, 0, 0)) = (0, 4, 0), which
    // points up.
    for (const auto& f : kFaces) {
        g.addTriangle(v[f[0]], v[f[1]], v[f[2]], walkable, minUpDot);
        g.addTriangle(v[f[0]], v[f[2]], v[f[3]], walkable, minUpDot);
    }
}

void addMesh(Geometry& g, const Transform& t, const MeshData& mesh, bool walkable, float minUpDot) {
    // The mesh's indices count from its own first vertex, so they are shifted by the vertices
    // already gathered. This must be read before the new ones go in.
    const int base = int(g.verts.size() / 3);
    for (const Vec3& p : mesh.positions)
        g.addVertex(t.transformPoint(p));
    const int count = int(mesh.positions.size());
    // The bound i + 2 ignores a leftover of one or two indices at the end.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // An index beyond this mesh's positions would reach another source's vertices or leave the
        // array, so the triangle is dropped.
        if (a >= uint32_t(count) || b >= uint32_t(count) || c >= uint32_t(count)) continue;
        g.addTriangle(base + int(a), base + int(b), base + int(c), walkable, minUpDot);
    }
}

// FNV-1a over the bytes of the bake input.
struct Hasher {
    uint64_t value = 1469598103934665603ull;
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ p[i]) * 1099511628211ull;
    }
    template <class T> void vector(const std::vector<T>& v) { bytes(v.data(), v.size() * sizeof(T)); }
};

uint64_t layoutHash(const Geometry& g, const NavMeshSettings& s) {
    Hasher h;
    h.vector(g.verts);
    h.vector(g.tris);
    h.vector(g.areas);
    const float numbers[] = {s.agentRadius,     s.agentHeight, s.maxClimb,
                             s.maxSlopeDegrees, s.cellSize,    s.cellHeight};
    h.bytes(numbers, sizeof numbers);
    const int counts[] = {s.maxGridCells, s.tileCells};
    h.bytes(counts, sizeof counts);
    return h.value;
}

// The grid of tiles a full bake lays over the walkable area. It stays until the next full bake,
// so a tile built again later is built exactly as the full bake would build it.
struct TileGrid {
    rcConfig cfg{};              // voxel sizes, agent limits, tile and border sizes in cells
    Vec3 bmin{0.0f}, bmax{0.0f}; // the whole grid, world units
    float tileWorld = 0.0f;      // edge of one tile, world units
    int tilesX = 0, tilesZ = 0;
    int maxPolys = 0; // polygons one tile may hold: what the polygon references leave them

    int count() const { return tilesX * tilesZ; }
    float border() const { return float(cfg.borderSize) * cfg.cs; }
    float walkTop = 0.0f; // a head's height above the highest floor, world units
    // Whether what a grid planned later must cover fits in this one.
    bool holds(const TileGrid& later) const {
        return later.bmin.x >= bmin.x && later.bmin.z >= bmin.z && later.bmax.x <= bmax.x &&
               later.bmax.z <= bmax.z && later.bmin.y >= bmin.y && later.walkTop <= bmax.y;
    }
};

bool planGrid(const Geometry& g, const NavMeshSettings& s, TileGrid& grid) {
    rcConfig& cfg = grid.cfg;
    cfg = rcConfig{};
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    cfg.walkableHeight = std::max(3, int(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, int(std::floor(s.maxClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, int(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxVertsPerPoly = 6;
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // The grid covers what can be walked, padded by the agent radius so a floor's edge keeps its
    // border cells, and reaches at least a head's height above the highest floor: obstacles
    // beyond it change nothing walkable (above, they are cut off where they still block).
    const float pad = s.agentRadius + 2.0f * cfg.cs;
    grid.bmin = Vec3(g.walkMin.x - pad, g.min.y, g.walkMin.z - pad);
    grid.walkTop = g.walkMax.y + s.agentHeight + 2.0f * cfg.ch;
    grid.bmax = Vec3(g.walkMax.x + pad, std::max(g.max.y, grid.walkTop), g.walkMax.z + pad);
    int width = 0, height = 0;
    rcCalcGridSize(&grid.bmin.x, &grid.bmax.x, cfg.cs, &width, &height);
    if (int64_t(width) * height > s.maxGridCells && s.maxGridCells > 0) {
        const float scale = std::sqrt(float(int64_t(width) * height) / float(s.maxGridCells));
        cfg.cs *= scale;
        cfg.walkableRadius = std::max(0, int(std::ceil(s.agentRadius / cfg.cs)));
        rcCalcGridSize(&grid.bmin.x, &grid.bmax.x, cfg.cs, &width, &height);
        Log::warning("Navigation bake: the walkable area is large; cells coarsened to " +
                     std::to_string(cfg.cs) + " world units");
    }
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // Each tile reads the cells around it as far as erosion and the regions reach.
    cfg.tileSize = std::max(s.tileCells, 8);
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    grid.tileWorld = float(cfg.tileSize) * cfg.cs;
    grid.tilesX = (width + cfg.tileSize - 1) / cfg.tileSize;
    grid.tilesZ = (height + cfg.tileSize - 1) / cfg.tileSize;
    grid.bmax.x = grid.bmin.x + float(grid.tilesX) * grid.tileWorld;
    grid.bmax.z = grid.bmin.z + float(grid.tilesZ) * grid.tileWorld;
    // A polygon reference holds the tile, the polygon and a salt of at least 10 bits in 32.
    const int tileBits = int(dtIlog2(dtNextPow2(unsigned(std::max(grid.count(), 1)))));
    if (tileBits > 14) {
        Log::error("Navigation bake: the walkable area needs " + std::to_string(grid.count()) +
                   " tiles, more than a mesh holds; raise tileCells or cellSize");
        return false;
    }
    grid.maxPolys = 1 << (22 - tileBits);
    return true;
}

// Owns the result of each Recast stage, so every early return in buildTile frees whatever was made
// so far; stages not reached are null, which the free functions accept.
struct RecastBuffers {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastBuffers() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// One Recast build of tile (tx, tz) from the triangles that reach into it and its border; empty
// when nothing walkable remains there.
std::vector<unsigned char> buildTile(const Geometry& g, const TileGrid& grid, const NavMeshSettings& s,
                                     int tx, int tz) {
    rcConfig cfg = grid.cfg;
    const float border = grid.border();
    cfg.bmin[0] = grid.bmin.x + float(tx) * grid.tileWorld - border;
    cfg.bmin[1] = grid.bmin.y;
    cfg.bmin[2] = grid.bmin.z + float(tz) * grid.tileWorld - border;
    cfg.bmax[0] = grid.bmin.x + float(tx + 1) * grid.tileWorld + border;
    cfg.bmax[1] = grid.bmax.y;
    cfg.bmax[2] = grid.bmin.z + float(tz + 1) * grid.tileWorld + border;

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    bool walkable = false;
    for (size_t t = 0; t < g.areas.size(); ++t) {
        const float* b = &g.triBounds[t * 4]; // min x, min z, max x, max z
        if (b[0] > cfg.bmax[0] || b[2] < cfg.bmin[0] || b[1] > cfg.bmax[2] || b[3] < cfg.bmin[2]) continue;
        tris.insert(tris.end(), g.tris.begin() + std::ptrdiff_t(t * 3),
                    g.tris.begin() + std::ptrdiff_t(t * 3 + 3));
        areas.push_back(g.areas[t]);
        walkable |= g.areas[t] == RC_WALKABLE_AREA;
    }
    if (!walkable) return {};

    RecastLog context;
    RecastBuffers b;
    b.solid = rcAllocHeightfield();
    if (!b.solid ||
        !rcCreateHeightfield(&context, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return {};
    if (!rcRasterizeTriangles(&context, g.verts.data(), int(g.verts.size() / 3), tris.data(), areas.data(),
                              int(tris.size() / 3), *b.solid, cfg.walkableClimb))
        return {};
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *b.solid);

    b.compact = rcAllocCompactHeightfield();
    if (!b.compact ||
        !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.compact))
        return {};
    if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *b.compact)) return {};
    if (!rcBuildDistanceField(&context, *b.compact)) return {};
    if (!rcBuildRegions(&context, *b.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return {};

    b.contours = rcAllocContourSet();
    if (!b.contours ||
        !rcBuildContours(&context, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours))
        return {};
    if (b.contours->nconts == 0) return {};
    b.polys = rcAllocPolyMesh();
    if (!b.polys || !rcBuildPolyMesh(&context, *b.contours, cfg.maxVertsPerPoly, *b.polys)) return {};
    b.detail = rcAllocPolyMeshDetail();
    if (!b.detail || !rcBuildPolyMeshDetail(&context, *b.polys, *b.compact, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *b.detail))
        return {};
    if (b.polys->npolys == 0) return {};
    if (b.polys->nverts >= 0xffff || b.polys->npolys > grid.maxPolys) {
        Log::error("Navigation bake: a tile has too many polygons or vertices; lower tileCells");
        return {};
    }
    for (int i = 0; i < b.polys->npolys; ++i)
        b.polys->flags[i] = b.polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = b.polys->verts;
    params.vertCount = b.polys->nverts;
    params.polys = b.polys->polys;
    params.polyAreas = b.polys->areas;
    params.polyFlags = b.polys->flags;
    params.polyCount = b.polys->npolys;
    params.nvp = b.polys->nvp;
    params.detailMeshes = b.detail->meshes;
    params.detailVerts = b.detail->verts;
    params.detailVertsCount = b.detail->nverts;
    params.detailTris = b.detail->tris;
    params.detailTriCount = b.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, b.polys->bmin);
    rcVcopy(params.bmax, b.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log::error("Navigation bake: Detour could not build the mesh data");
        return {};
    }
    std::vector<unsigned char> tile(data, data + size);
    dtFree(data);
    return tile;
}

using TileData = std::shared_ptr<const std::vector<unsigned char>>;

// Adds a built tile to the mesh; Detour owns (and frees) its copy.
bool addTile(dtNavMesh& mesh, const TileData& tile) {
    auto* data = static_cast<unsigned char*>(dtAlloc(tile->size(), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, tile->data(), tile->size());
    if (dtStatusFailed(mesh.addTile(data, int(tile->size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return false;
    }
    return true;
}

int polygonCount(const dtNavMesh& mesh) {
    int polygons = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header)
            polygons += tile->header->polyCount;
    return polygons;
}

} // namespace

// ---- Private state ------------------------------------------------------------------------------

// A baked layout: its grid and its tiles, row by row (null where nothing is walkable). Layouts
// share the tiles they have in common.
struct Navigation::Layout {
    uint64_t hash = 0;
    TileGrid grid;
    std::vector<TileData> tiles;
};

struct Navigation::Impl {
    std::deque<Layout> cache; // newest last
    Layout current;           // what the mesh is made of
    dtQueryFilter filter;

    // Scratch of the per-frame queries, sized once
    dtPolyRef path[kMaxPathPolys];
    float corners[kMaxCorners * 3];
    unsigned char cornerFlags[kMaxCorners];
    dtPolyRef cornerRefs[kMaxCorners];

    Impl() {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(0);
    }

    void remember(const Layout& layout) {
        cache.push_back(layout);
        if (cache.size() > kCacheEntries) cache.pop_front();
    }
};

// ---- Baking -------------------------------------------------------------------------------------

Navigation::Navigation(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

// Agents may outlive the system, so each is told that it no longer holds a slot.
Navigation::~Navigation() {
    for (NavMeshAgent* agent : agents_)
        agent->crowdIndex_ = -1;
    clear();
}

namespace {
// The triangles of every active, enabled source, in world space.
Geometry gatherGeometry(World& world, const NavMeshSettings& settings, int& walkableSources) {
    const float minUpDot =
        std::cos(std::clamp(settings.maxSlopeDegrees, 0.0f, 90.0f) * math::kDegToRad) - 1e-4f;
    Geometry geometry;
    walkableSources = 0;
    for (NavMeshSource* source : world.findAll<NavMeshSource>(false)) {
        if (!source->enabled()) continue;
        const bool walkable = source->kind == NavMeshSourceKind::Walkable;
        const Geometry::Mark before = geometry.mark();
        if (source->mesh)
            addMesh(geometry, source->transform(), *source->mesh, walkable, minUpDot);
        else
            addBox(geometry, source->transform(), source->center, source->size, walkable, minUpDot);
        if (geometry.broken ||
            (!geometry.verts.empty() && glm::length(geometry.max - geometry.min) > kMaxExtent)) {
            Log::error("Navigation bake: '" + source->gameObject().path() +
                       "' was left out: its geometry is not finite or lies too far out");
            geometry.rollBack(before);
            continue;
        }
        if (walkable) {
            ++walkableSources;
            if (geometry.walkableTriangles == before.walkableTriangles)
                Log::warning("Navigation bake: '" + source->gameObject().path() +
                             "' has no face to walk on (too steep, or its triangles wind the wrong way)");
        }
    }
    geometry.measureTriangles();
    return geometry;
}
} // namespace

bool Navigation::bake() {
    bakeAttempted_ = true;
    int walkableSources = 0;
    const Geometry geometry = gatherGeometry(world_, settings, walkableSources);

    const uint64_t hash = layoutHash(geometry, settings);
    if (mesh_ && hash == stats_.layoutHash) {
        ++stats_.cacheHits;
        return true;
    }
    if (geometry.walkableTriangles == 0) {
        clear();
        Log::warning(walkableSources == 0 ? "Navigation bake: the scene has nothing walkable"
                                          : "Navigation bake: no walkable surface found");
        return false;
    }

    for (auto it = impl_->cache.begin(); it != impl_->cache.end(); ++it)
        if (it->hash == hash) {
            Layout layout = std::move(*it);
            impl_->cache.erase(it);
            impl_->cache.push_back(std::move(layout));
            ++stats_.cacheHits;
            return installMesh(impl_->cache.back());
        }

    const auto started = std::chrono::steady_clock::now();
    Layout layout;
    layout.hash = hash;
    bool any = false;
    if (planGrid(geometry, settings, layout.grid)) {
        layout.tiles.resize(size_t(layout.grid.count()));
        for (int tz = 0; tz < layout.grid.tilesZ; ++tz)
            for (int tx = 0; tx < layout.grid.tilesX; ++tx) {
                std::vector<unsigned char> tile = buildTile(geometry, layout.grid, settings, tx, tz);
                if (tile.empty()) continue;
                layout.tiles[size_t(tz * layout.grid.tilesX + tx)] =
                    std::make_shared<const std::vector<unsigned char>>(std::move(tile));
                any = true;
            }
    }
    stats_.lastBuildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    stats_.lastTilesBuilt = layout.grid.count();
    ++stats_.builds;
    if (!any) {
        clear();
        Log::warning("Navigation bake: no walkable area remains once agents' clearance is kept");
        return false;
    }
    impl_->remember(layout);
    return installMesh(layout);
}

bool Navigation::rebuildArea(Vec3 min, Vec3 max) {
    if (!std::isfinite(min.x) || !std::isfinite(min.z) || !std::isfinite(max.x) || !std::isfinite(max.z)) {
        Log::error("Navigation: an area to rebuild is not finite; the mesh is left as it is");
        return isBaked();
    }
    if (!mesh_) return bake();
    int walkableSources = 0;
    const Geometry geometry = gatherGeometry(world_, settings, walkableSources);
    const uint64_t hash = layoutHash(geometry, settings);
    stats_.lastTilesBuilt = 0;
    if (hash == stats_.layoutHash) return true;
    // Walkable ground beyond the grid, or other settings, lay a new grid: a full bake.
    Layout layout = impl_->current;
    TileGrid planned;
    if (geometry.walkableTriangles == 0 || !planGrid(geometry, settings, planned) ||
        std::memcmp(&planned.cfg, &layout.grid.cfg, sizeof(rcConfig)) != 0 || !layout.grid.holds(planned))
        return bake();

    const TileGrid& grid = layout.grid;
    const float border = grid.border();
    const auto first = [&](float at, float origin, int count) {
        return std::clamp(int(std::floor((at - border - origin) / grid.tileWorld)), 0, count - 1);
    };
    const auto last = [&](float at, float origin, int count) {
        return std::clamp(int(std::floor((at + border - origin) / grid.tileWorld)), 0, count - 1);
    };
    const int x0 = first(std::min(min.x, max.x), grid.bmin.x, grid.tilesX);
    const int x1 = last(std::max(min.x, max.x), grid.bmin.x, grid.tilesX);
    const int z0 = first(std::min(min.z, max.z), grid.bmin.z, grid.tilesZ);
    const int z1 = last(std::max(min.z, max.z), grid.bmin.z, grid.tilesZ);

    const auto started = std::chrono::steady_clock::now();
    layout.hash = hash;
    for (int tz = z0; tz <= z1; ++tz)
        for (int tx = x0; tx <= x1; ++tx) {
            std::vector<unsigned char> built = buildTile(geometry, grid, settings, tx, tz);
            TileData& tile = layout.tiles[size_t(tz * grid.tilesX + tx)];
            tile = built.empty() ? nullptr
                                 : std::make_shared<const std::vector<unsigned char>>(std::move(built));
            if (const dtTileRef old = mesh_->getTileRefAt(tx, tz, 0))
                mesh_->removeTile(old, nullptr, nullptr);
            if (tile && !addTile(*mesh_, tile)) {
                Log::error("Navigation: a rebuilt tile could not be loaded; the mesh is baked in full");
                return bake();
            }
            ++stats_.lastTilesBuilt;
        }
    stats_.lastBuildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    ++stats_.builds;
    stats_.layoutHash = hash;
    stats_.polygons = polygonCount(*mesh_);
    impl_->current = layout;
    impl_->remember(layout);
    afterTilesChanged();
    return true;
}

void Navigation::afterTilesChanged() {
    // Agents on a rebuilt tile are put back on the mesh where they stand; a walk through one (or
    // to one) is planned again before the crowd moves them.
    const Vec3 extents(settings.agentRadius * 4.0f, std::max(settings.agentHeight, 1.0f),
                       settings.agentRadius * 4.0f);
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        dtCrowdAgent* crowdAgent = crowd_->getEditableAgent(agent->crowdIndex_);
        const dtPathCorridor& corridor = crowdAgent->corridor;
        bool stale = !query_->isValidPolyRef(corridor.getFirstPoly(), &impl_->filter);
        if (stale) {
            uint64_t ref = 0;
            Vec3 onMesh;
            if (!nearest(Vec3(crowdAgent->npos[0], crowdAgent->npos[1], crowdAgent->npos[2]), extents, ref,
                         onMesh)) {
                unplaceAgent(*agent);
                agent->hasPath_ = false;
                agent->pathPending_ = false;
                agent->velocity_ = Vec3(0.0f);
                continue;
            }
            crowdAgent->corridor.reset(dtPolyRef(ref), &onMesh.x);
            dtVcopy(crowdAgent->npos, &onMesh.x);
        }
        for (int i = 0; i < corridor.getPathCount() && !stale; ++i)
            stale = !query_->isValidPolyRef(corridor.getPath()[i], &impl_->filter);
        if (crowdAgent->targetRef && !query_->isValidPolyRef(crowdAgent->targetRef, &impl_->filter))
            stale = true;
        if (!stale) continue;
        crowdAgent->boundary.reset();
        if (agent->hasPath_ && !agent->arrived_) agent->pathPending_ = true;
    }
}

bool Navigation::installMesh(const Layout& layout) {
    for (NavMeshAgent* agent : agents_)
        agent->crowdIndex_ = -1;
    clear();
    stats_.layoutHash = layout.hash;

    mesh_ = dtAllocNavMesh();
    dtNavMeshParams params{};
    rcVcopy(params.orig, &layout.grid.bmin.x);
    params.tileWidth = layout.grid.tileWorld;
    params.tileHeight = layout.grid.tileWorld;
    params.maxTiles = layout.grid.count();
    params.maxPolys = layout.grid.maxPolys;
    if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
        Log::error("Navigation: the baked mesh could not be loaded");
        clear();
        return false;
    }
    for (const TileData& tile : layout.tiles)
        if (tile && !addTile(*mesh_, tile)) {
            Log::error("Navigation: a baked tile could not be loaded");
            clear();
            return false;
        }
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    const float maxRadius = settings.agentRadius * 2.0f;
    if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes)) || !crowd_ ||
        !crowd_->init(std::max(maxAgents, 1), maxRadius, mesh_)) {
        Log::error("Navigation: the path query or the crowd could not be set up");
        clear();
        return false;
    }
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    avoidance.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(kThrongAvoidance, &avoidance);
    crowd_->getEditableFilter(0)->setIncludeFlags(kWalkFlag);

    impl_->current = layout;
    stats_.polygons = polygonCount(*mesh_);
    stats_.tiles = layout.grid.count();
    stats_.tileOrigin = layout.grid.bmin;
    stats_.tileSize = layout.grid.tileWorld;

    // Agents already walking are placed on the new mesh and keep their destinations.
    for (NavMeshAgent* agent : agents_) {
        placeAgent(*agent);
        if (agent->hasPath_ && !agent->arrived_) agent->pathPending_ = true;
    }
    return true;
}

void Navigation::clear() {
    for (NavMeshAgent* agent : agents_)
        agent->crowdIndex_ = -1;
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    crowd_ = nullptr;
    query_ = nullptr;
    mesh_ = nullptr;
    impl_->current = Layout{};
    stats_.polygons = 0;
    stats_.tiles = 0;
    stats_.layoutHash = 0;
}

void Navigation::ensureBaked() {
    if (!bakeAttempted_) bake();
}

// ---- Queries ------------------------------------------------------------------------------------

bool Navigation::nearest(Vec3 point, Vec3 halfExtents, uint64_t& ref, Vec3& onMesh) const {
    ref = 0;
    if (!query_ || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    dtPolyRef found = 0;
    float result[3];
    // Detour reports success even when the box holds no polygon and then leaves the reference at
    // 0, so both are checked.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &impl_->filter, &found, result)) ||
        !found)
        return false;
    ref = found;
    onMesh = Vec3(result[0], result[1], result[2]);
    return true;
}

bool Navigation::samplePosition(Vec3 point, Vec3& onMesh) const {
    uint64_t ref = 0;
    return nearest(point, destinationSearchExtents, ref, onMesh);
}

bool Navigation::calculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    uint64_t startRef = 0, endRef = 0;
    Vec3 start, end;
    if (!nearest(from, destinationSearchExtents, startRef, start) ||
        !nearest(to, destinationSearchExtents, endRef, end))
        return false;
    int count = 0;
    // The path buffer is shared with planPath and overwritten by each search, so this must not run
    // alongside another one even though it is const.
    query_->findPath(dtPolyRef(startRef), dtPolyRef(endRef), &start.x, &end.x, &impl_->filter, impl_->path,
                     &count, kMaxPathPolys);
    if (count == 0) return false;
    // A different last polygon means the goal is cut off, or lies beyond kMaxPathPolys polygons.
    // The end then becomes the point of that last polygon closest to the goal asked for.
    if (impl_->path[count - 1] != dtPolyRef(endRef))
        query_->closestPointOnPoly(impl_->path[count - 1], &to.x, &end.x, nullptr);
    std::vector<float> points(size_t(kMaxPathPolys) * 3);
    int n = 0;
    query_->findStraightPath(&start.x, &end.x, impl_->path, count, points.data(), nullptr, nullptr, &n,
                             kMaxPathPolys);
    for (int i = 0; i < n; ++i)
        corners.emplace_back(points[size_t(i) * 3], points[size_t(i) * 3 + 1], points[size_t(i) * 3 + 2]);
    return n > 0;
}

// ---- Agents -------------------------------------------------------------------------------------

void Navigation::addAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    agent.crowdIndex_ = -1;
    // With no mesh yet the agent just waits in the list, and installMesh places it later.
    if (crowd_) placeAgent(agent);
}

void Navigation::removeAgent(NavMeshAgent& agent) {
    unplaceAgent(agent);
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    // The last entry fills the gap, so the order of agents_ is not kept.
    if (it != agents_.end()) {
        *it = agents_.back();
        agents_.pop_back();
    }
}

void Navigation::unplaceAgent(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.stoppedInCrowd_ = false;
    agent.heldQuery_ = false;
    agent.crowded_ = false;
}

namespace {
dtCrowdAgentParams crowdParams(const NavMeshAgent& agent, float maxRadius, float maxSpeed) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(agent.radius, 0.01f, maxRadius);
    p.height = std::max(agent.height, 0.01f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    p.maxSpeed = std::max(maxSpeed, 0.0f);
    // Both ranges grow with the body: a radius of 0.3 looks for neighbours within 3.6 units and
    // for shortcuts along the path within 9.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}
} // namespace

void Navigation::placeAgent(NavMeshAgent& agent) {
    unplaceAgent(agent);
    Transform& transform = agent.transform();
    // Noted before the early return below, so an agent that finds no mesh is not tried again every
    // frame, only after another move, a new destination or a new mesh.
    agent.writtenPoseVersion_ = transform.poseVersion();
    uint64_t ref = 0;
    Vec3 onMesh;
    // With an agent radius of 0.3 this reaches 1.2 units to each side, so an object put well away
    // from the mesh drops out instead of being pulled to a distant floor.
    const Vec3 extents(settings.agentRadius * 4.0f, std::max(settings.agentHeight, 1.0f),
                       settings.agentRadius * 4.0f);
    if (!crowd_ || !nearest(transform.position(), extents, ref, onMesh)) return;
    const dtCrowdAgentParams params = crowdParams(agent, settings.agentRadius * 2.0f, agent.speed);
    agent.crowdIndex_ = crowd_->addAgent(&onMesh.x, &params);
    if (agent.crowdIndex_ < 0) {
        Log::error("Navigation: the crowd is full (" + std::to_string(maxAgents) + " agents); '" +
                   agent.gameObject().name() + "' stands still");
        return;
    }
    // The transform is not touched, so placing alone does not snap the object; afterCrowd moves it
    // once the crowd's position leaves this point.
    agent.simPosition_ = onMesh;
}

bool Navigation::warpAgent(NavMeshAgent& agent, Vec3 position) {
    if (!crowd_) return false;
    uint64_t ref = 0;
    Vec3 onMesh;
    // Nothing has changed up to here, so a spot with no mesh near leaves the agent's slot and path
    // as they were.
    if (!nearest(position, destinationSearchExtents, ref, onMesh)) return false;
    unplaceAgent(agent);
    const dtCrowdAgentParams params = crowdParams(agent, settings.agentRadius * 2.0f, agent.speed);
    agent.crowdIndex_ = crowd_->addAgent(&onMesh.x, &params);
    agent.hasPath_ = false;
    agent.pathPending_ = false;
    agent.arrived_ = false;
    agent.remaining_ = 0.0f;
    agent.velocity_ = Vec3(0.0f);
    agent.transform().setPosition(onMesh);
    agent.simPosition_ = onMesh;
    // Read after setPosition, or beforeCrowd would take this move for one by the game and place
    // the agent again.
    agent.writtenPoseVersion_ = agent.transform().poseVersion();
    return agent.crowdIndex_ >= 0;
}

void Navigation::stopAgent(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->resetMoveTarget(agent.crowdIndex_);
    agent.stoppedInCrowd_ = false;
}

bool Navigation::planPath(NavMeshAgent& agent, Vec3 target) {
    if (!crowd_) return false;
    if (agent.crowdIndex_ < 0) placeAgent(agent);
    if (agent.crowdIndex_ < 0) return false;
    uint64_t endRef = 0;
    Vec3 end;
    if (!nearest(target, destinationSearchExtents, endRef, end)) return false;

    dtCrowdAgent* crowdAgent = crowd_->getEditableAgent(agent.crowdIndex_);
    const dtPolyRef startRef = crowdAgent->corridor.getFirstPoly();
    if (!startRef) return false;
    int count = 0;
    // Starts from the crowd's own position and polygon, not the transform's, so the new corridor
    // begins exactly where the simulated agent stands.
    query_->findPath(startRef, dtPolyRef(endRef), crowdAgent->npos, &end.x, &impl_->filter, impl_->path,
                     &count, kMaxPathPolys);
    if (count == 0) return false;
    const bool partial = impl_->path[count - 1] != dtPolyRef(endRef);
    // The destination moves to the nearest point of the last polygon reached, so the remaining
    // distance can still run down to an arrival.
    if (partial) query_->closestPointOnPoly(impl_->path[count - 1], &end.x, &end.x, nullptr);

    // The crowd's own request plans over several frames; planning here and handing it the
    // corridor makes the answer (and remainingDistance) true at once.
    crowd_->requestMoveTarget(agent.crowdIndex_, impl_->path[count - 1], &end.x);
    // These writes have to follow requestMoveTarget, which leaves the target in its requesting
    // state. Marking it valid afterwards keeps the crowd from queuing a search of its own; in the
    // other order the request would win.
    crowdAgent->corridor.setCorridor(&end.x, impl_->path, count);
    crowdAgent->boundary.reset();
    crowdAgent->partial = partial;
    crowdAgent->targetRef = impl_->path[count - 1];
    dtVcopy(crowdAgent->targetPos, &end.x);
    crowdAgent->targetState = DT_CROWDAGENT_TARGET_VALID;
    crowdAgent->targetReplan = false;
    crowdAgent->targetReplanTime = 0.0f;
    agent.stoppedInCrowd_ = false;
    if (agent.isStopped) {
        const float zero[3] = {0, 0, 0};
        // The velocity request replaces the target just set, so a held agent stands still. When
        // isStopped clears, beforeCrowd plans to requested_ again.
        crowd_->requestMoveVelocity(agent.crowdIndex_, zero);
        agent.stoppedInCrowd_ = true;
    }

    // The point is kept as asked, not as clamped, so a later mesh that does reach it is used in
    // full.
    agent.requested_ = target;
    agent.destination_ = end;
    agent.hasPath_ = true;
    agent.pathPending_ = false;
    agent.arrived_ = false;
    // pathLength reads destination_, so the fields above have to be set first.
    agent.remaining_ = pathLength(agent);
    agent.closestRemaining_ = agent.remaining_;
    agent.stalledSeconds_ = 0.0f;
    return true;
}

float Navigation::pathLength(NavMeshAgent& agent) {
    const dtCrowdAgent* crowdAgent = crowd_->getAgent(agent.crowdIndex_);
    const dtPathCorridor& corridor = crowdAgent->corridor;
    // With no corridor to follow, the straight line to the destination is the best measure there
    // is.
    if (corridor.getPathCount() == 0)
        return glm::distance(Vec3(crowdAgent->npos[0], crowdAgent->npos[1], crowdAgent->npos[2]),
                             agent.destination_);
    int n = 0;
    query_->findStraightPath(crowdAgent->npos, corridor.getTarget(), corridor.getPath(),
                             corridor.getPathCount(), impl_->corners, impl_->cornerFlags, impl_->cornerRefs,
                             &n, kMaxCorners);
    Vec3 previous(crowdAgent->npos[0], crowdAgent->npos[1], crowdAgent->npos[2]);
    float length = 0.0f;
    auto& measured = agent.measuredCorners_;
    measured.clear();
    measured.reserve(kMaxCorners);
    // Each corner first stores the walk up to it, then what is left from it. Corners 3 and then 4
    // units apart store 3 and 7, the length is 7, and w ends as 4 and 0.
    for (int i = 0; i < n; ++i) {
        const Vec3 corner(impl_->corners[i * 3], impl_->corners[i * 3 + 1], impl_->corners[i * 3 + 2]);
        length += glm::distance(previous, corner);
        measured.emplace_back(corner, length); // w: the walk up to here, turned into what is left below
        previous = corner;
    }
    // Without the end flag the walk has more than kMaxCorners corners. A straight line covers the
    // rest, so a long winding walk reads shorter than it is until the agent gets closer.
    if (n == 0 || !(impl_->cornerFlags[n - 1] & DT_STRAIGHTPATH_END))
        length += glm::distance(previous, agent.destination_);
    for (Vec4& corner : measured)
        corner.w = length - corner.w;
    agent.cornerHint_ = 0;
    return length;
}

float Navigation::remainingLength(NavMeshAgent& agent) {
    // The crowd found the next few corners from the corridor this frame; beyond the last of them
    // the walk is as measured in full before, unless the corridor took another way since.
    const dtCrowdAgent* crowdAgent = crowd_->getAgent(agent.crowdIndex_);
    const int n = crowdAgent->ncorners;
    if (crowdAgent->state != DT_CROWDAGENT_STATE_WALKING || n == 0 || agent.measuredCorners_.empty())
        return pathLength(agent);
    const float* previous = crowdAgent->npos;
    float length = 0.0f;
    for (int i = 0; i < n; ++i) {
        length += dtVdist(previous, &crowdAgent->cornerVerts[i * 3]);
        previous = &crowdAgent->cornerVerts[i * 3];
    }
    // The crowd's few corners already reach the target, so their sum is the whole distance.
    if (crowdAgent->cornerFlags[n - 1] & DT_STRAIGHTPATH_END) return length;
    const Vec3 last(previous[0], previous[1], previous[2]);
    const auto& measured = agent.measuredCorners_;
    // Looks for the crowd's last corner among the measured ones, within a millimetre (1e-6
    // squared), and adds what is left from there: 2 units to a corner with w = 4 makes 6. Corners
    // are passed in order, so the search starts at the last match. If none fits, the full
    // measurement runs and resets the hint.
    for (size_t k = agent.cornerHint_; k < measured.size(); ++k) {
        const Vec3 corner(measured[k]);
        if (glm::dot(corner - last, corner - last) < 1e-6f) {
            agent.cornerHint_ = k;
            return length + measured[k].w;
        }
    }
    return pathLength(agent);
}

// ---- The frame ----------------------------------------------------------------------------------

void Navigation::onUpdate() {
    if (agents_.empty()) return;
    ensureBaked();
    if (!crowd_) return;
    const float dt = world_.time().deltaTime;
    // All agents are prepared before the single crowd step, so each is steered against the others'
    // current settings, and no transform is written until that step is done.
    for (size_t i = 0; i < agents_.size(); ++i)
        beforeCrowd(*agents_[i], dt);
    // At a delta time of 0 the crowd stands still, but moved objects and waiting paths are still
    // dealt with.
    if (dt > 0.0f) crowd_->update(dt, nullptr);
    for (size_t i = 0; i < agents_.size(); ++i)
        afterCrowd(*agents_[i], dt);
}

void Navigation::beforeCrowd(NavMeshAgent& agent, float) {
    // The game moved the object itself (snapped it to a spot, teleported it): the crowd follows,
    // and a walk still under way continues from there.
    // Moved off the mesh, it drops out of the crowd and stands where it was put.
    if (agent.transform().poseVersion() != agent.writtenPoseVersion_) {
        placeAgent(agent);
        if (agent.crowdIndex_ < 0) {
            agent.hasPath_ = false;
            agent.pathPending_ = false;
            agent.velocity_ = Vec3(0.0f);
        } else if (agent.hasPath_ && !agent.arrived_) {
            agent.pathPending_ = true;
        }
    }
    if (agent.crowdIndex_ < 0) return;
    if (agent.pathPending_ && !planPath(agent, agent.requested_)) {
        agent.pathPending_ = false;
        agent.hasPath_ = false;
    }

    if (agent.isStopped && !agent.stoppedInCrowd_) {
        const float zero[3] = {0, 0, 0};
        crowd_->requestMoveVelocity(agent.crowdIndex_, zero);
        agent.stoppedInCrowd_ = true;
    } else if (!agent.isStopped && agent.stoppedInCrowd_) {
        agent.stoppedInCrowd_ = false;
        if (agent.hasPath_ && !agent.arrived_)
            planPath(agent, agent.requested_);
        else
            crowd_->resetMoveTarget(agent.crowdIndex_);
    }

    float maxSpeed = agent.speed;
    if (agent.autoBraking && agent.hasPath_ && !agent.arrived_) {
        const float toStop = std::max(agent.remaining_ - agent.stoppingDistance, 0.0f);
        maxSpeed = std::min(maxSpeed,
                            std::sqrt(2.0f * std::max(agent.acceleration, 0.0f) * toStop) + kMinBrakingSpeed);
    }
    dtCrowdAgentParams params = crowdParams(agent, settings.agentRadius * 2.0f, maxSpeed);
    // Avoidance keeps a margin from the mesh's edges, so on the last stretch it would circle a
    // destination that lies on an edge (a clamped one always does) without ever reaching it.
    if (agent.hasPath_ && !agent.arrived_ && agent.remaining_ < agent.stoppingDistance + params.radius * 2.0f)
        params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    // Held still, the crowd asks for no speed at all: avoidance could only choose standing still,
    // and the neighbours it needs are the ones near enough to push it, within the two radii.
    if (agent.stoppedInCrowd_) {
        params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
        params.collisionQueryRange = params.radius + settings.agentRadius * 2.0f;
    } else {
        // The walls it keeps clear of were gathered over the held range: gathered again in full.
        if (agent.heldQuery_) crowd_->getEditableAgent(agent.crowdIndex_)->boundary.reset();
        // In a throng (a full set of neighbours within its range) it samples its way one level
        // coarser: with others on every side the finer choice shows nothing, and that sampling is
        // the part of a crowd's cost that grows with how many stand close.
        if (agent.crowded_) params.obstacleAvoidanceType = kThrongAvoidance;
    }
    agent.heldQuery_ = agent.stoppedInCrowd_;
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void Navigation::afterCrowd(NavMeshAgent& agent, float dt) {
    if (agent.crowdIndex_ < 0) return;
    const dtCrowdAgent* crowdAgent = crowd_->getAgent(agent.crowdIndex_);
    agent.crowded_ = crowdAgent->nneis >= DT_CROWDAGENT_MAX_NEIGHBOURS;
    const Vec3 position(crowdAgent->npos[0], crowdAgent->npos[1], crowdAgent->npos[2]);
    agent.velocity_ = Vec3(crowdAgent->vel[0], crowdAgent->vel[1], crowdAgent->vel[2]);
    Transform& transform = agent.transform();
    if (glm::distance(position, agent.simPosition_) > 1e-5f) {
        transform.setPosition(position);
        agent.simPosition_ = position;
    }
    const Vec3 flat(agent.velocity_.x, 0.0f, agent.velocity_.z);
    if (glm::length(flat) > kFacingSpeed && dt > 0.0f) {
        // A root's rotation is its own: no world matrix to rebuild after the move just made.
        const Quat facing = transform.parent() ? transform.rotation() : transform.localRotation();
        const Quat heading = math::levelLookRotation(flat);
        const float turn = std::max(agent.angularSpeed, 0.0f) * dt;
        if (turn != agent.turnDegrees_) {
            agent.turnDegrees_ = turn;
            agent.turnHalfCosine_ = std::cos(std::min(turn, 360.0f) * 0.5f * math::kDegToRad);
        }
        // Walking on, the heading is mostly within this frame's turn: no angle to work out.
        if (std::fabs(glm::dot(facing, heading)) >= agent.turnHalfCosine_)
            transform.setRotation(heading);
        else
            transform.setRotation(math::rotateTowards(facing, heading, turn));
    }
    agent.writtenPoseVersion_ = transform.poseVersion();

    const unsigned char state = crowdAgent->targetState;
    if (state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
        state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
        agent.pathPending_ = true;
        return;
    }
    agent.pathPending_ = false;
    if (state == DT_CROWDAGENT_TARGET_FAILED) {
        agent.hasPath_ = false;
        return;
    }
    // remainingDistance keeps its arrival value, and its last value while the agent is held
    if (!agent.hasPath_ || agent.arrived_ || agent.stoppedInCrowd_) return;
    agent.remaining_ = remainingLength(agent);
    if (agent.remaining_ < agent.closestRemaining_ - kHeadway) {
        agent.closestRemaining_ = agent.remaining_;
        agent.stalledSeconds_ = 0.0f;
    } else {
        agent.stalledSeconds_ += dt;
    }
    // Others standing on the destination (two customers at one shelf, a crowd at one point) keep
    // an agent from ever getting there; close by and no longer gaining, it has arrived.
    const bool blockedNearby = agent.stalledSeconds_ >= kStallSeconds &&
                               agent.remaining_ <= agent.stoppingDistance + agent.crowdedArrivalRadius;
    if (agent.remaining_ <= std::max(agent.stoppingDistance, kArriveEpsilon) || blockedNearby) {
        agent.arrived_ = true;
        agent.remaining_ = std::min(agent.remaining_, agent.stoppingDistance);
        crowd_->resetMoveTarget(agent.crowdIndex_);
        agent.stoppedInCrowd_ = false;
    }
}
