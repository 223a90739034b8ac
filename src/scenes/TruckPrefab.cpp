#include "scenes/TruckPrefab.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/vehicle/CarController.h"
#include "vehicle/TipperBody.h"
#include "vehicle/taskComplete.h"
#include "vehicle/waterEffect.h"

namespace {

const Color kPaint = Color::fromHex(0x2f8f4e);
const Color kDark = Color::fromHex(0x2b2f33);

GameObject& part(World& world, const std::string& name, Vec3 at, Vec3 size, Color colour, Transform& parent,
                 Vec3 euler = Vec3(0.0f)) {
    GameObject& o = props::block(world, name, at, size, colour, &parent);
    if (euler != Vec3(0.0f)) o.transform().setLocalEulerAngles(euler);
    return o;
}

// Spray rising round the wheels: white blobs that bob while it is shown.
GameObject& spray(World& world, Transform& truck) {
    GameObject& root = world.createObject("WaterSplash", &truck);
    const Color foam{0.85f, 0.93f, 1.0f, 0.7f};
    for (int i = 0; i < 6; ++i) {
        const float x = i % 2 ? 1.25f : -1.25f;
        const float z = -1.9f + float(i / 2) * 1.9f;
        GameObject& blob = props::primitive(world, PrimitiveType::Sphere, "Spray" + std::to_string(i), foam,
                                            &root.transform());
        blob.transform().setLocalPosition({x, -0.1f, z});
        blob.transform().setLocalScale({0.7f, 0.9f, 0.9f});
        blob.getComponent<MeshRenderer>()->material().renderMode = RenderMode::Transparent;
        world.system<Tweens>()
            .localMove(blob.transform(), {x, 0.25f, z}, 0.35f + 0.05f * float(i))
            .setLoops(-1, Loop::Yoyo)
            .setEase(Ease::InOutSine);
    }
    root.setActive(false);
    return root;
}

GameObject& shaped(World& world, PrimitiveType type, const std::string& name, Vec3 at, Vec3 scale,
                   Color colour, Transform& parent, Vec3 euler = Vec3(0.0f)) {
    GameObject& o = props::primitive(world, type, name, colour, &parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalEulerAngles(euler);
    o.transform().setLocalScale(scale);
    return o;
}

GameObject& lit(GameObject& o, Color emission) {
    o.getComponent<MeshRenderer>()->material().setEmission(emission);
    return o;
}

// What makes the cab a lorry's: the rounded roof line, the grille, mirrors on their arms, the
// wheel arches, the step and the tank under the door, the beacon on the roof, the rear lights.
void cabDetails(World& world, Transform& t) {
    const Color arch = Color::fromHex(0x141516), chrome = Color::fromHex(0xb8bcc2);
    shaped(world, PrimitiveType::Capsule, "RoofEdge", {0.0f, 1.66f, 2.7f}, {0.3f, 1.07f, 0.3f}, kPaint, t,
           {0.0f, 0.0f, 90.0f});
    part(world, "Grille", {0.0f, 0.72f, 2.965f}, {1.0f, 0.36f, 0.04f}, kDark, t);
    for (int bar = 0; bar < 4; ++bar)
        part(world, "GrilleBar" + std::to_string(bar), {0.0f, 0.6f + 0.08f * float(bar), 2.99f},
             {1.0f, 0.025f, 0.02f}, chrome, t);
    part(world, "Visor", {0.0f, 1.62f, 3.02f}, {2.0f, 0.05f, 0.16f}, kDark, t, {-10.0f, 0.0f, 0.0f});
    lit(shaped(world, PrimitiveType::Cylinder, "Beacon", {0.0f, 1.8f, 2.3f}, {0.18f, 0.07f, 0.18f},
               Color::fromHex(0xf39c12), t),
        Color::fromHex(0x6a3a05));
    for (int side = -1; side <= 1; side += 2) {
        const float x = float(side);
        const std::string s = side < 0 ? "Left" : "Right";
        part(world, "MirrorArm" + s, {1.22f * x, 1.35f, 2.85f}, {0.25f, 0.04f, 0.04f}, kDark, t);
        part(world, "Mirror" + s, {1.36f * x, 1.25f, 2.85f}, {0.06f, 0.32f, 0.16f}, kDark, t);
        part(world, "Step" + s, {1.05f * x, 0.28f, 2.2f}, {0.2f, 0.05f, 0.5f}, chrome, t);
        part(world, "DoorSeam" + s, {1.102f * x, 0.95f, 1.6f}, {0.006f, 1.3f, 0.012f}, arch, t);
        part(world, "DoorHandle" + s, {1.11f * x, 1.0f, 1.8f}, {0.02f, 0.04f, 0.16f}, chrome, t);
        lit(part(world, "Indicator" + s, {1.0f * x, 0.5f, 2.97f}, {0.14f, 0.1f, 0.04f},
                 Color::fromHex(0xf39c12), t),
            Color::fromHex(0x402806));
        lit(part(world, "Taillight" + s, {0.95f * x, 0.25f, -2.99f}, {0.25f, 0.14f, 0.04f},
                 Color::fromHex(0xc0392b), t),
            Color::fromHex(0x401010));
        for (float axle : {2.0f, -2.0f})
            shaped(world, PrimitiveType::Cylinder, "Arch" + s + (axle > 0 ? "Front" : "Rear"),
                   {1.1f * x, -0.2f, axle}, {1.2f, 0.04f, 1.2f}, arch, t, {0.0f, 0.0f, 90.0f});
    }
    shaped(world, PrimitiveType::Cylinder, "Tank", {-0.85f, 0.1f, 0.9f}, {0.45f, 0.4f, 0.45f}, chrome, t,
           {90.0f, 0.0f, 0.0f});
    part(world, "RearBumper", {0.0f, 0.08f, -3.0f}, {2.2f, 0.18f, 0.1f}, kDark, t);
}

// The bin lift behind the tailgate: two rams up the back of the frame and the cradle a bin is
// hooked on, low and ready; returns the carriage that runs up the posts.
Transform& binLift(World& world, Transform& t) {
    GameObject& lift = world.createObject("BinLift", &t);
    lift.transform().setLocalPosition({0.0f, 0.0f, -3.05f});
    Transform& l = lift.transform();
    const Color steel = Color::fromHex(0x5d6166), ram = Color::fromHex(0xc9ccd0);
    for (int side = -1; side <= 1; side += 2) {
        const float x = 0.7f * float(side);
        part(world, side < 0 ? "PostLeft" : "PostRight", {x, 0.55f, 0.0f}, {0.12f, 1.1f, 0.1f}, steel, l);
        shaped(world, PrimitiveType::Cylinder, side < 0 ? "RamLeft" : "RamRight", {x * 0.7f, 0.7f, -0.05f},
               {0.07f, 0.35f, 0.07f}, ram, l);
    }
    GameObject& carriage = world.createObject("Carriage", &l);
    Transform& c = carriage.transform();
    part(world, "Cradle", {0.0f, 0.3f, -0.08f}, {1.5f, 0.12f, 0.1f}, steel, c);
    for (int tooth = 0; tooth < 5; ++tooth)
        part(world, "Comb" + std::to_string(tooth), {-0.5f + 0.25f * float(tooth), 0.4f, -0.12f},
             {0.05f, 0.14f, 0.04f}, Color::fromHex(0xf1c40f), c);
    return c;
}

} // namespace

TruckParts buildTruck(World& world, const std::string& name, Vec3 position, float yawDegrees,
                      Transform* parent) {
    VehicleBody body;
    body.chassisSize = {2.3f, 1.6f, 6.0f};
    body.chassisCenter = {0.0f, 0.55f, 0.0f};
    body.wheelLayout = {1.05f, 0.0f, 2.0f};
    body.wheelRadius = 0.5f;
    body.wheelWidth = 0.4f;
    body.mass = 2500.0f;
    body.maxEngineForce = 7000.0f;
    body.maxSpeed = 12.0f;
    TruckParts parts;
    GameObject& truck = buildVehicleBody(world, name, position, yawDegrees, body, parent);
    truck.setTag("Player");
    parts.truck = &truck;
    parts.car = truck.getComponent<CarController>();
    Transform& t = truck.transform();

    // The chassis rails, the cab at the front and the open bed behind it.
    part(world, "Frame", {0.0f, 0.05f, 0.0f}, {1.7f, 0.3f, 5.8f}, kDark, t);
    part(world, "Cab", {0.0f, 0.95f, 2.15f}, {2.2f, 1.5f, 1.6f}, kPaint, t);
    GameObject& windscreen = part(world, "Windscreen", {0.0f, 1.25f, 2.96f}, {1.9f, 0.65f, 0.04f},
                                  Color{0.2f, 0.27f, 0.33f, 1.0f}, t);
    windscreen.getComponent<MeshRenderer>()->material().setEmission(Color{0.03f, 0.05f, 0.07f, 1.0f});
    for (int side = -1; side <= 1; side += 2) {
        part(world, side < 0 ? "SideWindowLeft" : "SideWindowRight", {1.11f * float(side), 1.3f, 2.3f},
             {0.03f, 0.55f, 1.0f}, Color{0.2f, 0.27f, 0.33f, 1.0f}, t);
        GameObject& lamp =
            part(world, side < 0 ? "HeadlightLeft" : "HeadlightRight", {0.75f * float(side), 0.5f, 2.97f},
                 {0.4f, 0.18f, 0.04f}, Color::fromHex(0xf4f1de), t);
        lamp.getComponent<MeshRenderer>()->material().setEmission(Color::fromHex(0x3a3a30));
    }
    part(world, "Bumper", {0.0f, 0.2f, 3.0f}, {2.3f, 0.25f, 0.12f}, kDark, t);
    cabDetails(world, t);
    // The body tips on a hinge at its back edge, lifted by the ram in front of it.
    GameObject& tipper = world.createObject("Tipper", &t);
    tipper.transform().setLocalPosition({0.0f, 0.35f, -2.9f});
    part(world, "Hinge", {0.0f, -0.05f, 0.0f}, {2.0f, 0.1f, 0.1f}, kDark, tipper.transform());
    GameObject& ram = shaped(world, PrimitiveType::Cylinder, "Ram", {0.0f, 0.25f, 0.7f},
                             {0.14f, 0.12f, 0.14f}, Color::fromHex(0xc9ccd0), t);
    GameObject& bed = world.createObject("Bed", &tipper.transform());
    bed.transform().setLocalPosition({0.0f, 0.0f, 1.9f});
    Transform& b = bed.transform();
    const Color boards = Color::fromHex(0x8a8f94);
    part(world, "Floor", {0.0f, -0.08f, 0.0f}, {2.2f, 0.16f, 3.8f}, boards, b);
    part(world, "SideLeft", {-1.07f, 0.45f, 0.0f}, {0.06f, 0.9f, 3.8f}, kPaint, b);
    part(world, "SideRight", {1.07f, 0.45f, 0.0f}, {0.06f, 0.9f, 3.8f}, kPaint, b);
    part(world, "Front", {0.0f, 0.45f, 1.87f}, {2.2f, 0.9f, 0.06f}, kPaint, b);
    part(world, "Tailgate", {0.0f, 0.45f, -1.87f}, {2.2f, 0.9f, 0.06f}, kPaint, b);
    parts.bed = &b;
    Transform& carriage = binLift(world, t);
    // The ram stands in the frame under the bed's front and pushes it up at an unload.
    parts.tipper = &truck.addComponent<TipperBody>();
    parts.tipper->body = tipper.transform();
    parts.tipper->ram = ram.transform();
    parts.tipper->liftCarriage = carriage;
    parts.tipper->ramBase = {0.0f, 0.05f, 0.8f};
    parts.tipper->ramTop = {0.0f, -0.16f, 3.7f};

    parts.waterSplash = &spray(world, t);
    parts.splash = &truck.addComponent<waterEffect>();
    parts.splash->waterSplash = *parts.waterSplash;

    parts.rig = buildDrivingRig(world, *parts.car, 9.0f, 3.6f);
    Button& getOut = ui::createButton(parts.rig.canvas->transform(), "GetOutButton", "Get Out",
                                      {170.0f, 64.0f}, Color::fromHex(0xc0392b));
    ui::roundCorners(*getOut.gameObject().getComponent<Image>(), 12.0f);
    getOut.gameObject().getComponent<RectTransform>()->place({1.0f, 1.0f}, {170.0f, 64.0f},
                                                             {-110.0f, -130.0f});
    parts.getOut = &getOut.gameObject();
    parts.zones = &truck.addComponent<taskComplete>();
    parts.zones->getOut = *parts.getOut;
    return parts;
}
