// World::current(): the world whose frame or lifecycle callback runs, else the newest one alive;
// none once every world is gone, in whatever order they went.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(RunningWorld, outsideAFrameCurrentIsTheNewestWorldAliveWhateverOrderTheyGoIn) {
    struct Case {
        const char* name;
        std::vector<int> goingOrder; // indices of the worlds, built 0, 1, 2
    };
    const Case cases[] = {
        {"newest first", {2, 1, 0}},
        {"oldest first", {0, 1, 2}},
        {"middle first", {1, 0, 2}},
        {"newest, then oldest", {2, 0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<World>> worlds;
        for (int i = 0; i < 3; ++i)
            worlds.push_back(std::make_unique<World>());
        for (int going : c.goingOrder) {
            worlds[size_t(going)].reset();
            World* newest = nullptr;
            for (const auto& w : worlds)
                if (w) newest = w.get();
            EXPECT_EQ(World::current(), newest) << c.name << ", after world " << going << " went";
        }
    }
}

// Notes which world is current in each of its hooks.
class WhereAmI : public Component {
public:
    std::vector<World*> seen;
    int label = 0;
    FIELDS(WhereAmI, label)

protected:
    void awake() override { seen.push_back(World::current()); }
    void onEnable() override { seen.push_back(World::current()); }
    void update() override { seen.push_back(World::current()); }
    void onDisable() override { seen.push_back(World::current()); }
};

TEST(RunningWorld, anOlderWorldsHooksRunWithThatWorldCurrent) {
    World older;
    World newer;
    WhereAmI& probe = older.createObject("Probe").addComponent<WhereAmI>(); // awake, onEnable
    older.step();                                                           // update
    probe.gameObject().setActive(false);                                    // onDisable
    ASSERT_EQ(probe.seen.size(), 4u);
    for (World* seen : probe.seen)
        EXPECT_EQ(seen, &older);
    EXPECT_EQ(World::current(), &newer);
}

} // namespace
