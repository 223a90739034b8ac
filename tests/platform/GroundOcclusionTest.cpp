#include "TempDir.h"

#include "platform/render/GroundOcclusion.h"
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

OccluderBox box(Vec3 centre, Vec3 size) {
    OccluderBox b;
    b.centre = centre;
    b.halfAxes[0] = Vec3(size.x * 0.5f, 0, 0);
    b.halfAxes[1] = Vec3(0, size.y * 0.5f, 0);
    b.halfAxes[2] = Vec3(0, 0, size.z * 0.5f);
    return b;
}

// A shelf standing on the floor and a floor slab (flat, shades nothing).
std::vector<OccluderBox> room() {
    return {box({0, 1.0f, 0}, {2.0f, 2.0f, 0.5f}), box({0, -0.05f, 0}, {10.0f, 0.1f, 10.0f})};
}

uint8_t openAt(const std::vector<uint8_t>& open, const OcclusionBake::Grid& g, float x, float z) {
    const int tx = int((x - g.origin.x) / g.size.x * float(g.width));
    const int tz = int((z - g.origin.y) / g.size.y * float(g.height));
    return open[size_t(tz) * size_t(g.width) + size_t(tx)];
}

} // namespace

TEST(GroundOcclusion, theGroundDarkensBesideWhatStandsOnItAndNowhereElse) {
    std::vector<OccluderBox> boxes = room();
    boxes.push_back(box({0, 1.5f, 3.0f}, {1.0f, 0.2f, 1.0f})); // a board in the air: no contact shadow
    const OcclusionBake::Grid grid = OcclusionBake::gridFor(boxes, 0.0f);
    ASSERT_GT(grid.width, 0);
    // Only the standing shelf sets the area: its footprint and the reach of its shade.
    EXPECT_LT(grid.size.y, 2.0f);
    const std::vector<uint8_t> open = OcclusionBake::bake(boxes, grid);
    const uint8_t touching = openAt(open, grid, 0.0f, 0.3f), near = openAt(open, grid, 0.0f, 0.5f),
                  corner = openAt(open, grid, 1.5f, 0.75f);
    EXPECT_LT(touching, 130);
    EXPECT_GT(near, touching);
    EXPECT_LT(near, 255);
    EXPECT_EQ(corner, 255);
}

// The cache is keyed by the geometry: the same boxes read the file, a moved box bakes afresh, and
// a damaged file is baked over instead of trusted.
TEST(GroundOcclusion, theCacheIsRebuiltWhenTheGeometryChanges) {
    TempDir dir;
    const fs::path cache = dir.path() / "cache";
    std::vector<OccluderBox> boxes = room();
    const OcclusionBake::Grid grid = OcclusionBake::gridFor(boxes, 0.0f);

    const OcclusionBake::Result first = OcclusionBake::bakeCached(boxes, grid, cache);
    EXPECT_TRUE(first.rebuilt);
    const OcclusionBake::Result again = OcclusionBake::bakeCached(boxes, grid, cache);
    EXPECT_FALSE(again.rebuilt);
    EXPECT_EQ(again.hash, first.hash);
    EXPECT_EQ(again.map->getPixels(), first.map->getPixels());

    boxes[0].centre.x += 0.25f;
    const OcclusionBake::Result moved = OcclusionBake::bakeCached(boxes, grid, cache);
    EXPECT_TRUE(moved.rebuilt);
    EXPECT_NE(moved.hash, first.hash);
    EXPECT_NE(moved.map->getPixels(), first.map->getPixels());

    for (const auto& file : fs::directory_iterator(cache))
        std::ofstream(file.path(), std::ios::trunc) << "not a map";
    const OcclusionBake::Result damaged = OcclusionBake::bakeCached(boxes, grid, cache);
    EXPECT_TRUE(damaged.rebuilt);
    EXPECT_EQ(damaged.map->getPixels(), moved.map->getPixels());
    EXPECT_FALSE(OcclusionBake::bakeCached(boxes, grid, cache).rebuilt);
}

// A room of four walls under a roof, its front (toward -z) glass: deep inside less daylight is
// left than by the glass, in the open all of it; glass lets the light through where a wall of the
// same size does not.
TEST(GroundOcclusion, daylightUnderARoofComesInThroughItsOpenings) {
    auto room = [](bool glassFront) {
        std::vector<OccluderBox> boxes = {box({0, 1.5f, 10.0f}, {10.0f, 3.0f, 0.2f}),    // back
                                          box({-5.0f, 1.5f, 5.0f}, {0.2f, 3.0f, 10.0f}), // sides
                                          box({5.0f, 1.5f, 5.0f}, {0.2f, 3.0f, 10.0f}),
                                          box({0, 3.1f, 5.0f}, {10.4f, 0.2f, 10.4f}), // roof
                                          box({0, 1.5f, 0.0f}, {10.0f, 3.0f, 0.1f})}; // front
        boxes.back().seeThrough = glassFront;
        return boxes;
    };
    const std::vector<OccluderBox> glass = room(true);
    const OcclusionBake::Grid grid = OcclusionBake::gridFor(glass, 0.0f);
    ASSERT_GT(grid.width, 0);
    const std::vector<uint8_t> lit = OcclusionBake::bakeDaylight(glass, grid);
    const uint8_t byTheGlass = openAt(lit, grid, 0.0f, 0.8f), deepInside = openAt(lit, grid, 0.0f, 9.0f),
                  outside = openAt(lit, grid, 0.0f, -0.4f);
    EXPECT_EQ(outside, 255);
    EXPECT_LT(deepInside, byTheGlass);
    EXPECT_LT(deepInside, 60);
    EXPECT_GT(byTheGlass, 30);
    const std::vector<uint8_t> walled = OcclusionBake::bakeDaylight(room(false), grid);
    EXPECT_LT(openAt(walled, grid, 0.0f, 0.8f), byTheGlass / 4);
}

// The sun's shadow on the ground falls on the far side of what stands in its light, as long as its
// height reaches, and nowhere when the sun is down.
TEST(GroundOcclusion, theSunsShadowFallsAwayFromTheSun) {
    const std::vector<OccluderBox> boxes = {box({0, 1.0f, 0}, {1.0f, 2.0f, 1.0f})};
    OcclusionBake::Grid grid;
    grid.origin = {-4.0f, -4.0f};
    grid.size = {8.0f, 8.0f};
    grid.width = grid.height = 80;
    // Travelling toward +x at 45 degrees: a 2-unit post throws a shadow 2 units long toward +x.
    const std::vector<uint8_t> lit =
        OcclusionBake::bakeSunShadow(boxes, grid, glm::normalize(Vec3(1, -1, 0)));
    EXPECT_LT(openAt(lit, grid, 1.5f, 0.0f), 40);   // in the shadow
    EXPECT_EQ(openAt(lit, grid, -1.5f, 0.0f), 255); // on the sun's side
    EXPECT_EQ(openAt(lit, grid, 3.2f, 0.0f), 255);  // beyond its reach
    EXPECT_EQ(openAt(lit, grid, 1.5f, 2.0f), 255);  // beside it
    const std::vector<uint8_t> night = OcclusionBake::bakeSunShadow(boxes, grid, Vec3(1, 0.2f, 0));
    EXPECT_EQ(std::count(night.begin(), night.end(), uint8_t(255)), std::ptrdiff_t(night.size()));
}
