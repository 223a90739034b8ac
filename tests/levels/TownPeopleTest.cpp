// The town's people in the levels: each an articulated figure in a look of the town, the foreman
// at the depot but on the day he is off sick, and the walkers stepping in time with their pace.
#include "levels/TownPeople.h"
#include "levels/LevelBook.h"
#include "levels/TownWalker.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "store/CustomerFigure.h"
#include "story/LevelDescription.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

Vec3 flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

TEST(TownPeople, everyPersonOfTheLevelsIsAFigureOfSegmentsInALookOfTheTown) {
    World world(World::Config{1.0f / 60.0f, 1});
    GameObject& parent = world.createObject("Level");
    for (const LevelDescription& level : levelbook::levels()) {
        SCOPED_TRACE(level.title);
        const bool foreman = std::any_of(level.people.begin(), level.people.end(),
                                         [](const LevelPerson& p) { return p.name == "Foreman"; });
        EXPECT_EQ(foreman, level.number != 10) << "the foreman is at the depot but when he is off sick";
        for (const LevelPerson& person : level.people) {
            EXPECT_TRUE(townpeople::knownLook(person.name)) << person.name;
            GameObject& built = townpeople::build(world, person, parent.transform());
            for (const char* part :
                 {"Body/Hips/Spine/Neck/Head/Face", "Body/Hips/Spine/Neck/Head/Mouth",
                  "Body/Hips/Spine/LeftArm/Elbow/Hand/Palm", "Body/Hips/LeftLeg/Knee/Foot/Sole"})
                EXPECT_NE(built.transform().find(part), nullptr) << person.name << " lacks " << part;
            EXPECT_NE(built.getComponent<CustomerFigure>(), nullptr) << person.name;
            EXPECT_EQ(built.getComponent<TownWalker>() != nullptr, !person.round.empty()) << person.name;
        }
    }
}

// The slowest and the fastest walker of the town, each down a long straight of pavement: a foot
// that carries the body stays where it landed.
TEST(TownPeople, aWalkersPlantedFootStaysWhereItLandedAtTheSlowestAndFastestPace) {
    std::vector<LevelPerson> walkers;
    for (const LevelPerson& person : levelbook::levels().front().people)
        if (!person.round.empty()) walkers.push_back(person);
    ASSERT_GE(walkers.size(), 2u);
    std::sort(walkers.begin(), walkers.end(),
              [](const LevelPerson& a, const LevelPerson& b) { return a.speed < b.speed; });
    for (LevelPerson person : {walkers.front(), walkers.back()}) {
        SCOPED_TRACE(person.name);
        World world(World::Config{1.0f / 60.0f, 1});
        GameObject& parent = world.createObject("Level");
        person.at = {0.0f, 0.0f, 0.0f};
        person.yaw = 90.0f;
        person.round = {{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}};
        GameObject& walker = townpeople::build(world, person, parent.transform());
        CustomerFigure& figure = *walker.getComponent<CustomerFigure>();
        figure.poseWithoutGraphics = true;
        Transform* feet[] = {figure.leftFoot.get(), figure.rightFoot.get()};
        const float dt = 1.0f / 60.0f;
        float fastestPlanted = 0.0f, body = 0.0f;
        int planted[2] = {}, swinging[2] = {};
        Vec3 last[2], lastBody;
        bool wasPlanted[2] = {};
        for (int frame = 0; frame < 8 * 60; ++frame) {
            world.step();
            if (frame >= 90) { // after setting off
                body = std::max(body, glm::length(flat(walker.transform().position() - lastBody)) / dt);
                for (int side = 0; side < 2; ++side) {
                    const Vec3 at = feet[side]->position();
                    const bool down = figure.footPlanted(side);
                    if (down && wasPlanted[side])
                        fastestPlanted = std::max(fastestPlanted, glm::length(flat(at - last[side])) / dt);
                    (down ? planted : swinging)[side] += 1;
                }
            }
            lastBody = walker.transform().position();
            for (int side = 0; side < 2; ++side) {
                last[side] = feet[side]->position();
                wasPlanted[side] = figure.footPlanted(side);
            }
        }
        EXPECT_NEAR(body, person.speed, 0.01f) << "walks at its own pace";
        EXPECT_LT(fastestPlanted, 0.1f * person.speed) << "a planted foot slides";
        for (int side = 0; side < 2; ++side) {
            EXPECT_GT(planted[side], 60) << "foot " << side;
            EXPECT_GT(swinging[side], 45) << "foot " << side;
        }
    }
}

} // namespace
