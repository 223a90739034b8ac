// The levels' own pieces between the cleaning and vehicle parts: the truck's cab hands the
// registry its seat and gives the walker back beside the door; a piece of trash counts when it
// lands in the basket and not when its whole group is put away, and every fifth leaves a bag of
// its own name in a place of its own; the lake's splash lies under the result panels.
#include "GameTestWorld.h"
#include "SceneOpening.h"

#include "cleaning/GarbageCollector.h"
#include "core/GamePlayReferences.h"
#include "levels/TrashRound.h"
#include "levels/TruckCab.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/CarController.h"
#include "scenes/GameScenes.h"
#include "scenes/gameplay/GamePlayPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(TruckCab, gettingInSeatsTheDriverAndGettingOutSetsTheWalkerDownBesideTheDoor) {
    GameTestWorld t;
    Interactor& walker = t.player();
    GameObject& refsObject = t.object("Refs");
    GamePlayReferences& refs = refsObject.addComponent<GamePlayReferences>();
    refs.Player = walker.gameObject();

    GameObject& truck = t.object("Truck", nullptr, {10.0f, 0.0f, 0.0f});
    truck.transform().setEulerAngles({0.0f, 90.0f, 0.0f}); // facing +X
    truck.addComponent<Rigidbody>().isKinematic = true;
    truck.addComponent<BoxCollider>().size = {2.0f, 1.5f, 5.0f};
    CarController& car = truck.addComponent<CarController>();
    GameObject& seat = t.object("Seat", &truck.transform());
    GameObject& driveCamera = t.object("DriveCamera");
    GameObject& driveControls = t.object("DriveControls");
    Canvas& driving = driveControls.addComponent<Canvas>();
    driveCamera.setActive(false);
    driveControls.setActive(false);
    GameObject& play = t.object("PlayControls");
    Canvas& controls = play.addComponent<Canvas>();
    TruckCab& cab = truck.addComponent<TruckCab>();
    cab.car = car;
    cab.driveCamera = driveCamera;
    cab.driveControls = driveControls;
    cab.playControls = controls;
    cab.onFootControls = *t.controls;
    cab.driverSeat = seat;
    t.step();

    cab.Interact(walker);
    t.step();
    EXPECT_TRUE(cab.seated);
    EXPECT_FALSE(walker.gameObject().activeSelf());
    EXPECT_EQ(refs.Player.get(), &seat);
    EXPECT_TRUE(driveCamera.activeSelf());
    EXPECT_TRUE(driveControls.activeSelf());
    EXPECT_FALSE(t.controls->activeSelf());
    EXPECT_FALSE(car.rigidbody()->isKinematic);
    EXPECT_TRUE(car.isEngineOn);

    // A cut-scene takes the controls: the driving controls and the engine go with them.
    controls.setEnabled(false);
    t.step();
    EXPECT_FALSE(driving.enabled());
    EXPECT_FALSE(car.isEngineOn);
    controls.setEnabled(true);
    t.step();
    EXPECT_TRUE(driving.enabled());
    EXPECT_TRUE(car.isEngineOn);

    cab.GetOut();
    EXPECT_FALSE(cab.seated);
    EXPECT_TRUE(walker.gameObject().activeSelf());
    EXPECT_EQ(refs.Player.get(), &walker.gameObject());
    EXPECT_FALSE(driveCamera.activeSelf());
    EXPECT_TRUE(t.controls->activeSelf());
    EXPECT_TRUE(car.rigidbody()->isKinematic);
    EXPECT_FALSE(car.isEngineOn);
    // The door is on the truck's left, by the cab: facing +X, its left is towards +Z.
    const Vec3 feet = walker.transform().position();
    EXPECT_NEAR(feet.x, 10.0f + cab.doorOffset.z, 0.01f);
    EXPECT_NEAR(feet.z, -cab.doorOffset.x, 0.01f);

    // Nobody gets in carrying something.
    walker.isPicked = true;
    cab.Interact(walker);
    EXPECT_FALSE(cab.seated);
}

TEST(TrashTally, aPieceCountsWhenItLandsNotWhenItsGroupIsPutAwayAndEveryFifthLeavesItsOwnBag) {
    GameTestWorld t;
    GameObject& level = t.object("Level");
    GarbageCollector& counter = level.addComponent<GarbageCollector>();
    GameObject& bag = t.object("GarbageBag", &level.transform(), {1.0f, 0.3f, 0.0f});
    bag.setActive(false);
    counter.garbageBag = bag;
    GameObject& group = t.object("Trash", &level.transform());
    GameObject& hands = t.object("Hands");
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 12; ++i) {
        GameObject& piece = t.object("Piece" + std::to_string(i), &group.transform());
        TrashTally& tally = piece.addComponent<TrashTally>();
        tally.collector = counter;
        tally.home = group.transform();
        pieces.push_back(&piece);
    }
    t.step();

    // Landed in the basket (under the hands) and put away: counted, and back in its group.
    for (int i = 0; i < 10; ++i) {
        pieces[size_t(i)]->transform().setParent(&hands.transform(), true);
        pieces[size_t(i)]->setActive(false);
    }
    EXPECT_EQ(counter.itemsCollected, 10);
    EXPECT_EQ(hands.transform().childCount(), 0u);
    EXPECT_NE(level.transform().find("GarbageBag1"), nullptr);
    EXPECT_NE(level.transform().find("GarbageBag2"), nullptr);
    const Vec3 first = level.transform().find("GarbageBag1")->position();
    const Vec3 second = level.transform().find("GarbageBag2")->position();
    EXPECT_GT(glm::length(second - first), 0.5f); // side by side, not one inside the other

    // The basket's end puts the rest of the group away: nothing more is counted.
    group.setActive(false);
    EXPECT_EQ(counter.itemsCollected, 10);
}

// A canvas draws its children in order: a later one covers an earlier one.
int drawOrder(const Transform& canvas, const std::string& name) {
    for (int i = 0; i < canvas.childCount(); ++i)
        if (canvas.child(i)->gameObject().name() == name) return i;
    ADD_FAILURE() << "no " << name;
    return -1;
}

TEST(LakeSplash, theScreenUnderWaterLiesUnderThePanelsThatFollowIt) {
    GameTestWorld t;
    openGameScene(t.world, "GamePlay");
    const Transform& panels = t.world.find(gameplaypath::kPanels)->transform();
    const int splash = drawOrder(panels, "Splash");
    for (const char* panel : {"LevelFailedPanel", "PausePanel", "LevelCompletePanel"})
        EXPECT_LT(splash, drawOrder(panels, panel)) << panel << " veiled by the splash";
}

} // namespace
