#include "props/CarBody.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "scenekit/SceneKit.h"

#include <string>

using storescene::shape;

namespace {

const Color kTrim = Color::fromHex(0x23262a);
const Color kArch = Color::fromHex(0x121314);
const Color kChrome = Color::fromHex(0xb8bcc2);

GameObject& glowing(GameObject& o, Color emission) {
    o.getComponent<MeshRenderer>()->material().setEmission(emission);
    return o;
}

// A tinted pane: a little see-through, and lit a little by the sky it mirrors.
GameObject& pane(World& world, const char* name, Vec3 at, Vec3 size, Vec3 euler, Transform* t) {
    GameObject& glass =
        shape(world, PrimitiveType::Box, name, at, size, Color{0.16f, 0.22f, 0.28f, 0.82f}, t, euler);
    Material& m = glass.getComponent<MeshRenderer>()->material();
    m.renderMode = RenderMode::Transparent;
    m.setEmission(Color{0.05f, 0.07f, 0.09f, 1.0f});
    glass.getComponent<MeshRenderer>()->castShadows = false;
    return glass;
}

} // namespace

namespace carbody {

GameObject& build(World& world, const CarStyle& s, Transform& parent) {
    Transform* t = &parent;
    const float w = s.width, half = s.length * 0.5f, bodyH = 0.52f, r = bodyH * 0.5f;
    const Color paint = s.paint;
    // The lower body: a block with round ends, so nose and tail curve in side view and at the corners.
    GameObject& body =
        shape(world, PrimitiveType::Box, "Body", {0.0f, r, 0.0f}, {w, bodyH, s.length - 2.0f * r}, paint, t);
    for (float end : {-1.0f, 1.0f})
        shape(world, PrimitiveType::Capsule, end > 0 ? "Nose" : "Tail", {0.0f, r, end * (half - r)},
              {bodyH, w * 0.5f, bodyH}, paint, t, {0.0f, 0.0f, 90.0f});
    // Dark arches round the wheels, showing where the body is cut away for them.
    for (float axle : {-1.0f, 1.0f})
        shape(world, PrimitiveType::Cylinder, axle > 0 ? "ArchFront" : "ArchRear",
              {0.0f, s.axleHeight, axle * s.halfWheelbase},
              {s.archRadius * 2.0f, w * 0.5f + 0.01f, s.archRadius * 2.0f}, kArch, t, {0.0f, 0.0f, 90.0f});

    // The glasshouse: how long it is and where its roof ends is the car's shape.
    const bool hatch = s.shape == CarShape::Hatchback, estate = s.shape == CarShape::Estate;
    const float front = half * (hatch ? 0.32f : 0.36f); // foot of the windscreen
    const float back = estate ? -half + 0.25f : hatch ? -half + 0.35f : -half * 0.55f;
    const float roofFront = front - 0.5f, roofBack = back + (estate ? 0.08f : hatch ? 0.25f : 0.45f);
    const float sill = bodyH, roofY = bodyH + 0.48f, inset = 0.12f;
    shape(world, PrimitiveType::Box, "Bonnet", {0.0f, sill - 0.005f, (front + half - r) * 0.5f},
          {w - 0.24f, 0.03f, half - r - front}, paint, t, {2.0f, 0.0f, 0.0f});
    shape(world, PrimitiveType::Box, "Roof", {0.0f, roofY, (roofFront + roofBack) * 0.5f},
          {w - 2.0f * inset, 0.05f, roofFront - roofBack}, paint, t);
    const auto slope = [](float run, float rise) { return glm::degrees(std::atan2(run, rise)); };
    const float screen = slope(front - roofFront, roofY - sill), rear = slope(roofBack - back, roofY - sill);
    const float screenLength = std::hypot(front - roofFront, roofY - sill);
    const float rearLength = std::hypot(roofBack - back, roofY - sill);
    pane(world, "Windscreen", {0.0f, (sill + roofY) * 0.5f, (front + roofFront) * 0.5f},
         {w - 2.0f * inset - 0.08f, screenLength, 0.03f}, {-screen, 0.0f, 0.0f}, t);
    pane(world, "RearWindow", {0.0f, (sill + roofY) * 0.5f, (back + roofBack) * 0.5f},
         {w - 2.0f * inset - 0.08f, rearLength, 0.03f}, {rear, 0.0f, 0.0f}, t);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (w * 0.5f - inset);
        const bool left = side < 0;
        pane(world, left ? "WindowLeft" : "WindowRight",
             {x, (sill + roofY) * 0.5f, (roofFront + roofBack) * 0.5f},
             {0.03f, roofY - sill - 0.04f, roofFront - roofBack + 0.2f}, Vec3(0.0f), t);
        shape(world, PrimitiveType::Box, left ? "PillarFrontLeft" : "PillarFrontRight",
              {x, (sill + roofY) * 0.5f, (front + roofFront) * 0.5f}, {0.06f, screenLength, 0.07f}, paint, t,
              {-screen, 0.0f, 0.0f});
        shape(world, PrimitiveType::Box, left ? "PillarRearLeft" : "PillarRearRight",
              {x, (sill + roofY) * 0.5f, (back + roofBack) * 0.5f}, {0.06f, rearLength, 0.1f}, paint, t,
              {rear, 0.0f, 0.0f});
        shape(world, PrimitiveType::Box, left ? "PillarMiddleLeft" : "PillarMiddleRight",
              {x, (sill + roofY) * 0.5f, roofFront - (roofFront - roofBack) * (estate ? 0.4f : 0.48f)},
              {0.05f, roofY - sill, 0.08f}, kTrim, t);
        // The shoulder under the windows, the doors' seams and their handles.
        shape(world, PrimitiveType::Box, left ? "ShoulderLeft" : "ShoulderRight",
              {x, sill + 0.01f, (front + back) * 0.5f}, {0.08f, 0.04f, front - back}, paint, t);
        const float doorX = side * (w * 0.5f + 0.003f);
        for (float z : {front - 0.05f, roofFront - (roofFront - roofBack) * 0.48f, back + 0.3f})
            shape(world, PrimitiveType::Box, "DoorSeam", {doorX, r + 0.03f, z},
                  {0.006f, bodyH * 0.8f, 0.012f}, kArch, t);
        for (float z : {roofFront - 0.35f, roofFront - (roofFront - roofBack) * 0.48f - 0.35f})
            shape(world, PrimitiveType::Box, "Handle", {doorX, bodyH * 0.78f, z}, {0.02f, 0.03f, 0.14f},
                  kChrome, t);
        shape(world, PrimitiveType::Box, left ? "MirrorLeft" : "MirrorRight",
              {side * (w * 0.5f + 0.06f), sill + 0.1f, front - 0.12f}, {0.12f, 0.1f, 0.16f}, paint, t);

        // Lights, round in front and wide at the back.
        glowing(shape(world, PrimitiveType::Cylinder, left ? "HeadlightLeft" : "HeadlightRight",
                      {side * w * 0.32f, r + 0.08f, half - 0.03f}, {0.22f, 0.02f, 0.14f},
                      Color::fromHex(0xf4f1de), t, {90.0f, 0.0f, 0.0f}),
                Color::fromHex(0x6a6a58));
        glowing(shape(world, PrimitiveType::Box, left ? "TaillightLeft" : "TaillightRight",
                      {side * w * 0.33f, r + 0.1f, -half + 0.03f}, {0.34f, 0.11f, 0.04f},
                      Color::fromHex(0xc0392b), t),
                Color::fromHex(0x401010));
        glowing(shape(world, PrimitiveType::Box, left ? "IndicatorLeft" : "IndicatorRight",
                      {side * w * 0.43f, r - 0.02f, half - 0.04f}, {0.1f, 0.05f, 0.03f},
                      Color::fromHex(0xf39c12), t),
                Color::fromHex(0x402806));
    }
    shape(world, PrimitiveType::Box, "Grille", {0.0f, r + 0.02f, half - 0.005f}, {w * 0.36f, 0.13f, 0.03f},
          kTrim, t);
    for (float end : {-1.0f, 1.0f}) {
        shape(world, PrimitiveType::Capsule, end > 0 ? "BumperFront" : "BumperRear",
              {0.0f, 0.1f, end * (half + 0.02f)}, {0.16f, w * 0.5f - 0.02f, 0.16f}, kTrim, t,
              {0.0f, 0.0f, 90.0f});
        shape(world, PrimitiveType::Box, end > 0 ? "PlateFront" : "PlateRear",
              {0.0f, end > 0 ? 0.11f : r, end * (half + 0.1f)}, {0.44f, 0.1f, 0.015f},
              Color::fromHex(0xf2f2ea), t);
    }
    return body;
}

void staticWheel(World& world, const char* name, Vec3 at, float radius, float width, Transform& parent) {
    GameObject& wheel = world.createObject(name, &parent);
    wheel.transform().setLocalPosition(at);
    wheel.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    Transform* t = &wheel.transform();
    shape(world, PrimitiveType::Cylinder, "Tyre", Vec3(0.0f), {radius * 2.0f, width * 0.5f, radius * 2.0f},
          Color::fromHex(0x1e1f22), t);
    shape(world, PrimitiveType::Cylinder, "Hub", Vec3(0.0f),
          {radius * 1.15f, width * 0.5f + 0.01f, radius * 1.15f}, kChrome, t);
}

} // namespace carbody
