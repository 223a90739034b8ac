// The levels scene's garbage truck: its cab door and seat, and the jobs offered at its stops.
#include "core/GamePlayReferences.h"
#include "levels/Town.h"
#include "levels/TruckCab.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/vehicle/CarController.h"
#include "scenes/FlowUi.h"
#include "scenes/TruckPrefab.h"
#include "scenes/gameplay/GamePlayAreas.h"
#include "vehicle/TipperBody.h"

using namespace flowui;

void buildGamePlayTruck(GamePlayContext& ctx) {
    World& world = ctx.world;
    GamePlayReferences& refs = *ctx.refs;
    Canvas& controls = *ctx.controls;
    Transform& c = controls.transform();
    GameObject& onFoot = *ctx.onFoot;
    OnScreenButton& use = *ctx.use;
    Label& promptText = *ctx.promptText;
    TruckParts truck = buildTruck(world, "Truck", town::kDepotParking, 180.0f);
    GameObject& seat = world.createObject("DriverSeat", &truck.truck->transform());
    seat.transform().setLocalPosition({-0.5f, 1.2f, 2.1f});
    TruckCab& cab = truck.truck->addComponent<TruckCab>();
    cab.interactButton = use.gameObject();
    cab.car = *truck.car;
    cab.driveCamera = *truck.rig.camera;
    cab.driveControls = *truck.rig.controls;
    cab.playControls = controls;
    cab.onFootControls = onFoot;
    cab.driverSeat = seat;
    if (Button* getOut = truck.getOut->getComponent<Button>())
        getOut->onClick.addListener([&cab] { cab.GetOut(); });
    auto truckJob = [&](const char* name, const char* caption, float y, Color colour) {
        Button& b = button(c, name, caption, {1.0f, 0.5f}, {-150.0f, y}, {220.0f, 72.0f}, colour);
        TruckJob& job = b.gameObject().addComponent<TruckJob>();
        job.getOut = *truck.getOut;
        b.onClick.addListener([&job] { job.Done(); });
        b.gameObject().setActive(false); // offered while the truck stands at its stop
        return Ref<GameObject>(b.gameObject());
    };
    refs.loadButton = truckJob("LoadButton", "Load", 60.0f, kGreen);
    refs.unLoadButton = truckJob("UnloadButton", "Unload", 60.0f, kBlue);
    if (Button* unload = refs.unLoadButton->getComponent<Button>())
        unload->onClick.addListener([tipper = Ref<TipperBody>(*truck.tipper)] {
            if (TipperBody* body = tipper.get()) body->Unload();
        });
    refs.refillFuelButton = truckJob("RefillButton", "Refill", 60.0f, Color::fromHex(0xc0392b));
    refs.garbageTruck = truck.truck->transform();
    refs.promptText = promptText;

    ctx.cab = &cab;
}
