// The player's car: parked down the street at the start of each day with the player beside it,
// driven to the store, and the exit bay in front of the entrance where the ride ends and the
// player is set down by the door.
#include "core/GameLayers.h"
#include "core/GlobalFlags.h"
#include "core/Interactor.h"
#include "daycycle/TimeManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/vehicle/CarController.h"
#include "props/CarBody.h"
#include "scenes/PlayHud.h"
#include "scenes/VehicleKit.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "vehicle/Enter.h"
#include "vehicle/ExitCar.h"

using namespace storescene;

namespace {

// ---- Scene glue ---------------------------------------------------------------------------------

// On the driving controls: the walking HUD's use button and reticle step aside while they are up.
class DrivingHud : public Component {
public:
    std::vector<Ref<GameObject>> walkingOnly;
    FIELDS(DrivingHud, walkingOnly)

protected:
    void onEnable() override { showWalking(false); }
    void onDisable() override { showWalking(true); }

private:
    void showWalking(bool shown) {
        for (const Ref<GameObject>& o : walkingOnly)
            if (GameObject* g = o.get()) g->setActive(shown);
    }
};

// A day that ends with the player still at the wheel starts with the player on foot: the ride is
// over before the next day puts player and car back at their places. No interstitial for it, the
// next day's transition shows one already.
class RideEndsWithTheDay : public Component {
public:
    Ref<Enter> car;
    FIELDS(RideEndsWithTheDay, car)

protected:
    void onEnable() override {
        token_ = TimeManagerShared::startNextDay.subscribe([this] { endRide(); });
    }
    void onDisable() override { TimeManagerShared::startNextDay.unsubscribe(token_); }

private:
    void endRide() {
        Enter* enter = car.get();
        if (!enter || !enter->isRidden()) return;
        const bool mayShowAd = enter->canShowAd;
        enter->canShowAd = false;
        enter->LeaveCar();
        enter->canShowAd = mayShowAd;
    }
    EventToken token_ = 0;
};

// ---- The places -----------------------------------------------------------------------------------

// The exit bay: the free bays of the car park in front of the entrance, between the parked cars.
// The ride ends when the car's nose reaches the far part of the bay, so it stops parked in it.
const Vec3 kExitBay{2.0f, 0.0f, -7.8f};
const Vec3 kExitZone{0.0f, 1.0f, 1.9f}; // the trigger's centre from the bay's
const Vec3 kExitZoneSize{7.0f, 2.0f, 1.8f};
const Vec3 kPlayerExit{1.2f, 0.0f, -3.9f}; // on the pavement, facing the doors

// ---- The car ------------------------------------------------------------------------------------

GameObject& carLooks(World& world, GameObject& car) {
    // The body's sills sit a wheel's radius above the road, under the chassis box of the car.
    GameObject& pivot = world.createObject("Looks", &car.transform());
    pivot.transform().setLocalPosition({0.0f, -0.225f, 0.0f});
    CarStyle style;
    style.shape = CarShape::Hatchback;
    style.paint = Color::fromHex(0xe8a33a);
    style.halfWheelbase = 1.3f;
    style.axleHeight = 0.025f; // the wheels hang 0.2 m under the chassis centre
    style.archRadius = 0.42f;
    return carbody::build(world, style, pivot.transform());
}

// ---- The exit bay -------------------------------------------------------------------------------

GameObject& exitMarker(World& world, Transform& bay) {
    GameObject& marker = world.createObject("Marker", &bay);
    const Color glow = Color::fromHex(0xffc21a);
    GameObject& pad = props::block(world, "Pad", {0.0f, 0.015f, 0.0f}, {3.2f, 0.01f, 4.8f},
                                   Color{1.0f, 0.8f, 0.1f, 0.35f}, &marker.transform());
    pad.getComponent<MeshRenderer>()->material().renderMode = RenderMode::Transparent;
    pad.getComponent<MeshRenderer>()->material().setEmission(Color{0.35f, 0.26f, 0.03f, 1.0f});
    for (int side = -1; side <= 1; side += 2)
        props::block(world, side < 0 ? "EdgeLeft" : "EdgeRight", {1.6f * float(side), 0.02f, 0.0f},
                     {0.12f, 0.01f, 4.8f}, glow, &marker.transform())
            .getComponent<MeshRenderer>()
            ->material()
            .setEmission(glow);
    GameObject& arrow =
        buildGuidanceArrow(world, "Arrow", bay.position() + Vec3(0.0f, 2.2f, 0.0f), &marker.transform());
    arrow.transform().setLocalScale(Vec3(3.0f));
    return marker;
}

} // namespace

void buildStoreCar(StoreContext& ctx) {
    World& world = ctx.world;
    if (!ctx.carStart || !ctx.playerStart) {
        Log::error("The store's car needs its start places; built without a car");
        return;
    }

    VehicleBody build;
    build.chassisSize = {1.8f, 1.25f, 4.2f}; // up to the roof, so the player's eye can pick it
    build.chassisCenter = {0.0f, 0.35f, 0.0f};
    build.maxSpeed = 12.0f;
    GameObject& car = buildVehicleBody(world, "PlayerCar", ctx.carStart->position(),
                                       ctx.carStart->eulerAngles().y, build, ctx.outside);
    car.setLayer(world.layers().nameToLayer(GameLayers::Interactable));
    car.getComponent<Rigidbody>()->isKinematic = true; // parked
    GameObject& body = carLooks(world, car);
    CarController& controller = *car.getComponent<CarController>();
    DrivingRig rig = buildDrivingRig(world, controller);
    Enter& enter = car.addComponent<Enter>();
    enter.promptText = "Get In";
    enter.meshRenderer = *body.getComponent<MeshRenderer>();
    enter.driveCamera = *rig.camera;
    enter.driveControls = *rig.controls;
    enter.carController = controller;
    DrivingHud& hudSwap = rig.controls->addComponent<DrivingHud>();
    for (GameObject* o : {ctx.hud.interactButton, ctx.hud.reticle})
        if (o) hudSwap.walkingOnly.emplace_back(*o);
    // An open tutorial card teaches walking and would sit over the car in the chase view.
    if (GameObject* tutorials = world.find(storepath::kTutorialCanvas))
        hudSwap.walkingOnly.emplace_back(*tutorials);
    car.addComponent<RideEndsWithTheDay>().car = enter;

    GameObject& bay = world.createObject("CarExit", ctx.outside);
    bay.transform().setPosition(kExitBay);
    BoxCollider& zone = bay.addComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = kExitZoneSize;
    zone.center = kExitZone;
    ExitCar& exit = bay.addComponent<ExitCar>();
    exit.particleEffect = exitMarker(world, bay.transform());
    exit.playerExitPos = pivot(world, "PlayerExitPos", kPlayerExit - kExitBay, Vec3(0.0f), &bay.transform());

    Minimap& map = world.system<Minimap>();
    map.addMarker(car, Color::fromHex(0xe8a33a), "car");
    map.addMarker(bay, Color::fromHex(0xffc21a), "exit");

    // Each next day starts by the car (the story puts the player there while the store is not ready).
    // Inactive too: a scene loaded behind a loading screen is built held, every root inactive.
    if (TimeManager* clock = world.findFirst<TimeManager>(true)) {
        clock->fpsPlayerPos = *ctx.playerStart;
        clock->playerCar = car.transform();
        clock->playerCarPos = *ctx.carStart;
    }
    ctx.car = &car.transform();
}
