// A shopping trolley by the entrance that moves by the game's own integrator: a box thrown at it
// sends it rolling until its drag stops it.
#include "physics/MyRigidbody.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Primitives.h"
#include "platform/render/Props.h"
#include "scenes/store/StoreAreas.h"

#include <string>

void buildStoreTrolley(StoreContext& ctx) {
    World& world = ctx.world;
    GameObject& trolley = world.createObject("Trolley", ctx.store);
    trolley.transform().setLocalPosition({-5.6f, 0.0f, 1.3f});
    trolley.transform().setLocalEulerAngles({0.0f, 20.0f, 0.0f});
    Transform* t = &trolley.transform();
    const Color wire = Color::fromHex(0xa7b0b8), plastic = Color::fromHex(0xc0392b);
    // An open wire basket: four thin sides over a floor.
    props::block(world, "BasketFront", {0.0f, 0.63f, -0.4f}, {0.55f, 0.42f, 0.02f}, wire, t);
    props::block(world, "BasketBack", {0.0f, 0.63f, 0.4f}, {0.55f, 0.42f, 0.02f}, wire, t);
    props::block(world, "BasketLeft", {-0.275f, 0.63f, 0.0f}, {0.02f, 0.42f, 0.8f}, wire, t);
    props::block(world, "BasketRight", {0.275f, 0.63f, 0.0f}, {0.02f, 0.42f, 0.8f}, wire, t);
    for (int i = 0; i < 3; ++i)
        props::block(world, "Rail" + std::to_string(i), {0.0f, 0.5f + 0.12f * float(i), -0.41f},
                     {0.56f, 0.015f, 0.015f}, Color::fromHex(0x6d7780), t);
    props::block(world, "BasketFloor", {0.0f, 0.42f, 0.0f}, {0.56f, 0.03f, 0.82f}, Color::fromHex(0x7f8a94),
                 t);
    props::block(world, "Handle", {0.0f, 0.95f, 0.45f}, {0.6f, 0.05f, 0.05f}, plastic, t);
    props::block(world, "Frame", {0.0f, 0.22f, 0.0f}, {0.45f, 0.04f, 0.75f}, wire, t);
    for (int i = 0; i < 4; ++i) {
        GameObject& wheel = props::primitive(world, PrimitiveType::Cylinder, "Wheel" + std::to_string(i),
                                             Color::fromHex(0x2b2b2b), t);
        wheel.transform().setLocalPosition({(i % 2 ? 0.2f : -0.2f), 0.06f, (i / 2 ? 0.32f : -0.32f)});
        wheel.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
        wheel.transform().setLocalScale({0.12f, 0.04f, 0.12f});
    }
    MeshData shape = primitives::box({0.6f, 0.95f, 0.85f});
    for (Vec3& p : shape.positions)
        p.y += 0.475f;
    trolley.addComponent<MeshCollider>().setMesh(shape);

    // It rolls on the floor: no gravity, no climbing, no tipping over, and it stops soon.
    MyRigidbody& body = trolley.addComponent<MyRigidbody>();
    body.mass = 25.0f;
    body.useGravity = false;
    body.drag = 2.5f;
    body.angularDrag = 3.0f;
    body.restitution = 0.3f;
    body.freezePositionY = true;
    body.freezeRotationX = true;
    body.freezeRotationZ = true;
}
