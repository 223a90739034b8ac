#include "props/TownProps.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "props/CarBody.h"
#include "scenekit/SceneKit.h"

#include <algorithm>
#include <cmath>

using namespace storescene;

namespace townprops {

GameObject& streetLamp(World& world, const std::string& name, Vec3 at, Transform* parent) {
    GameObject& lamp = world.createObject(name, parent);
    lamp.transform().setLocalPosition(at);
    Transform* t = &lamp.transform();
    const Color steel = Color::fromHex(0x3b434c);
    GameObject& post =
        shape(world, PrimitiveType::Cylinder, "Post", {0, 2.1f, 0}, {0.14f, 4.2f, 0.14f}, steel, t);
    post.addComponent<BoxCollider>();
    props::block(world, "Arm", {0, 4.15f, 0.45f}, {0.08f, 0.08f, 0.9f}, steel, t);
    GameObject& head =
        props::block(world, "Head", {0, 4.05f, 0.85f}, {0.34f, 0.12f, 0.5f}, Color::fromHex(0xfff4d6), t);
    head.getComponent<MeshRenderer>()->material().setEmission(Color::fromHex(0x806c3c));
    return lamp;
}

namespace {
// A steady pick among a few kinds from a name, so every run dresses the town alike.
int pickOf(const std::string& name, int kinds) {
    unsigned sum = 0;
    for (char c : name)
        sum = sum * 31u + unsigned(static_cast<unsigned char>(c));
    return int(sum % unsigned(kinds));
}
} // namespace

GameObject& tree(World& world, const std::string& name, Vec3 at, float height, Transform* parent) {
    GameObject& root = world.createObject(name, parent);
    root.transform().setLocalPosition(at);
    Transform* t = &root.transform();
    switch (pickOf(name, 3)) {
    case 0: { // a broadleaf: a brown trunk forking under a crown of leaf clusters
        GameObject& trunk = shape(world, PrimitiveType::Cylinder, "Trunk", {0, height * 0.3f, 0},
                                  {0.28f, height * 0.3f, 0.28f}, Color::fromHex(0x6b4a2f), t);
        trunk.addComponent<BoxCollider>();
        shape(world, PrimitiveType::Cylinder, "Bough", {0.25f, height * 0.58f, 0},
              {0.14f, height * 0.14f, 0.14f}, Color::fromHex(0x6b4a2f), t, {0, 0, -30});
        const Color leaves[] = {Color::fromHex(0x4f7d3a), Color::fromHex(0x5d8f44), Color::fromHex(0x46703a)};
        const Vec3 clusters[] = {
            {0, 0.72f, 0}, {0.22f, 0.9f, -0.1f}, {-0.2f, 0.82f, 0.15f}, {0.05f, 0.66f, -0.25f}};
        for (int i = 0; i < 4; ++i)
            shape(world, PrimitiveType::Sphere, "Leaves" + std::to_string(i), clusters[i] * height,
                  Vec3(height * (i == 0 ? 0.46f : 0.3f)), leaves[i % 3], t);
        break;
    }
    case 1: { // a fir: a dark trunk under tiers narrowing to the top
        GameObject& trunk = shape(world, PrimitiveType::Cylinder, "Trunk", {0, height * 0.2f, 0},
                                  {0.24f, height * 0.2f, 0.24f}, Color::fromHex(0x4e3524), t);
        trunk.addComponent<BoxCollider>();
        for (int i = 0; i < 4; ++i) {
            const float k = 1.0f - 0.22f * float(i);
            shape(world, PrimitiveType::Sphere, "Tier" + std::to_string(i),
                  {0, height * (0.38f + 0.17f * float(i)), 0},
                  {height * 0.42f * k, height * 0.2f, height * 0.42f * k},
                  Color::fromHex(i % 2 ? 0x2f5a3a : 0x35653f), t);
        }
        break;
    }
    default: { // a birch: a pale, marked trunk and a tall, narrow crown
        GameObject& trunk = shape(world, PrimitiveType::Cylinder, "Trunk", {0, height * 0.35f, 0},
                                  {0.2f, height * 0.35f, 0.2f}, Color::fromHex(0xe8e4da), t);
        trunk.addComponent<BoxCollider>();
        for (int i = 0; i < 4; ++i)
            props::block(world, "Mark" + std::to_string(i), {0.0f, height * (0.12f + 0.13f * float(i)), 0.0f},
                         {0.205f, 0.05f, 0.12f}, Color::fromHex(0x2b2b2b), t);
        shape(world, PrimitiveType::Sphere, "Crown", {0, height * 0.72f, 0},
              {height * 0.36f, height * 0.55f, height * 0.36f}, Color::fromHex(0x7aa248), t);
        shape(world, PrimitiveType::Sphere, "CrownSide", {0.2f, height * 0.6f, 0.1f}, Vec3(height * 0.24f),
              Color::fromHex(0x8bb356), t);
        break;
    }
    }
    return root;
}

GameObject& horizon(World& world, Vec2 centre, Vec2 halfSize, Transform* parent) {
    GameObject& root = world.createObject("Horizon", parent);
    Transform* t = &root.transform();
    const float reach = std::max(halfSize.x, halfSize.y);
    // Land past the edge as far as the fog, so nothing under the hills is empty.
    GameObject& land = props::block(world, "Land", {centre.x, -0.25f, centre.y},
                                    {reach * 6.0f, 0.2f, reach * 6.0f}, Color::fromHex(0x5f7d4c), t);
    land.getComponent<MeshRenderer>()->castShadows = false;
    // A ring of hills and, nearer, the roofs of the town's other streets.
    for (int i = 0; i < 28; ++i) {
        const float a = 6.2831853f * (float(i) + 0.5f * float(i % 2)) / 28.0f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        const float far = reach * (1.9f + 0.35f * float((i * 5) % 3));
        const float rise = reach * (0.12f + 0.05f * float((i * 7) % 4));
        GameObject& hill =
            shape(world, PrimitiveType::Sphere, "Hill" + std::to_string(i),
                  {centre.x + dir.x * far, -rise * 0.2f, centre.y + dir.y * far},
                  {reach * 0.9f, rise * 2.0f, reach * 0.7f},
                  i % 3 ? Color::fromHex(0x5a7a50) : Color::fromHex(0x6b8a5c), t, {0, -glm::degrees(a), 0});
        hill.getComponent<MeshRenderer>()->castShadows = false;
    }
    for (int i = 0; i < 36; ++i) {
        const float a = 6.2831853f * float(i) / 36.0f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        // Out past the edge of the ground, wherever its rectangle ends along this direction.
        const float edge = std::min(halfSize.x / std::max(std::abs(dir.x), 1e-3f),
                                    halfSize.y / std::max(std::abs(dir.y), 1e-3f));
        const float out = edge + 12.0f + 6.0f * float((i * 3) % 4);
        const float h = 6.0f + 3.0f * float((i * 5) % 5);
        const Color tones[] = {Color::fromHex(0x8a8f99), Color::fromHex(0x9c9385), Color::fromHex(0x7d8a90)};
        GameObject& block = props::block(world, "Building" + std::to_string(i),
                                         {centre.x + dir.x * out, h * 0.5f, centre.y + dir.y * out},
                                         {9.0f, h, 9.0f}, tones[i % 3], t);
        block.transform().setLocalEulerAngles({0, -glm::degrees(a), 0});
        block.getComponent<MeshRenderer>()->castShadows = false;
        props::block(world, "Roof" + std::to_string(i),
                     {centre.x + dir.x * out, h + 0.4f, centre.y + dir.y * out}, {9.6f, 0.8f, 9.6f},
                     Color::fromHex(0x5a3d33), t)
            .transform()
            .setLocalEulerAngles({0, -glm::degrees(a), 0});
    }
    return root;
}

GameObject& parkedCar(World& world, const std::string& name, Vec3 at, float yaw, Color paint,
                      Transform* parent, CarShape model) {
    GameObject& car = world.createObject(name, parent);
    car.transform().setLocalPosition(at);
    car.transform().setLocalEulerAngles({0, yaw, 0});
    Transform* t = &car.transform();
    // The body stands in the way; the looks carry no colliders.
    GameObject& chassis = world.createObject("Chassis", t);
    BoxCollider& box = chassis.addComponent<BoxCollider>();
    box.center = {0.0f, 0.55f, 0.0f};
    box.size = {1.75f, 0.6f, 4.1f};
    // Facing -Z: the body, built facing +Z, turned round on its sills.
    GameObject& pivot = world.createObject("Looks", t);
    pivot.transform().setLocalPosition({0.0f, 0.25f, 0.0f});
    pivot.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    CarStyle style;
    style.shape = model;
    style.paint = paint;
    style.length = model == CarShape::Hatchback ? 3.8f : 4.1f;
    style.halfWheelbase = model == CarShape::Hatchback ? 1.2f : 1.35f;
    carbody::build(world, style, pivot.transform());
    for (int i = 0; i < 4; ++i)
        carbody::staticWheel(
            world, ("Wheel" + std::to_string(i)).c_str(),
            {(i % 2 ? 0.8f : -0.8f), style.axleHeight, (i / 2 ? 1.0f : -1.0f) * style.halfWheelbase}, 0.31f,
            0.22f, pivot.transform());
    return car;
}

GameObject& sun(World& world, float intensity, Transform* parent) {
    GameObject& sun = world.createObject("Sun", parent);
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    Light& light = sun.addComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = intensity;
    light.color = Color::fromHex(0xfff1dc);
    return sun;
}

} // namespace townprops
