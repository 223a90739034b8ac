// The store's car ride: getting in and out of the car, the interstitial from the fourth day, the
// exit by the store once a day, and the whole ride in the store scene driven with the on-screen
// pedals and steering.
#include "GameTestWorld.h"
#include "InterAdCounter.h"
#include "StoreDrive.h"
#include "WorkingStore.h"

#include "core/GlobalFlags.h"
#include "core/SavedKeys.h"
#include "daycycle/TimeManager.h"
#include "platform/Registered.h"
#include "platform/input/VirtualControls.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/Rigidbody.h"
#include "platform/player/FirstPersonController.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/CarController.h"
#include "scenes/GameScenes.h"
#include "scenes/store/StorePaths.h"
#include "vehicle/Enter.h"
#include "vehicle/ExitCar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Ride : GameTestWorld {
    Interactor* player = nullptr;
    Enter* enter = nullptr;
    CarController* car = nullptr;
    Rigidbody* body = nullptr;
    GameObject *driveCamera = nullptr, *driveControls = nullptr, *useButton = nullptr;
    InterAdCounter* ads = nullptr;

    explicit Ride(int dayIndex = 0) {
        world.system<Prefs>().setInt(SavedKeys::CurrentDayIndex, dayIndex);
        player = &GameTestWorld::player();
        world.system<Minimap>().setTarget(&player->gameObject());
        ads = &object("InterAd").addComponent<InterAdCounter>();
        world.system<Registered<InterAdPlayer>>().object = *ads;
        driveCamera = &hidden("DriveCamera");
        driveControls = &hidden("DriveControls");
        useButton = &hidden("UseButton");
        enter = &interactable<Enter>("Car", {0.0f, 0.0f, 4.0f}, {1.8f, 1.2f, 4.0f});
        body = &enter->gameObject().addComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        car = &enter->gameObject().addComponent<CarController>();
        enter->promptText = "Get In";
        enter->interactButton = *useButton;
        enter->driveCamera = *driveCamera;
        enter->driveControls = *driveControls;
        enter->carController = *car;
        step();
    }
    void use() {
        world.system<VirtualControls>().press("Interact");
        step();
        world.system<VirtualControls>().release("Interact");
        step();
    }
    void getIn() {
        use();
        ASSERT_TRUE(enter->isRidden());
    }
    GameObject& mapTarget() { return *world.system<Minimap>().target(); }
};

TEST(Enter, seatsThePlayerAndHandsOverToTheDrivingControlsThenSetsThePlayerDown) {
    Ride r;
    EXPECT_FALSE(r.car->isEngineOn);
    EXPECT_TRUE(r.promptShown());
    EXPECT_EQ(r.promptText(), "Get In");
    EXPECT_TRUE(r.useButton->activeSelf());

    r.use();
    GameObject& walker = r.player->gameObject();
    EXPECT_FALSE(walker.activeSelf()) << "hidden while riding";
    EXPECT_EQ(walker.transform().parent(), &r.enter->transform()) << "rides along";
    EXPECT_FALSE(r.controls->activeSelf());
    EXPECT_TRUE(r.driveCamera->activeSelf() && r.driveControls->activeSelf());
    EXPECT_TRUE(r.car->isEngineOn);
    EXPECT_FALSE(r.body->isKinematic);
    EXPECT_EQ(&r.mapTarget(), &r.enter->gameObject());
    EXPECT_EQ(r.instruction(), "Go To Store.");
    EXPECT_FALSE(r.promptShown());
    EXPECT_FALSE(r.useButton->activeSelf());
    EXPECT_EQ(r.enter->GetPlayer(), r.player);

    r.enter->LeaveCar();
    EXPECT_TRUE(walker.activeSelf());
    EXPECT_EQ(walker.transform().parent(), nullptr);
    EXPECT_TRUE(r.controls->activeSelf());
    EXPECT_FALSE(r.driveCamera->activeSelf() || r.driveControls->activeSelf());
    EXPECT_FALSE(r.car->isEngineOn);
    EXPECT_TRUE(r.body->isKinematic) << "parked: nothing pushes it";
    EXPECT_EQ(&r.mapTarget(), &walker);
    EXPECT_FALSE(r.enter->isRidden());
    EXPECT_EQ(r.ads->shown, 0);
}

TEST(Enter, withItsHandsFullThePlayerCannotGetIn) {
    Ride r;
    r.player->RemoveFocus();
    r.step();
    r.player->isPicked = true;
    r.promptUi->HideText();
    r.useButton->setActive(false);
    r.enter->SetFocus(*r.player);
    EXPECT_FALSE(r.promptShown());
    EXPECT_FALSE(r.useButton->activeSelf());
    r.enter->Interact(*r.player);
    EXPECT_TRUE(r.player->gameObject().activeSelf());
    EXPECT_FALSE(r.enter->isRidden());
    EXPECT_FALSE(r.car->isEngineOn);
    EXPECT_TRUE(r.body->isKinematic);
}

class LeavingOnDay : public ::testing::TestWithParam<int> {};

TEST_P(LeavingOnDay, asksForAnInterstitialFromTheFourthDayOn) {
    const int day = GetParam();
    Ride r(day);
    r.getIn();
    r.enter->LeaveCar();
    EXPECT_EQ(r.ads->shown, day > 2 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(DayIndex, LeavingOnDay, ::testing::Values(0, 1, 2, 3, 6));

TEST(Enter, asksForNoSecondInterstitialWithinTenSeconds) {
    Ride r(3);
    r.getIn();
    r.enter->LeaveCar();
    ASSERT_EQ(r.ads->shown, 1);
    EXPECT_FALSE(r.enter->canShowAd);
    r.run(9.0f);
    r.getIn();
    r.enter->LeaveCar();
    EXPECT_EQ(r.ads->shown, 1);
    r.world.time().timeScale = 0.0f; // paused: the ten seconds are game time
    r.run(5.0f);
    EXPECT_FALSE(r.enter->canShowAd);
    r.world.time().timeScale = 1.0f;
    r.run(1.5f);
    EXPECT_TRUE(r.enter->canShowAd);
    r.getIn();
    r.enter->LeaveCar();
    EXPECT_EQ(r.ads->shown, 2);
}

// ---- The exit by the store ----------------------------------------------------------------------

struct Exit : Ride {
    ExitCar* exit = nullptr;
    GameObject* marker = nullptr;
    Transform* exitPos = nullptr;
    Exit() {
        marker = &object("Marker");
        exitPos = &object("PlayerExitPos", nullptr, {5.0f, 0.0f, -3.0f}).transform();
        exitPos->setEulerAngles({0.0f, 30.0f, 0.0f});
        GameObject& bay = object("CarExit", nullptr, {0.0f, 0.0f, 20.0f});
        BoxCollider& zone = bay.addComponent<BoxCollider>();
        zone.isTrigger = true;
        exit = &bay.addComponent<ExitCar>();
        exit->particleEffect = *marker;
        exit->playerExitPos = *exitPos;
        step();
    }
    void arrive() { exit->sendTriggerEnter(*enter->gameObject().getComponent<BoxCollider>()); }
};

TEST(ExitCar, endsTheRideOncePerDaySettingThePlayerDownAtTheExit) {
    Exit e;
    e.getIn();
    GameObject& stranger = e.object("Stranger");
    e.exit->sendTriggerEnter(stranger.addComponent<BoxCollider>());
    EXPECT_TRUE(e.enter->isRidden()) << "only a car ends the ride";

    e.arrive();
    EXPECT_TRUE(e.exit->isExit);
    EXPECT_FALSE(e.enter->isRidden());
    EXPECT_FALSE(e.marker->activeSelf());
    const Transform& feet = e.player->transform();
    EXPECT_NEAR(glm::length(feet.position() - e.exitPos->position()), 0.0f, 1e-4f);
    EXPECT_NEAR(feet.eulerAngles().y, 30.0f, 0.01f);
    EXPECT_TRUE(e.player->gameObject().activeSelf());
    EXPECT_TRUE(e.body->isKinematic);

    e.enter->Interact(*e.player); // back in and through the exit again the same day: the ride goes on
    e.arrive();
    EXPECT_TRUE(e.enter->isRidden());

    TimeManagerShared::startNextDay.raise();
    EXPECT_FALSE(e.exit->isExit);
    EXPECT_TRUE(e.marker->activeSelf());
    e.arrive();
    EXPECT_FALSE(e.enter->isRidden()) << "a new day, a new ride";
}

TEST(ExitCar, listensForTheNextDayOnlyWhileActive) {
    Exit e;
    e.exit->isExit = true;
    e.marker->setActive(false);
    e.exit->gameObject().setActive(false);
    TimeManagerShared::startNextDay.raise();
    EXPECT_TRUE(e.exit->isExit);
    EXPECT_FALSE(e.marker->activeSelf());
}

// ---- The ride in the store scene ----------------------------------------------------------------

struct StoreRide {
    World world{World::Config{1.0f / 60.0f, 1}};
    VirtualControls& controls = world.system<VirtualControls>();

    StoreRide() {
        resetGlobalFlags();
        loadWorkingStore(world);
        world.step(2);
    }
    GameObject& find(const std::string& path) {
        GameObject* o = world.find(path);
        if (!o) ADD_FAILURE() << path;
        return *o;
    }
    // The clock runs out and the day-end button is pressed; returns once the next day has begun.
    void nextDay() { startNextStoreDay(world); }
    void tap(const char* button) {
        controls.press(button);
        world.step();
        controls.release(button);
        world.step(2);
    }
    template <class F>
    bool drive(Transform& car, const std::vector<Vec3>& waypoints, F arrived, float seconds) {
        return driveThrough(world, car, waypoints, arrived, seconds);
    }
};

TEST(StoreCarRide, eachDayStartsByTheCarWhichDrivesToTheStoreAndSetsThePlayerDownByTheDoor) {
    StoreRide s;
    GameObject& player = s.find("Player");
    GameObject& car = s.find("Outside/PlayerCar");
    const Transform& playerStart = s.find("Outside/StartPlaces/Player").transform();
    const Transform& carStart = s.find("Outside/StartPlaces/Car").transform();
    ExitCar& exit = *s.find("Outside/CarExit").getComponent<ExitCar>();
    EXPECT_LT(glm::length(car.transform().position() - carStart.position()), 0.8f) << "on its wheels there";
    EXPECT_GT(glm::length(car.transform().position()), 15.0f) << "away from the store";

    s.nextDay();
    EXPECT_LT(glm::length(player.transform().position() - playerStart.position()), 0.05f);

    // Over to the car and in.
    FirstPersonController& walker = *player.getComponent<FirstPersonController>();
    const Vec3 eye = player.transform().position() + Vec3(0.0f, walker.eyeHeight, 0.0f);
    walker.teleport(player.transform().position(), math::lookRotation(car.transform().position() - eye));
    s.controls.setStick({0.0f, 1.0f});
    for (int i = 0; i < 600 && glm::length(car.transform().position() - player.transform().position()) > 2.6f;
         ++i)
        s.world.step();
    s.controls.setStick({0.0f, 0.0f});
    s.world.step(2);
    s.tap("Interact");
    Enter& enter = *car.getComponent<Enter>();
    ASSERT_TRUE(enter.isRidden());
    EXPECT_TRUE(s.find("PlayerCarControls").activeSelf());
    EXPECT_TRUE(s.find("PlayerCarCamera").activeSelf());
    EXPECT_FALSE(s.find("HUD/InteractButton").activeSelf()) << "the pedals take its corner";
    EXPECT_FALSE(s.find(storepath::kTutorialCanvas).activeSelf()) << "no walking lesson over the car";

    const Vec3 bay = exit.transform().position();
    ASSERT_TRUE(s.drive(
        car.transform(), {{-3.0f, 0.0f, -14.6f}, bay}, [&] { return exit.isExit; }, 60.0f))
        << "stopped at " << car.transform().position().x << ", " << car.transform().position().z;
    EXPECT_FALSE(enter.isRidden());
    EXPECT_TRUE(player.activeSelf());
    const Vec3 setDown = exit.playerExitPos->position();
    EXPECT_LT(glm::length(player.transform().position() - setDown), 0.05f);
    EXPECT_FALSE(s.find("Outside/CarExit/Marker").activeSelf());
    EXPECT_TRUE(s.find("HUD/InteractButton").activeSelf());
    EXPECT_TRUE(s.find(storepath::kTutorialCanvas).activeSelf());
    const Vec3 parked = car.transform().position();
    s.world.runFor(2.0f);
    EXPECT_LT(glm::length(car.transform().position() - parked), 0.05f) << "stays parked";
    EXPECT_LT(car.transform().position().y, 1.0f) << "on the ground";

    // The next day: both back at their places, the exit open again.
    s.nextDay();
    EXPECT_LT(glm::length(player.transform().position() - playerStart.position()), 0.05f);
    EXPECT_LT(glm::length(car.transform().position() - carStart.position()), 0.8f);
    EXPECT_FALSE(exit.isExit);
    EXPECT_TRUE(s.find("Outside/CarExit/Marker").activeSelf());
}

} // namespace
