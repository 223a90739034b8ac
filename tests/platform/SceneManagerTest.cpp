/*
 * Checks how SceneManager queues, builds and swaps scenes. The fixture registers two scenes whose
 * roots carry a Probe, and the probes and the sceneLoaded handler write into one journal, so its
 * order shows the order of teardown, build and report. A load is only a request: the swap comes at
 * the end of a step or through applyPendingLoads(). Async loads add a stage in which the next
 * scene exists but sleeps.
 */
#include "platform/scene/SceneManager.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes its hooks, updates and routine ticks into a journal shared by the scenes.
class Probe : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    int updates = 0;
    // Lets a test run code from inside the update, where a scene change must not destroy the
    // component that is still executing.
    std::function<void()> onUpdate;

    Probe(std::vector<std::string>* journal, std::string label) : journal(journal), label(std::move(label)) {}
    FIELDS(Probe, label, updates)

    Routine ticking() {
        // The loop never ends by itself, so ticks cease only when the routine is stopped from
        // outside.
        for (;;) {
            co_await nextFrame();
            note("tick");
        }
    }

protected:
    void awake() override { note("awake"); }
    void start() override { note("start"); }
    void update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    void onDestroy() override { note("onDestroy"); }

private:
    // The journal pointer must be set and must outlive the component, since onDestroy() still
    // writes through it.
    void note(const char* what) { journal->push_back(label + "." + what); }
};

// The scene builders and the load handler capture this fixture, and they run later, during steps.
class Scenes : public ::testing::Test {
protected:
    Scenes() : world(World::Config{0.1f, 1}), scenes(world.system<SceneManager>()) {
        scenes.addScene("Menu", 0, [this](World& w) {
            w.createObject("MenuRoot").addComponent<Probe>(&journal, "menu");
        });
        scenes.addScene("Store", 1, [this](World& w) {
            GameObject& root = w.createObject("StoreRoot");
            root.addComponent<Probe>(&journal, "store");
            w.createObject("Shelf", &root.transform());
        });
        loaded = scenes.sceneLoaded.subscribe([this](const std::string& name, int index) {
            journal.push_back("loaded " + name + " " + std::to_string(index));
        });
    }

    // Null means that either the object or its Probe is missing, so check the result before using
    // it where that is in doubt.
    Probe* probe(const char* path) {
        GameObject* o = world.find(path);
        return o ? o->getComponent<Probe>() : nullptr;
    }

    std::vector<std::string> journal; // outlives the world, which still reports onDestroy
    World world;
    // Has to follow world, because it refers to a system obtained from it.
    SceneManager& scenes;
    EventToken loaded = 0;
};

TEST_F(Scenes, aLoadHappensAtTheEndOfTheFrameAndReportsTheScene) {
    EXPECT_EQ(scenes.activeSceneName(), "");
    EXPECT_EQ(scenes.activeSceneIndex(), -1);
    ASSERT_TRUE(scenes.load("Menu"));
    EXPECT_EQ(world.find("MenuRoot"), nullptr);
    world.step();
    ASSERT_NE(probe("MenuRoot"), nullptr);
    EXPECT_EQ(scenes.activeSceneName(), "Menu");
    EXPECT_EQ(scenes.activeSceneIndex(), 0);
    // There is no start entry yet: the scene is built after the frame's updates, so start and the
    // first update belong to the next step.
    EXPECT_EQ(journal, (std::vector<std::string>{"menu.awake", "loaded Menu 0"}));
    world.step();
    EXPECT_EQ(probe("MenuRoot")->updates, 1);
}

TEST_F(Scenes, loadingReplacesTheSceneKeepsDontDestroyOnLoadAndStopsRoutines) {
    scenes.load(0);
    // Carries out the load at once, without a step, so no update has been counted when the test
    // goes on.
    scenes.applyPendingLoads();
    GameObject& music = world.createObject("Music");
    music.addComponent<Probe>(&journal, "music");
    world.dontDestroyOnLoad(music);
    Probe& menu = *probe("MenuRoot");
    world.step();
    menu.startRoutine(menu.ticking());
    world.step();
    // Asked for from inside an update, as a button would.
    menu.onUpdate = [this] { scenes.load(1); };
    journal.clear();

    // The routine ticks first, then the old scene is destroyed and the new one built. The
    // reference menu is dead after this step.
    world.step();
    EXPECT_EQ(world.find("MenuRoot"), nullptr);
    ASSERT_NE(probe("Music"), nullptr);
    ASSERT_NE(world.find("StoreRoot/Shelf"), nullptr);
    EXPECT_EQ(scenes.activeSceneName(), "Store");
    EXPECT_EQ(journal,
              (std::vector<std::string>{"menu.tick", "menu.onDestroy", "store.awake", "loaded Store 1"}));

    journal.clear();
    world.step(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"store.start"}));
    // Music has lived through two steps before the load, the step of the load and three after it:
    // 2 + 1 + 3 = 6.
    EXPECT_EQ(probe("Music")->updates, 6);
}

TEST_F(Scenes, anAsyncLoadWaitsBuiltButAsleepUntilItsActivationIsAllowed) {
    scenes.load("Menu");
    scenes.applyPendingLoads();
    world.step();
    journal.clear();
    auto op = scenes.loadAsync("Store");
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);

    world.step(3);
    EXPECT_FALSE(op->isDone());
    // Progress stays at 0.9 while the scene is built but held back, and reaches 1 on activation.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(scenes.activeSceneName(), "Menu");
    // One step before the request and three since then make 4.
    EXPECT_EQ(probe("MenuRoot")->updates, 4) << "the running scene goes on while the next one waits";
    GameObject* store = world.find("StoreRoot");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->activeSelf());
    // The root keeps its own active flag while the hierarchy counts it as inactive, which is why
    // its awake() has not run.
    EXPECT_FALSE(store->activeInHierarchy());
    EXPECT_TRUE(journal.empty()) << "nothing of the waiting scene ran";
    // What the running scene creates meanwhile belongs to it.
    world.createObject("MenuPopup");

    op->allowSceneActivation = true;
    world.step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes.activeSceneName(), "Store");
    EXPECT_EQ(world.find("MenuRoot"), nullptr);
    // The popup was created after the store had been built, yet it goes away with the menu scene.
    EXPECT_EQ(world.find("MenuPopup"), nullptr);
    ASSERT_TRUE(world.find("StoreRoot/Shelf"));
    EXPECT_TRUE(world.find("StoreRoot/Shelf")->activeInHierarchy());
    EXPECT_EQ(journal, (std::vector<std::string>{"menu.onDestroy", "store.awake", "loaded Store 1"}));
    world.step();
    EXPECT_EQ(probe("StoreRoot")->updates, 1);
}

TEST_F(Scenes, aLoadAskedForBehindAWaitingOneWaitsForIt) {
    auto op = scenes.loadAsync("Store");
    op->allowSceneActivation = false;
    scenes.load("Menu");
    world.step(2);
    EXPECT_EQ(world.find("MenuRoot"), nullptr);
    op->allowSceneActivation = true;
    // One step finishes both requests in order: the store is activated, then the menu replaces it.
    world.step();
    EXPECT_EQ(scenes.activeSceneName(), "Menu");
    EXPECT_EQ(world.find("StoreRoot"), nullptr);
}

TEST_F(Scenes, unknownScenesAreLoggedAndChangeNothing) {
    scenes.load("Menu");
    world.step();
    // The log is shared beyond this test, so old messages are dropped before looking for new ones.
    Log::clear();
    EXPECT_FALSE(scenes.load("Nope"));
    EXPECT_FALSE(scenes.load(7));
    // A failed request still returns an operation, already done, so a caller that waits for
    // isDone() does not hang.
    auto op = scenes.loadAsync("Gone");
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(op->isDone());
    world.step();
    EXPECT_TRUE(Log::contains("Scene not found: Nope"));
    EXPECT_TRUE(Log::contains("Scene not found: 7"));
    EXPECT_TRUE(Log::contains("Scene not found: Gone"));
    EXPECT_EQ(scenes.activeSceneName(), "Menu");
    EXPECT_NE(world.find("MenuRoot"), nullptr);

    // The first call repeats a name with a free index, the second a taken index with a new name.
    // Either clash is refused, and the count stays at 2.
    EXPECT_FALSE(scenes.addScene("Menu", 5, [](World&) {}));
    EXPECT_FALSE(scenes.addScene("Other", 1, [](World&) {}));
    EXPECT_EQ(scenes.sceneCount(), 2);
}

} // namespace
