#include "GameTestWorld.h"
#include "WorkingStore.h"

#include "growth/StoreFloor.h"
#include "scenes/StoreScene.h"

#include <gtest/gtest.h>

namespace {

using namespace placement;

TEST(StoreFloor, theBuiltStoreGivesEveryShelfCounterAndDoorAndUnitsAreCheckedAgainstThem) {
    GameTestWorld t;
    ASSERT_TRUE(loadWorkingStore(t.world));
    t.world.step();
    ShelfPlacement placement;
    placement.plan = readStoreFloor(
        t.world, {{-StoreLayout::kWidth * 0.5f, 0.0f}, {StoreLayout::kWidth * 0.5f, StoreLayout::kDepth}},
        {0.0f, 0.8f});
    const FloorPlan& plan = placement.plan;
    auto count = [&](Blocker kind) {
        return std::count_if(plan.obstacles.begin(), plan.obstacles.end(),
                             [&](const Obstacle& o) { return o.kind == kind; });
    };
    EXPECT_EQ(count(Blocker::Shelf), 9);
    EXPECT_EQ(count(Blocker::Counter), 1);
    EXPECT_EQ(count(Blocker::DoorSwing), 1);
    EXPECT_GE(count(Blocker::Fixture), 2) << "the plants by the entrance at least";
    ASSERT_GT(plan.mustReach.size(), 9u); // nine shelf spots and the queue
    EXPECT_EQ(placement.unreachedSpots(), 0) << "the store as built must let customers reach every spot";

    struct Case {
        const char* what;
        Vec2 aim;
        int turns;
        Verdict verdict;
    };
    const Case cases[] = {
        {"the free end of the back wall", {4.8f, 11.6f}, 0, Verdict::Allowed},
        {"the island's clothes shelf", {-3.4f, 6.6f}, 0, Verdict::OverlapsShelf},
        {"the counter", {5.0f, 3.2f}, 1, Verdict::OverlapsCounter},
        {"the entrance", {0.0f, 0.8f}, 0, Verdict::OverlapsDoorSwing},
        {"through the left wall", {-7.9f, 1.5f}, 0, Verdict::OverlapsWall},
        {"over the plant by the right of the entrance", {7.0f, 0.9f}, 2, Verdict::OverlapsFixture},
    };
    for (const Case& c : cases) {
        const Pose pose = placement.place(UnitShape{}, c.aim, c.turns);
        EXPECT_EQ(std::string(verdictName(pose.verdict)), verdictName(c.verdict)) << c.what;
    }
}

} // namespace
