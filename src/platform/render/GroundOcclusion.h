// GroundOcclusion.h — the light of the static geometry of a scene, baked once into a map over the
// ground. Its red channel holds soft contact shadows: how much of the sky each spot of the ground
// still sees past the walls, shelves and counters standing on it; the lit shader darkens the ground
// and the lower part of everything standing on it by it, so furniture sits on the floor instead of
// floating. Its green channel holds how much of the daylight (sky and sun) reaches under a roof,
// through the openings of the walls round it: 1 in the open, little deep inside a room; the lit
// shader scales the ambient and directional light by it, so a room is lit by its own lamps at night
// and is dark with them off. Its blue and alpha channels hold the sun's shadow on the ground for two
// directions of the sun (two times of day), which low quality blends by `sunWeights` instead of
// drawing a shadow map every frame. Baking is done on the CPU when the scene is built (by the scene, when
// it is drawn) and kept in a cache file named by a hash of the geometry: the same scene loads its
// map, a changed one bakes afresh.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class GameObject;
class Texture2D;

// A box of static geometry in world space: centre, and its three half axes (rotation times half size).
struct OccluderBox {
    Vec3 centre{0.0f};
    Vec3 halfAxes[3] = {Vec3(0.5f, 0, 0), Vec3(0, 0.5f, 0), Vec3(0, 0, 0.5f)};
    bool seeThrough = false; // glass: lets the daylight in, still stands on the ground
};

// The map registered with the renderer while enabled.
class GroundOcclusion : public Component {
public:
    std::shared_ptr<Texture2D> map; // r: contact light left, g: daylight left, b, a: sunlit at the grid's
                                    // two sun directions (255 open); data, not colour
    Vec2 origin{0.0f};              // world x, z of the map's first texel corner
    Vec2 size{0.0f};                // world width (x) and depth (z) the map covers
    float groundHeight = 0.0f;
    float fadeHeight = 0.6f;     // above the ground by this much a surface is no longer darkened
    Vec2 sunWeights{1.0f, 0.0f}; // how much of each baked sun shadow the sun casts now (sum 1)

    FIELDS(GroundOcclusion, groundHeight, fadeHeight)

protected:
    void onEnable() override;
    void onDisable() override;
};

namespace OcclusionBake {

struct Grid {
    Vec2 origin{0.0f}, size{0.0f};
    int width = 0, height = 0; // texels
    float groundHeight = 0.0f;
    // The two ways the sunlight travels whose shadows on the ground are baked; zero: none.
    Vec3 sunTravel[2] = {Vec3(0.0f), Vec3(0.0f)};
};

struct Result {
    std::shared_ptr<Texture2D> map;
    Grid grid;
    uint64_t hash = 0;
    bool rebuilt = false; // false: read from the cache
};

// The boxes of every active mesh renderer under `root` from their meshes' bounds, leaving out
// those `moves` says can move (the renderer knows nothing of what moves them).
std::vector<OccluderBox> gather(GameObject& root, const std::function<bool(GameObject&)>& moves);

// The area the boxes standing on the ground cover, with a margin, at about `texel` world units a
// texel (coarser when it would pass 1024 texels a side).
Grid gridFor(const std::vector<OccluderBox>& boxes, float groundHeight, float texel = 0.08f);

// A hash of the boxes and the grid: equal inputs give equal hashes on every run.
uint64_t hashOf(const std::vector<OccluderBox>& boxes, const Grid& grid);

// The light left at each texel (row-major, z rows), 0..255.
std::vector<uint8_t> bake(const std::vector<OccluderBox>& boxes, const Grid& grid);

// The daylight left at each texel, 0..255: 255 where no roof covers it; under a roof, the share of
// rays toward the sky (from a standing person's chest height, round about and at several heights
// above the horizon) that leave through an opening, glass included, instead of meeting a wall.
std::vector<uint8_t> bakeDaylight(const std::vector<OccluderBox>& boxes, const Grid& grid);

// The sunlight left on the ground at each texel, 0..255, for light travelling along `travel`: the
// boxes' shadows (roofs and glass aside: the daylight map stands for what a roof takes), softened
// over a few texels. All 255 for a zero `travel` or a sun below the horizon.
std::vector<uint8_t> bakeSunShadow(const std::vector<OccluderBox>& boxes, const Grid& grid, Vec3 travel);

// bake() and bakeDaylight() through a cache file in `cacheDir` (created when missing) named by hashOf(); a
// cache file that is unreadable or of the wrong size is baked over. An empty `cacheDir` always bakes.
Result bakeCached(const std::vector<OccluderBox>& boxes, const Grid& grid,
                  const std::filesystem::path& cacheDir);

} // namespace OcclusionBake
