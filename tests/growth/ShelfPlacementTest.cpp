#include "growth/ShelfPlacement.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace placement;

// A 10 x 8 m room with the doors in the front wall (y = 0), their swing inside, a counter on the
// right 1 m from the wall, one shelf against the back wall with its customer spot before it.
FloorPlan smallStore(bool divided = false) {
    FloorPlan plan;
    plan.room = {{0.0f, 0.0f}, {10.0f, 8.0f}};
    plan.entrance = {5.0f, 0.5f};
    plan.obstacles.push_back({{{4.0f, 0.0f}, {6.0f, 1.3f}}, Blocker::DoorSwing});
    plan.obstacles.push_back({{{7.0f, 2.0f}, {9.0f, 3.0f}}, Blocker::Counter});
    plan.obstacles.push_back({{{1.0f, 7.45f}, {3.2f, 8.0f}}, Blocker::Shelf});
    // The shelf's spot, the counter's spot before it and the till's spot in the pocket beside it.
    plan.mustReach = {{2.1f, 6.35f}, {8.0f, 1.5f}, {9.5f, 2.5f}};
    // An inner wall across the room leaves one gap of 2.4 m on the right.
    if (divided) plan.obstacles.push_back({{{0.0f, 4.0f}, {7.6f, 4.2f}}, Blocker::Wall});
    return plan;
}

TEST(ShelfPlacement, posesAreRefusedWhereTheyOverlapOrCutOffAndAllowedElsewhere) {
    struct Case {
        const char* what;
        Vec2 aim;
        int turns;
        bool divided;
        Verdict verdict;
        std::optional<Vec2> centre;
    };
    const Case cases[] = {
        {"open floor", {5.0f, 5.0f}, 0, false, Verdict::Allowed, Vec2(5.0f, 5.0f)},
        {"flush against the back wall", {6.0f, 7.6f}, 0, false, Verdict::Allowed, Vec2(6.0f, 7.725f)},
        {"beside the shelf, not touching it", {4.5f, 7.6f}, 0, false, Verdict::Allowed, Vec2(4.5f, 7.725f)},
        {"through the right wall", {9.6f, 5.0f}, 0, false, Verdict::OverlapsWall, std::nullopt},
        {"across the inner wall", {3.0f, 4.1f}, 0, true, Verdict::OverlapsWall, std::nullopt},
        {"on the shelf", {2.0f, 7.5f}, 0, false, Verdict::OverlapsShelf, std::nullopt},
        {"on the counter", {8.0f, 2.5f}, 1, false, Verdict::OverlapsCounter, std::nullopt},
        {"in the doors' swing", {5.0f, 1.5f}, 0, false, Verdict::OverlapsDoorSwing, std::nullopt},
        {"closing the only gap to the back shelf",
         {8.8f, 4.1f},
         0,
         true,
         Verdict::CutsOffPath,
         Vec2(8.9f, 4.0f)},
        {"standing on the till's spot beside the counter",
         {9.8f, 2.5f},
         1,
         false,
         Verdict::CutsOffPath,
         Vec2(9.725f, 2.5f)},
        {"facing the back wall", {6.0f, 7.6f}, 2, false, Verdict::SpotUnreachable, std::nullopt},
        {"in the gap's open half, turned", {9.0f, 6.0f}, 1, true, Verdict::Allowed, std::nullopt},
    };
    for (const Case& c : cases) {
        ShelfPlacement placement;
        placement.plan = smallStore(c.divided);
        const Pose pose = placement.place(UnitShape{}, c.aim, c.turns);
        EXPECT_EQ(verdictName(pose.verdict), std::string(verdictName(c.verdict))) << c.what;
        if (c.centre) {
            EXPECT_NEAR(pose.centre.x, c.centre->x, 1e-4f) << c.what;
            EXPECT_NEAR(pose.centre.y, c.centre->y, 1e-4f) << c.what;
        }
    }
}

TEST(ShelfPlacement, theAimSnapsToTheGridAndNearAWallFlushAgainstIt) {
    struct Case {
        Vec2 aim;
        int turns;
        Vec2 centre;
    };
    const Case cases[] = {
        {{5.12f, 5.12f}, 0, {5.0f, 5.0f}}, {{5.13f, 5.38f}, 0, {5.25f, 5.5f}},
        {{1.3f, 5.0f}, 0, {1.1f, 5.0f}},   // left edge 0.2 from the wall
        {{1.6f, 5.0f}, 0, {1.1f, 5.0f}},   // 0.4 from the wall still snaps
        {{1.85f, 5.0f}, 0, {1.75f, 5.0f}}, // 0.65 from the wall: on the grid, left as it is
        {{0.5f, 5.0f}, 1, {0.275f, 5.0f}}, // turned, its depth lies across
        {{9.0f, 7.7f}, 0, {8.9f, 7.725f}}, // a corner: flush against both walls
        {{9.6f, 5.0f}, 0, {9.5f, 5.0f}},   // too far from the wall to snap
    };
    for (const Case& c : cases) {
        ShelfPlacement placement;
        placement.plan = smallStore();
        const Pose pose = placement.place(UnitShape{}, c.aim, c.turns);
        EXPECT_NEAR(pose.centre.x, c.centre.x, 1e-4f) << c.aim.x << "," << c.aim.y;
        EXPECT_NEAR(pose.centre.y, c.centre.y, 1e-4f) << c.aim.x << "," << c.aim.y;
    }
}

TEST(ShelfPlacement, quarterTurnsSwapTheFootprintAndSwingTheCustomerSpotRound) {
    ShelfPlacement placement;
    placement.plan = smallStore();
    const UnitShape unit;
    Vec2 spots[4];
    for (int turns = 0; turns < 4; ++turns) {
        const Pose pose = placement.place(unit, {5.0f, 5.0f}, turns);
        const Vec2 size = pose.footprint.max - pose.footprint.min;
        const bool across = turns % 2 == 1;
        EXPECT_NEAR(size.x, across ? unit.depth : unit.width, 1e-4f) << turns;
        EXPECT_NEAR(size.y, across ? unit.width : unit.depth, 1e-4f) << turns;
        EXPECT_FLOAT_EQ(pose.yawDegrees, 90.0f * float(turns));
        EXPECT_NEAR(glm::length(pose.customerSpot - pose.centre), unit.spotDistance, 1e-4f);
        spots[turns] = pose.customerSpot - pose.centre;
    }
    // Unturned it faces -z like the built-in shelves; a quarter turn (yaw 90, as the shelf on the
    // right wall stands) faces -x, into the room from that wall.
    EXPECT_EQ(facing(0), Vec2(0.0f, -1.0f));
    EXPECT_EQ(facing(1), Vec2(-1.0f, 0.0f));
    EXPECT_EQ(facing(2), -facing(0));
    EXPECT_EQ(facing(3), -facing(1));
    EXPECT_EQ(facing(4), facing(0));
    EXPECT_EQ(facing(-1), facing(3));
    EXPECT_NE(spots[0], spots[1]);
}

} // namespace
