#include "scenes/VehicleKit.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Props.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"

namespace {

// A wheel: a pivot the car poses (its x axis is the axle) with the tyre and the hub under it.
Transform& wheel(World& world, const std::string& name, Vec3 at, const VehicleBody& body, Transform& car) {
    GameObject& pivot = world.createObject(name, &car);
    pivot.transform().setLocalPosition(at);
    const float d = body.wheelRadius * 2.0f;
    GameObject& tyre =
        props::primitive(world, PrimitiveType::Cylinder, "Tyre", body.tyre, &pivot.transform());
    tyre.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    tyre.transform().setLocalScale({d, body.wheelWidth, d});
    GameObject& hub = props::primitive(world, PrimitiveType::Cylinder, "Hub", body.hub, &pivot.transform());
    hub.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    hub.transform().setLocalScale({d * 0.55f, body.wheelWidth + 0.02f, d * 0.55f});
    // A spoke across the hub, so a turning wheel shows it turns.
    props::block(world, "Spoke", Vec3(0.0f), {body.wheelWidth + 0.04f, d * 0.5f, 0.06f}, body.tyre,
                 &pivot.transform());
    return pivot.transform();
}

} // namespace

GameObject& buildVehicleBody(World& world, const std::string& name, Vec3 position, float yawDegrees,
                             const VehicleBody& body, Transform* parent) {
    GameObject& root = world.createObject(name, parent);
    // Standing on its wheels: the suspension a little compressed under the body's weight.
    const float rideHeight = body.wheelRadius + 0.2f - body.wheelLayout.y;
    root.transform().setPosition(position + Vec3(0.0f, rideHeight, 0.0f));
    root.transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
    Rigidbody& rb = root.addComponent<Rigidbody>();
    rb.mass = body.mass;
    rb.angularDrag = 0.5f;
    BoxCollider& chassis = root.addComponent<BoxCollider>();
    chassis.size = body.chassisSize;
    chassis.center = body.chassisCenter;
    CarController& car = root.addComponent<CarController>();
    car.wheelLayout = body.wheelLayout;
    car.wheelRadius = body.wheelRadius;
    car.maxEngineForce = body.maxEngineForce;
    car.maxSpeed = body.maxSpeed;
    const Vec3 l = body.wheelLayout;
    const float axleY = l.y - 0.2f; // where the wheel centres hang at rest
    const Vec3 points[4] = {{-l.x, axleY, l.z}, {l.x, axleY, l.z}, {-l.x, axleY, -l.z}, {l.x, axleY, -l.z}};
    const char* names[4] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    for (int i = 0; i < 4; ++i)
        car.wheelModels.emplace_back(wheel(world, names[i], points[i], body, root.transform()));
    return root;
}

DrivingRig buildDrivingRig(World& world, CarController& vehicle, float cameraDistance, float cameraHeight) {
    DrivingRig rig;
    const std::string name = vehicle.gameObject().name();
    GameObject& eye = world.createObject(name + "Camera");
    eye.setActive(false);
    Camera& camera = eye.addComponent<Camera>();
    camera.depth = 5.0f; // over the player's eye while it is on
    camera.fieldOfView = 60.0f;
    CarCamera& follow = eye.addComponent<CarCamera>();
    follow.target = vehicle.transform();
    follow.distance = cameraDistance;
    follow.height = cameraHeight;
    rig.camera = &eye;

    Canvas& canvas = ui::createCanvas(world, name + "Controls", 12);
    rig.canvas = &canvas;
    rig.controls = &canvas.gameObject();
    drivingButton(rig, "SteerLeftButton", vehicle.leftButton, "Left", {0.0f, 0.0f}, {130.0f, 130.0f});
    drivingButton(rig, "SteerRightButton", vehicle.rightButton, "Right", {0.0f, 0.0f}, {290.0f, 130.0f});
    drivingButton(rig, "BrakeButton", vehicle.brakeButton, "Brake", {1.0f, 0.0f}, {-300.0f, 110.0f}, 110.0f);
    drivingButton(rig, "AccelerateButton", vehicle.accelerateButton, "Gas", {1.0f, 0.0f}, {-140.0f, 150.0f},
                  140.0f);
    rig.controls->setActive(false);
    return rig;
}

OnScreenButton& drivingButton(DrivingRig& rig, const std::string& name, const std::string& buttonName,
                              const std::string& caption, Vec2 anchor, Vec2 position, float diameter) {
    OnScreenButton& b =
        ui::createOnScreenButton(rig.canvas->transform(), name, buttonName, caption, diameter);
    RectTransform& rect = *b.gameObject().getComponent<RectTransform>();
    rect.place(anchor, Vec2(diameter), position);
    rect.pivot = Vec2(0.5f);
    return b;
}
