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

GameObject& tree(World& world, const std::string& name, Vec3 at, float height, Transform* parent) {
    GameObject& root = world.createObject(name, parent);
    root.transform().setLocalPosition(at);
    Transform* t = &root.transform();
    GameObject& trunk = shape(world, PrimitiveType::Cylinder, "Trunk", {0, height * 0.3f, 0},
                              {0.28f, height * 0.6f, 0.28f}, Color::fromHex(0x6b4a2f), t);
    trunk.addComponent<BoxCollider>();
    const Color leaves = Color::fromHex(0x4f7d3a);
    shape(world, PrimitiveType::Sphere, "Crown", {0, height * 0.7f, 0}, Vec3(height * 0.5f), leaves, t);
    shape(world, PrimitiveType::Sphere, "CrownTop", {0.2f, height * 0.92f, -0.1f}, Vec3(height * 0.33f),
          Color::fromHex(0x5d8f44), t);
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
