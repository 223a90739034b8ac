// The levels' truck: its zone sensor, its splash, the water hazard's rules and the whole truck
// driven through a loading zone into the lake.
#include "GameTestWorld.h"

#include "core/GamePlayReferences.h"
#include "core/GamePrefs.h"
#include "flow/GamePlayManager.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/CarController.h"
#include "scenes/TruckPrefab.h"
#include "vehicle/ExitVehicle.h"
#include "vehicle/Finish.h"
#include "vehicle/taskComplete.h"
#include "vehicle/waterEffect.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Zones : GameTestWorld {
    GamePlayReferences* refs = nullptr;
    GameObject* load = nullptr;
    GameObject* unload = nullptr;
    GameObject* refill = nullptr;
    GameObject* getOut = nullptr;
    taskComplete* sensor = nullptr;

    GameObject& hidden(const std::string& name) {
        GameObject& o = object(name);
        o.setActive(false);
        return o;
    }
    Zones() {
        load = &hidden("LoadButton");
        unload = &hidden("UnloadButton");
        refill = &hidden("RefillFuelButton");
        getOut = &object("GetOutButton");
        GameObject& refsObject = object("References");
        refs = &refsObject.addComponent<GamePlayReferences>();
        refs->loadButton = *load;
        refs->unLoadButton = *unload;
        refs->refillFuelButton = *refill;
        sensor = &object("Truck").addComponent<taskComplete>();
        sensor->getOut = *getOut;
    }
    Collider& zone(const std::string& tag) {
        GameObject& o = object(tag + "Zone");
        o.setTag(tag);
        BoxCollider& box = o.addComponent<BoxCollider>();
        box.isTrigger = true;
        return box;
    }
    // Which of the three buttons show, as "load unload refill" initials ("L--").
    std::string buttons() const {
        return std::string(load->activeSelf() ? "L" : "-") + (unload->activeSelf() ? "U" : "-") +
               (refill->activeSelf() ? "R" : "-");
    }
};

struct ZoneCase {
    const char* tag;
    const char* inside; // buttons shown inside the zone
    bool getOutInside;  // the get-out button inside the zone
};
void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.tag;
}

class TruckZones : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(TruckZones, aZoneOffersItsButtonInPlaceOfGettingOutUntilTheTruckLeaves) {
    const ZoneCase c = GetParam();
    Zones t;
    Collider& zone = t.zone(c.tag);
    t.sensor->sendTriggerEnter(zone);
    EXPECT_EQ(t.buttons(), c.inside);
    EXPECT_EQ(t.getOut->activeSelf(), c.getOutInside);
    t.sensor->sendTriggerExit(zone);
    EXPECT_EQ(t.buttons(), "---");
    EXPECT_TRUE(t.getOut->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Tags, TruckZones,
                         ::testing::Values(ZoneCase{"LoadGarbage", "L--", false},
                                           ZoneCase{"UnloadGarbage", "-U-", false},
                                           ZoneCase{"RefillFuel", "--R", false},
                                           ZoneCase{"Water", "---", true},
                                           ZoneCase{"Untagged", "---", true}));

TEST(TruckZone, aSwitchedOffZoneOffersNothingButLeavingItStillTakesItsButtonBack) {
    Zones t;
    Collider& zone = t.zone("RefillFuel");
    zone.gameObject().setActive(false);
    t.sensor->sendTriggerEnter(zone);
    EXPECT_EQ(t.buttons(), "---");
    EXPECT_TRUE(t.getOut->activeSelf());

    zone.gameObject().setActive(true);
    t.sensor->sendTriggerEnter(zone);
    EXPECT_EQ(t.buttons(), "--R");
    zone.gameObject().setActive(false); // the task is done while the truck stands in it
    t.sensor->sendTriggerExit(zone);
    EXPECT_EQ(t.buttons(), "---");
    EXPECT_TRUE(t.getOut->activeSelf());
}

TEST(TruckZone, leavingAnotherKindOfVolumeLeavesTheButtonsAlone) {
    Zones t;
    Collider& loading = t.zone("LoadGarbage");
    Collider& water = t.zone("Water");
    t.sensor->sendTriggerEnter(loading);
    t.sensor->sendTriggerExit(water);
    EXPECT_EQ(t.buttons(), "L--");
    EXPECT_FALSE(t.getOut->activeSelf());
}

TEST(WaterSplash, showsOnlyWhileInAVolumeTaggedWater) {
    GameTestWorld t;
    GameObject& splash = t.object("Splash");
    splash.setActive(false);
    waterEffect& effect = t.object("Truck").addComponent<waterEffect>();
    effect.waterSplash = splash;
    auto volume = [&](const char* tag) -> Collider& {
        GameObject& o = t.object(std::string(tag) + "Volume");
        o.setTag(tag);
        return o.addComponent<BoxCollider>();
    };
    Collider& puddle = volume("Untagged");
    Collider& lake = volume("Water");
    effect.sendTriggerEnter(puddle);
    EXPECT_FALSE(splash.activeSelf());
    effect.sendTriggerEnter(lake);
    EXPECT_TRUE(splash.activeSelf());
    effect.sendTriggerExit(puddle);
    EXPECT_TRUE(splash.activeSelf());
    effect.sendTriggerExit(lake);
    EXPECT_FALSE(splash.activeSelf());
}

// ---- The water hazard ---------------------------------------------------------------------------

struct Hazard : GameTestWorld {
    GamePlayManager* manager = nullptr;
    Finish* finish = nullptr;
    GameObject* splash = nullptr;

    explicit Hazard(int level) {
        _GamePrefs::SetCurrentLevelNumber(level);
        manager = &object("Flow").addComponent<GamePlayManager>();
        splash = &object("Splash");
        splash->setActive(false);
        GameObject& lake = object("Lake");
        lake.setTag("Water");
        lake.addComponent<BoxCollider>().isTrigger = true;
        finish = &lake.addComponent<Finish>();
        finish->waterEffect = *splash;
        step();
    }
    size_t failures() { return world.routines().runningCount(); } // each one a failedDelay
};

struct HazardCase {
    const char* name;
    const char* tag;
    bool byCollision; // a body hitting the volume rather than entering it
    int level;
    size_t failures; // failure sequences started
    bool splash;
};
void PrintTo(const HazardCase& c, std::ostream* os) {
    *os << c.name << " tagged " << c.tag << (c.byCollision ? " hits" : " enters") << " on level " << c.level;
}

class WaterHazard : public ::testing::TestWithParam<HazardCase> {};

TEST_P(WaterHazard, failsTheLevelOncePerMatchingRule) {
    const HazardCase c = GetParam();
    Hazard t(c.level);
    GameObject& visitor = t.object(c.name);
    visitor.setTag(c.tag);
    BoxCollider& body = visitor.addComponent<BoxCollider>();
    ASSERT_EQ(t.failures(), 0u);
    if (c.byCollision) {
        Collision hit;
        hit.collider = body;
        hit.gameObject = visitor;
        t.finish->sendCollisionEnter(hit);
    } else {
        t.finish->sendTriggerEnter(body);
    }
    EXPECT_EQ(t.failures(), c.failures);
    EXPECT_EQ(t.splash->activeSelf(), c.splash);
}

INSTANTIATE_TEST_SUITE_P(Rules, WaterHazard,
                         ::testing::Values(HazardCase{"Player", "Player", false, 3, 1, true},
                                           HazardCase{"GarbageTruck", "Player", false, 3, 1, true},
                                           HazardCase{"Heli2", "Untagged", false, 3, 1, false},
                                           HazardCase{"OldTank", "Untagged", false, 1, 1, false},
                                           HazardCase{"HeliTankHybrid", "Untagged", false, 3, 2, false},
                                           HazardCase{"TankDriver", "Player", false, 3, 2, true},
                                           HazardCase{"Crate", "Untagged", false, 7, 0, false},
                                           HazardCase{"Player", "Player", true, 3, 1, true},
                                           HazardCase{"Heli2", "Untagged", true, 3, 0, false},
                                           HazardCase{"Heli2", "Untagged", true, 7, 1, false},
                                           HazardCase{"OldTank", "Untagged", true, 6, 0, false},
                                           HazardCase{"OldTank", "Untagged", true, 7, 1, false},
                                           HazardCase{"Crate", "Untagged", true, 7, 0, false}));

TEST(WaterHazard, withoutAGameFlowNothingFailsButTheSplashStillShows) {
    GameTestWorld t;
    GameObject& splash = t.object("Splash");
    splash.setActive(false);
    Finish& finish = t.object("Lake").addComponent<Finish>();
    finish.waterEffect = splash;
    GameObject& player = t.object("Player");
    player.setTag("Player");
    finish.sendTriggerEnter(player.addComponent<BoxCollider>());
    EXPECT_TRUE(splash.activeSelf());
    EXPECT_EQ(t.world.routines().runningCount(), 0u);
}

// ---- The whole truck ----------------------------------------------------------------------------

TEST(Truck, drivenThroughALoadingZoneAndIntoTheLakeItFailsTheLevelOnce) {
    Zones t; // the registry with its three buttons
    GameObject& failedPanel = t.hidden("LevelFailed");
    t.refs->levelFailed = failedPanel;
    _GamePrefs::SetCurrentLevelNumber(3);
    t.object("Flow").addComponent<GamePlayManager>();
    GameObject& ground = t.object("Ground", nullptr, {0.0f, -0.5f, 0.0f});
    ground.addComponent<BoxCollider>().size = {60.0f, 1.0f, 120.0f};
    Collider& loading = t.zone("LoadGarbage");
    loading.transform().setPosition({0.0f, 1.0f, 12.0f});
    static_cast<BoxCollider&>(loading).size = {6.0f, 2.0f, 4.0f};
    GameObject& lake = t.object("Lake", nullptr, {0.0f, 0.5f, 40.0f});
    lake.setTag("Water");
    BoxCollider& water = lake.addComponent<BoxCollider>();
    water.isTrigger = true;
    water.size = {30.0f, 1.0f, 20.0f};
    GameObject& lakeSplash = t.hidden("LakeSplash");
    lake.addComponent<Finish>().waterEffect = lakeSplash;

    TruckParts truck = buildTruck(t.world, "GarbageTruck", {0.0f, 0.0f, 0.0f}, 0.0f);
    truck.zones->getOut = *t.getOut; // the registry fixture's button stands in for the truck's own
    VirtualControls& controls = t.world.system<VirtualControls>();
    t.run(1.5f); // settles on its wheels
    ASSERT_LT(truck.truck->transform().position().z, 0.5f) << "parked in gear";

    truck.car->startEngine();
    controls.press("Accelerate");
    bool offeredLoading = false;
    for (int i = 0; i < 300 && truck.truck->transform().position().z < 12.0f; ++i) {
        t.step();
        offeredLoading = offeredLoading || (t.load->activeSelf() && !t.getOut->activeSelf());
    }
    EXPECT_TRUE(offeredLoading) << "the loading zone offered its button";
    size_t before = t.world.routines().runningCount();
    for (int i = 0; i < 600 && !truck.waterSplash->activeSelf(); ++i)
        t.step();
    EXPECT_EQ(t.buttons(), "---") << "out of the zone";
    EXPECT_TRUE(t.getOut->activeSelf());
    ASSERT_TRUE(truck.waterSplash->activeSelf())
        << "reached the lake at z " << truck.truck->transform().position().z;
    EXPECT_TRUE(lakeSplash.activeSelf());
    EXPECT_EQ(t.world.routines().runningCount(), before + 1) << "one failure for one entry";
    controls.release("Accelerate");
    t.run(0.5f);
    EXPECT_EQ(t.world.routines().runningCount(), before + 1) << "staying in the water fails no more";
    t.run(5.0f);
    EXPECT_TRUE(failedPanel.activeSelf());
}

TEST(ExitVehicle, swapsInTheStandInOnlyWhileSomeoneListens) {
    GameTestWorld t;
    GameObject& button = t.object("ExitButton");
    GameObject& dummy = t.object("DummyVehicle");
    dummy.setActive(false);
    GameObject& cam = t.object("VehicleCam");
    GameObject& driving = t.object("VehicleController");
    GameObject& exitPlace = t.object("ExitPlace", nullptr, {4.0f, 0.0f, -2.0f});
    exitPlace.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    ExitVehicle& exit = exitPlace.addComponent<ExitVehicle>();
    exit.ExitButton = button;
    exit.dummyVehicle = dummy;
    exit.vehicleCam = cam;
    exit.vehicleController = driving;

    exit.onClickExitButton();
    EXPECT_TRUE(button.activeSelf() && cam.activeSelf() && driving.activeSelf() && exitPlace.activeSelf());
    EXPECT_FALSE(dummy.activeSelf());

    GameObject* heard = nullptr;
    EventToken token = ExitVehicle::onExitVehicle.subscribe([&](GameObject& d) { heard = &d; });
    exit.onClickExitButton();
    ExitVehicle::onExitVehicle.unsubscribe(token);
    EXPECT_EQ(heard, &dummy);
    EXPECT_TRUE(dummy.activeSelf());
    EXPECT_NEAR(dummy.transform().position().x, 4.0f, 1e-5f);
    EXPECT_TRUE(sameRotation(dummy.transform().rotation(), {0.0f, 90.0f, 0.0f}));
    EXPECT_FALSE(button.activeSelf() || cam.activeSelf() || driving.activeSelf() || exitPlace.activeSelf());
}

} // namespace
