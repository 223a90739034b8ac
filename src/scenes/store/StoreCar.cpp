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
#include "scenes/PlayHud.h"
#include "scenes/VehicleKit.h"
#include "scenes/store/StoreAreas.h"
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
    Transform* t = &car.transform();
    const Color paint = Color::fromHex(0xe8a33a), trim = Color::fromHex(0x2a2d31);
    const Color glass{0.2f, 0.27f, 0.33f, 1.0f};
    GameObject& body = props::block(world, "Body", {0.0f, 0.05f, 0.0f}, {1.76f, 0.55f, 4.1f}, paint, t);
    props::block(world, "Bonnet", {0.0f, 0.36f, 1.35f}, {1.7f, 0.08f, 1.3f}, paint, t);
    props::block(world, "Cabin", {0.0f, 0.62f, -0.25f}, {1.56f, 0.6f, 2.1f}, paint, t);
    GameObject& windows =
        props::block(world, "Windows", {0.0f, 0.66f, -0.25f}, {1.58f, 0.42f, 1.9f}, glass, t);
    windows.getComponent<MeshRenderer>()->material().setEmission(Color{0.03f, 0.05f, 0.07f, 1.0f});
    props::block(world, "Windscreen", {0.0f, 0.66f, 0.81f}, {1.44f, 0.42f, 0.04f}, glass, t);
    props::block(world, "RearWindow", {0.0f, 0.66f, -1.31f}, {1.44f, 0.4f, 0.04f}, glass, t);
    props::block(world, "Roof", {0.0f, 0.94f, -0.25f}, {1.5f, 0.05f, 2.0f}, paint, t);
    props::block(world, "BumperFront", {0.0f, -0.12f, 2.08f}, {1.8f, 0.18f, 0.1f}, trim, t);
    props::block(world, "BumperRear", {0.0f, -0.12f, -2.08f}, {1.8f, 0.18f, 0.1f}, trim, t);
    for (int side = -1; side <= 1; side += 2) {
        const std::string s = side < 0 ? "Left" : "Right";
        GameObject& head = props::block(world, "Headlight" + s, {0.6f * float(side), 0.14f, 2.06f},
                                        {0.34f, 0.13f, 0.03f}, Color::fromHex(0xf4f1de), t);
        head.getComponent<MeshRenderer>()->material().setEmission(Color::fromHex(0x6a6a58));
        GameObject& tail = props::block(world, "Taillight" + s, {0.62f * float(side), 0.16f, -2.06f},
                                        {0.3f, 0.12f, 0.03f}, Color::fromHex(0xc0392b), t);
        tail.getComponent<MeshRenderer>()->material().setEmission(Color::fromHex(0x401010));
        props::block(world, "Mirror" + s, {0.92f * float(side), 0.45f, 0.75f}, {0.12f, 0.1f, 0.18f}, trim, t);
    }
    return body;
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
    if (GameObject* tutorials = world.find("TutorialCanvas")) hudSwap.walkingOnly.emplace_back(*tutorials);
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
    if (TimeManager* clock = world.findFirst<TimeManager>()) {
        clock->fpsPlayerPos = *ctx.playerStart;
        clock->playerCar = car.transform();
        clock->playerCarPos = *ctx.carStart;
    }
    ctx.car = &car.transform();
}
