// Navigation.h — the nav mesh of the running scenes and the crowd of agents walking it. The mesh
// is baked with Recast from the NavMeshSource components; agents path and avoid each other with
// Detour's crowd, moved after components' update each frame.
//
// Baking is the expensive, offline-style part: scene builders call bake() once the scene stands
// (the first agent update bakes lazily if nobody did). A layout baked before in this world (same
// geometry, same settings) is taken from the cache instead of being rebuilt. The mesh is made of
// square tiles, so a change in one place (a unit set down) rebuilds only the tiles around it
// (rebuildArea).
#pragma once
#include "platform/Fields.h"
#include "platform/Math.h"
#include "platform/WorldSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

class World;
class NavMeshAgent;
class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

// What the mesh is built for: the agent every walkable cell must fit, and the voxel grid.
struct NavMeshSettings {
    float agentRadius = 0.3f;      // world units kept clear of walls and obstacles
    float agentHeight = 1.8f;      // world units of headroom an agent needs
    float maxClimb = 0.3f;         // highest step walked up or down, world units
    float maxSlopeDegrees = 45.0f; // steepest walkable surface, degrees
    float cellSize = 0.1f;         // horizontal voxel size, world units (a third of the radius)
    float cellHeight = 0.05f;      // vertical voxel size, world units
    int maxGridCells = 4 << 20;    // voxel columns allowed; a larger area coarsens cellSize
    int tileCells = 64;            // edge of one tile of the mesh, voxels; a change of the scene
                                   // rebuilds only the tiles it touches

    FIELDS(NavMeshSettings, agentRadius, agentHeight, maxClimb, maxSlopeDegrees, cellSize, cellHeight,
           maxGridCells, tileCells)
};

class Navigation final : public WorldSystem {
public:
    explicit Navigation(World& world);
    ~Navigation() override;

    // Settings; a change takes effect at the next bake.
    NavMeshSettings settings;
    int maxAgents = 128;                             // agents the crowd holds at once
    Vec3 destinationSearchExtents{5.0f, 3.0f, 5.0f}; // half box searched for the mesh point nearest
                                                     // a destination or warp target, world units

    // Bakes from every active, enabled NavMeshSource. Returns false (and leaves no mesh) when
    // nothing walkable was found; agents then stay where they are and refuse destinations.
    bool bake();
    bool isBaked() const { return mesh_ != nullptr; }
    // Builds again, from the sources as they are now, only the tiles whose area (with the border
    // each tile reads around it) touches the world box min..max: call it after adding, enabling,
    // disabling or moving a source there (for a move, once for where it was and once for where it
    // is). Agents keep walking; those whose walk crossed a rebuilt tile plan it again. Before any
    // bake, or when walkable ground now reaches beyond the tiles, it bakes in full.
    bool rebuildArea(Vec3 min, Vec3 max);
    // Forgets the mesh (the cache is kept); agents drop off it until the next bake.
    void clear();

    // Queries for game code. Points off the mesh are searched within destinationSearchExtents.
    bool samplePosition(Vec3 point, Vec3& onMesh) const;
    // Corners of the walk from `from` to `to` (clamped to the reachable end); false when there is
    // no mesh under either point.
    bool calculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    struct Stats {
        int builds = 0;           // bakes that ran Recast
        int cacheHits = 0;        // bakes answered from the cache
        int polygons = 0;         // polygons of the current mesh
        uint64_t layoutHash = 0;  // hash of the current mesh's input geometry and settings
        double lastBuildMs = 0.0; // wall time of the last Recast build
        int lastTilesBuilt = 0;   // tiles the last bake or rebuildArea built
        int tiles = 0;            // tiles of the current mesh's grid
        Vec3 tileOrigin{0.0f};    // corner of tile (0, 0), world units
        float tileSize = 0.0f;    // edge of one tile, world units
    };
    const Stats& stats() const { return stats_; }
    int agentCount() const { return int(agents_.size()); }
    // The baked Detour mesh (null before a bake), for tools and reference programs on the same mesh.
    dtNavMesh* detourMesh() const { return mesh_; }

    void onUpdate() override;
    int frameOrder() const override { return 0; }

private:
    friend class NavMeshAgent;
    struct Impl;
    struct Layout;

    // Agents register while live; the crowd slot follows the mesh.
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    bool planPath(NavMeshAgent& agent, Vec3 target);
    bool warpAgent(NavMeshAgent& agent, Vec3 position);
    void stopAgent(NavMeshAgent& agent);
    void placeAgent(NavMeshAgent& agent);
    void unplaceAgent(NavMeshAgent& agent);
    void ensureBaked();

    // Per-frame steps of onUpdate
    void beforeCrowd(NavMeshAgent& agent, float dt);
    void afterCrowd(NavMeshAgent& agent, float dt);
    float pathLength(NavMeshAgent& agent);      // walks the whole corridor
    float remainingLength(NavMeshAgent& agent); // from the crowd's corners of this frame

    bool installMesh(const Layout& layout);
    void afterTilesChanged();
    bool nearest(Vec3 point, Vec3 halfExtents, uint64_t& ref, Vec3& onMesh) const;

    World& world_;
    std::unique_ptr<Impl> impl_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::vector<NavMeshAgent*> agents_;
    bool bakeAttempted_ = false;
    Stats stats_;
};
