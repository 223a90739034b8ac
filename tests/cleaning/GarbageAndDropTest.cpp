/*
 * Runs the garbage collector and the drop zone in a small test world and checks the labels,
 * objects and flags they leave behind. Two fixtures build the scene objects, wire the references
 * by hand and let frames pass with step() or run(). The total to collect and the level-complete
 * flag are static, so they lie outside the fixtures, and tests that need a certain total set it
 * before the code that reads it runs. Collecting and dropping are tested apart from each other,
 * with bags put straight into the player's hands for the drops.
 */
#include "GameTestWorld.h"

#include "cleaning/DropHere.h"
#include "cleaning/GarbageCollector.h"
#include "core/GamePrefs.h"
#include "core/GlobalFlags.h"
#include "flow/GamePlayManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so the world must come first and a parent such as `bags`
// before the child that names it.
struct GarbageFixture {
    GameTestWorld t;
    GameObject& panel = t.object("CounterPanel");
    Label& counter = t.object("Counter", &panel.transform()).addComponent<Label>();
    GameObject& bags = t.object("Bags");
    GameObject& bag = t.object("GarbageBag", &bags.transform(), {1, 0, 2});
    GarbageCollector& collector = t.object("GarbageCollector").addComponent<GarbageCollector>();

    // The level number is stored before any test steps the world, because the collector chooses
    // whether to show the panel in its first frame. The bag is a template and is switched off, so
    // it does not count as a bag that has appeared.
    explicit GarbageFixture(int level) {
        _GamePrefs::SetCurrentLevelNumber(level);
        bag.setActive(false);
        collector.objectCounter = counter;
        collector.garbageBag = bag;
    }
    // Copies land beside the template under the same parent. Counting active children only leaves
    // the template out, so the result is 0 until the first copy.
    int bagCount() const {
        int n = 0;
        for (int i = 0; i < bags.transform().childCount(); ++i)
            n += bags.transform().child(i)->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
};

// Levels 4, 7 and 9 show the panel. The cases include 5 and 10, which follow a showing level
// directly, and every case gets a fresh world.
TEST(GarbageCollector, theCounterPanelShowsOnlyOnTheTrashLevelsButTheLabelAlwaysUpdates) {
    struct Case {
        int level;
        bool shown;
    };
    for (Case c :
         {Case{1, false}, Case{4, true}, Case{5, false}, Case{7, true}, Case{9, true}, Case{10, false}}) {
        GarbageFixture f(c.level);
        GarbageCollector::totallObjectToCollect = 15;
        f.t.step();
        EXPECT_EQ(f.panel.activeSelf(), c.shown) << "level " << c.level;
        EXPECT_EQ(f.counter.text, "0 / 15");
    }
}

TEST(GarbageCollector, aBagAppearsAtTheTemplateForEveryFifthItem) {
    GarbageFixture f(4);
    f.t.step();
    EXPECT_EQ(f.counter.text, "0 / 0") << "nothing sets the total but the level";
    for (int item = 1; item <= 11; ++item) {
        f.collector.itemCollected();
        // Integer division gives the expected number of bags: items 1 to 4 give 0, items 5 to 9
        // give 1, and items 10 and 11 give 2.
        EXPECT_EQ(f.bagCount(), item / 5) << "after item " << item;
    }
    EXPECT_EQ(f.counter.text, "11 / 0");
    // Child 0 is the template itself, so the first copy is child 1. The null check has to come
    // before the position is read.
    GameObject* copy = f.bags.transform().child(1) ? &f.bags.transform().child(1)->gameObject() : nullptr;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), f.bag.transform().position());
}

struct DropFixture {
    GameTestWorld t;
    Interactor& player = t.player();
    DropHere& zone = t.interactable<DropHere>("DropZone", {0, 0, 2});
    GameObject& button = t.object("DropButton");
    GamePlayManager& results = t.object("GamePlayManager").addComponent<GamePlayManager>();

    DropFixture() {
        button.setActive(false);
        zone.promptText = "Drop Bag";
        zone.interactButton = button;
        // The points lie at x = 0 to 3 relative to the zone, so a bag on the wrong point would
        // also be in a different place.
        for (int i = 0; i < 4; ++i)
            zone.dropPoint.emplace_back(
                t.object("Point" + std::to_string(i), &zone.transform(), {float(i), 0, 0}).transform());
        t.step();
    }
    // Puts a bag in the hands without any pick-up code: it hangs the bag on the pick-up point and
    // sets isPicked. The 40 degree turn lets a test see that a drop resets the rotation.
    Transform& carry(const std::string& name) {
        GameObject& bag = t.object(name, player.pickUpPoint.get());
        bag.transform().setLocalEulerAngles({0, 40, 0});
        player.isPicked = true;
        return bag.transform();
    }
};

TEST(DropHere, withEmptyHandsNothingHappensAndNoButtonShows) {
    DropFixture f;
    f.zone.SetFocus(f.player);
    EXPECT_FALSE(f.button.activeSelf());
    EXPECT_FALSE(f.t.promptShown());
    f.zone.Interact(f.player);
    EXPECT_EQ(f.zone.droppedObjects, 0);
}

TEST(DropHere, eachDropTakesTheNextPointAndFifteenPiecesCompleteOnTheThirdDrop) {
    DropFixture f;
    GarbageCollector::totallObjectToCollect = 15;
    // With five items to a bag, 15 pieces make three drops.
    for (int drop = 1; drop <= 3; ++drop) {
        Transform& bag = f.carry("Bag" + std::to_string(drop));
        f.zone.SetFocus(f.player);
        EXPECT_TRUE(f.button.activeSelf());
        EXPECT_EQ(f.t.promptText(), "Drop Bag");
        f.zone.Interact(f.player);
        EXPECT_FALSE(f.player.isPicked);
        EXPECT_EQ(bag.parent(), f.zone.dropPoint[size_t(drop - 1)].get());
        // No frame has run since Interact, so the bag must be moved to its point at once and not
        // over time.
        EXPECT_EQ(bag.localPosition(), Vec3(0.0f));
        EXPECT_NEAR(glm::length(bag.eulerAngles()), 0.0f, 1e-3f);
        EXPECT_EQ(f.zone.pickedUpItem.get(), &bag);
        f.zone.RemoveFocus(f.player);
        EXPECT_FALSE(f.button.activeSelf());
        f.t.run(0.5f);
    }
    // The loop ran 0.5 s after the third drop, so the flag is still down here. Another 0.6 s makes
    // 1.1 s, past the one-second delay.
    EXPECT_FALSE(LevelShared::levelComplete) << "a second after the last drop";
    f.t.run(0.6f);
    EXPECT_TRUE(LevelShared::levelComplete);

    // Later drops only add to the count.
    f.carry("Extra");
    f.zone.Interact(f.player);
    f.t.run(1.5f);
    EXPECT_EQ(f.zone.droppedObjects, 4);
}

TEST(DropHere, aDropBeyondTheLastPointIsRefusedAndTheHandsStayFull) {
    DropFixture f;
    // One point is left, so the second drop has nowhere to go. The refusal must leave the bag on
    // the pick-up point and the count at 1, and the log numbers drops from 1.
    f.zone.dropPoint.resize(1);
    f.carry("First");
    f.zone.Interact(f.player);
    Transform& second = f.carry("Second");
    f.zone.Interact(f.player);
    EXPECT_TRUE(f.player.isPicked);
    EXPECT_EQ(second.parent(), f.player.pickUpPoint.get());
    EXPECT_EQ(f.zone.droppedObjects, 1);
    EXPECT_TRUE(Log::contains("DropHere 'DropZone' has no drop point for drop 2"));
}

} // namespace
