/*
 * Runs a World with a set frame length and checks how its clock turns frame time into fixed steps
 * and updates. A StepCounter on one object tallies both callbacks during world.step, and the tests
 * compare its counts with world.time() afterwards. A change to fixedDeltaTime or timeScale acts on
 * the steps that follow it, so it is made before them.
 */
#include "platform/World.h"

#include <gtest/gtest.h>

namespace {

class StepCounter : public Component {
public:
    int fixedSteps = 0;
    int updates = 0;
    float lastFixedDelta = 0.0f;
    FIELDS(StepCounter, fixedSteps, updates)

protected:
    void fixedUpdate() override {
        ++fixedSteps;
        // Read inside the callback, where deltaTime is the fixed step: 0.02 even when the frame
        // itself lasts 0.3 s.
        lastFixedDelta = world().time().deltaTime;
    }
    void update() override { ++updates; }
};

TEST(Time, fixedStepsFollowTheAccumulatedFrameTime) {
    struct Case {
        const char* name;
        float frame;
        int frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {"sixtieth-second frames", 1.0f / 60.0f, 60, 50}, // 1 s of 0.02 s steps
        {"tenth-second frames", 0.1f, 10, 50},
        {"long frames are capped", 0.3f, 2, 16}, // 15 steps owed per frame, 8 allowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world(World::Config{c.frame, 1});
        auto& counter = world.createObject("Counter").addComponent<StepCounter>();
        world.time().fixedDeltaTime = 0.02f;
        world.step(c.frames);
        EXPECT_EQ(counter.fixedSteps, c.expectedSteps);
        EXPECT_EQ(counter.updates, c.frames);
        EXPECT_FLOAT_EQ(counter.lastFixedDelta, 0.02f);
        EXPECT_EQ(world.time().frameCount, c.frames);
    }
}

TEST(Time, timeScaleZeroFreezesScaledTimeAndFixedStepsButNotRealTime) {
    World world(World::Config{0.1f, 1});
    auto& counter = world.createObject("Counter").addComponent<StepCounter>();
    world.step(2);
    const int stepsBefore = counter.fixedSteps;
    const double timeBefore = world.time().time;
    world.time().timeScale = 0.0f;
    world.step(5);
    EXPECT_EQ(world.time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.1f);
    EXPECT_EQ(world.time().time, timeBefore);
    EXPECT_EQ(counter.fixedSteps, stepsBefore);
    // Two frames before the freeze and five during it make 7 x 0.1 s, so unscaled time has counted
    // the frozen frames too.
    EXPECT_NEAR(world.time().unscaledTime, 0.7, 1e-6);
    EXPECT_NEAR(world.time().realtimeSinceStartup, 0.7, 1e-6); // fixed-frame mode: frames times frame time
    EXPECT_EQ(world.time().frameCount, 7);

    world.time().timeScale = 0.5f;
    world.step();
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.05f);
    EXPECT_NEAR(world.time().time, timeBefore + 0.05, 1e-6);
}

} // namespace
