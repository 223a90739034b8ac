// Two games in one process, as the tests and the benches run them: each world's code sees the
// objects registered in its own world and the subscribers of its own events, never another's,
// and nothing of a world that is gone.
#include "GameTestWorld.h"
#include "ads/MobAdsNetwork.h"
#include "core/BGMLoop.h"
#include "core/GamePlayReferences.h"
#include "core/SoundController.h"
#include "core/TutorialArrow.h"
#include "flow/GamePlayManager.h"
#include "store/CustomerManger.h"
#include "store/CustomerReset.h"
#include "store/StoreManger.h"
#include "store/StoreStatus.h"
#include "story/Level.h"
#include "story/tutorial.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs a callback in its world's frame, as a component's own update would.
class FrameProbe : public Component {
public:
    std::string label;
    std::function<void()> onUpdate;
    FIELDS(FrameProbe, label)

protected:
    void update() override {
        if (onUpdate) onUpdate();
    }
};

// A registered object of the game and how game code reaches it by its static name.
struct Singleton {
    const char* name;
    std::function<Component&(GameObject&)> add;
    std::function<Component*()> seen;
};

// The kind `T` that registers itself under the static name `ref`.
template <class T, class StaticRef> Singleton entry(const char* name, StaticRef& ref) {
    return {name, [](GameObject& o) -> Component& { return o.addComponent<T>(); },
            [&ref]() -> Component* { return ref.get(); }};
}

const std::vector<Singleton>& singletons() {
    static const std::vector<Singleton> table = {
        entry<GamePlayReferences>("GamePlayReferences::Instance", GamePlayReferences::Instance),
        entry<TutorialArrow>("TutorialArrow::instance", TutorialArrow::instance),
        entry<SoundController>("SoundController::instance", SoundController::instance),
        entry<BGMLoop>("BGMLoop::BGM", BGMLoop::BGM),
        entry<MobAdsNetwork>("MobAdsNetwork::instance", MobAdsNetwork::instance),
        entry<GamePlayManager>("GamePlayManager::instance", GamePlayManager::instance),
        entry<Level>("Level::instance", Level::instance),
        entry<tutorial>("tutorial::instance", tutorial::instance),
        entry<CustomerManger>("CustomerReset::customerManger", CustomerReset::customerManger),
    };
    return table;
}

TEST(TwoWorlds, eachWorldsFrameSeesTheObjectsRegisteredInItsOwnWorld) {
    for (const Singleton& s : singletons()) {
        GameTestWorld first;
        GameTestWorld second; // built beside the first, and newer
        Component& inFirst = s.add(first.object("Registered"));
        Component& inSecond = s.add(second.object("Registered"));
        first.step(); // those that register when they first run
        second.step();
        ASSERT_TRUE(inFirst.gameObject().activeSelf()) << s.name << ": the first world's object went";
        ASSERT_TRUE(inSecond.gameObject().activeSelf()) << s.name << ": the second world's object went";

        Component *seenInFirst = nullptr, *seenInSecond = nullptr;
        first.object("Probe").addComponent<FrameProbe>().onUpdate = [&] { seenInFirst = s.seen(); };
        second.object("Probe").addComponent<FrameProbe>().onUpdate = [&] { seenInSecond = s.seen(); };
        first.step();
        second.step();
        EXPECT_EQ(seenInFirst, &inFirst) << s.name;
        EXPECT_EQ(seenInSecond, &inSecond) << s.name;
    }
}

TEST(TwoWorlds, aRegisteredObjectOfAWorldTornDownIsNotSeenFromTheNext) {
    for (const Singleton& s : singletons()) {
        auto first = std::make_unique<GameTestWorld>();
        s.add(first->object("Registered"));
        first->step();
        first.reset();

        GameTestWorld second;
        Component* seen = &second.object("Probe").addComponent<FrameProbe>(); // anything but none
        second.object("Probe").addComponent<FrameProbe>().onUpdate = [&] { seen = s.seen(); };
        second.step();
        EXPECT_EQ(seen, nullptr) << s.name;
    }
}

// A store with its registry under the sign, as the store scene builds it.
struct StoreWorld : GameTestWorld {
    StoreManger* registry = nullptr;
    StoreStatus* sign = nullptr;
    StoreWorld() {
        registry = &object("Registry").addComponent<StoreManger>();
        sign = &object("Sign").addComponent<StoreStatus>();
        step();
    }
};

TEST(TwoWorlds, theOpenSignOfOneWorldOpensOnlyThatWorldsStore) {
    StoreWorld first;
    StoreWorld second;
    int openedInFirst = 0, openedInSecond = 0;
    first.object("Probe").addComponent<FrameProbe>().onUpdate = [&] {
        if (openedInFirst++ == 0) StoreStatus::changeStoreStatus.raise(true);
    };
    second.object("Probe").addComponent<FrameProbe>().onUpdate = [&] { ++openedInSecond; };
    first.step();
    second.step();
    EXPECT_TRUE(first.registry->iSOpen);
    EXPECT_FALSE(second.registry->iSOpen) << "the second world's registry heard the first world's sign";
    EXPECT_EQ(openedInSecond, 1);
}

} // namespace
