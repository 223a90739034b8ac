#include "platform/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

bool near(Vec3 a, Vec3 b) {
    return glm::distance(a, b) < 1e-5f;
}

// A watcher reads a transform's version now and then, as the physics and the navigation do, and
// must see it change whenever the transform's world pose changed since its last look, whatever
// moves came in between without a look.
TEST(TransformMoves, aWatcherSeesEveryMoveOfAnAncestorAndTheWorldPoseFollows) {
    World world(World::Config{1.0f / 60.0f, 1});
    Transform& root = world.createObject("Root").transform();
    Transform& arm = world.createObject("Arm", &root).transform();
    Transform& hand = world.createObject("Hand", &arm).transform();
    hand.setLocalPosition(Vec3(0, 0, 1));
    Transform& other = world.createObject("Other").transform();
    Transform* late = nullptr;
    uint64_t seen = hand.poseVersion();

    struct Step {
        std::string name;
        std::function<void()> act;
        bool handMoves;
    };
    const std::vector<Step> steps = {
        {"the root moves", [&] { root.setLocalPosition(Vec3(1, 0, 0)); }, true},
        {"the root moves twice unseen",
         [&] {
             root.setLocalPosition(Vec3(2, 0, 0));
             root.setLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
         },
         true},
        {"the arm moves after the root, unseen",
         [&] {
             root.setLocalPosition(Vec3(3, 0, 0));
             arm.setLocalPosition(Vec3(0, 1, 0));
         },
         true},
        {"nothing moves", [] {}, false},
        {"the root's world pose is read, then it moves",
         [&] {
             (void)root.position();
             root.setLocalPosition(Vec3(4, 0, 0));
         },
         true},
        {"the hand moves under the others to another root",
         [&] {
             root.setLocalPosition(Vec3(5, 0, 0));
             hand.setParent(&other, false);
         },
         true},
        {"the old root moves without the hand", [&] { root.setLocalPosition(Vec3(6, 0, 0)); }, false},
        {"the new root moves", [&] { other.setLocalPosition(Vec3(0, 0, 7)); }, true},
    };
    for (const Step& step : steps) {
        step.act();
        const uint64_t now = hand.poseVersion();
        EXPECT_EQ(now != seen, step.handMoves) << step.name;
        seen = now;
        const Vec3 expected = hand.parent()->transformPoint(hand.localPosition());
        EXPECT_TRUE(near(hand.position(), expected)) << step.name;
    }

    // A child that joins a tree moved since anyone looked still follows its next move.
    root.setLocalPosition(Vec3(8, 0, 0));
    late = &world.createObject("Late", &arm).transform();
    const uint64_t lateSeen = late->poseVersion();
    root.setLocalPosition(Vec3(9, 0, 0));
    EXPECT_NE(late->poseVersion(), lateSeen);
    EXPECT_TRUE(near(late->position(), arm.position()));
}

} // namespace
