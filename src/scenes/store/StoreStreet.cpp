// Outside the store: the ground, the pavement, the car park, the street and the sun.
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/scene/ObjectPath.h"
#include "props/TownProps.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"

#include <string>

using namespace storescene;

namespace {

// The ground's extent: x from -30 to 30, z from -26 to 14.
constexpr float kHalfWidth = 30.0f, kNear = -26.0f, kFar = 14.0f;

// Where the town ends: a kerb along the far side of the street, a row of shops across it, a
// fence round the rest, and an invisible wall along the ground's edge behind all of them.
void buildTownEdge(World& world, Transform& outside) {
    GameObject& edge = world.createObject(objectName(storepath::kTownEdge), &outside);
    Transform* e = &edge.transform();
    solid(world, objectName(storepath::kKerb), {0, 0.08f, -20.15f}, {2.0f * kHalfWidth, 0.16f, 0.3f},
          Color::fromHex(0xb9b9b2), e);
    props::block(world, "FarPavement", {0, 0.01f, -21.1f}, {2.0f * kHalfWidth, 0.02f, 1.6f},
                 Color::fromHex(0x9a9a94), e);
    // Shops across the street: fronts at z = -22, a door and a window band each.
    const Color fronts[] = {Color::fromHex(0x8d6e63), Color::fromHex(0x5c6f82), Color::fromHex(0xa1887f),
                            Color::fromHex(0x6d7b5e), Color::fromHex(0x8a7f99), Color::fromHex(0x7b6f64)};
    const float shopWidth = 2.0f * kHalfWidth / 6.0f;
    for (int i = 0; i < 6; ++i) {
        const float x = -kHalfWidth + shopWidth * (float(i) + 0.5f);
        const float height = 5.0f + float((i * 7) % 4);
        const std::string n = "Shop" + std::to_string(i);
        solid(world, n, {x, height * 0.5f, -23.9f}, {shopWidth - 0.2f, height, 3.8f}, fronts[i], e);
        props::block(world, n + "Window", {x, 1.7f, -21.98f}, {shopWidth * 0.6f, 1.4f, 0.04f},
                     Color::fromHex(0x2b3a46), e);
        props::block(world, n + "Door", {x + shopWidth * 0.36f, 1.1f, -21.98f}, {0.9f, 2.2f, 0.04f},
                     Color::fromHex(0x3b2f2a), e);
    }
    // A fence along the sides and behind the store.
    const Color fence = Color::fromHex(0x6b6f73);
    solid(world, "FenceLeft", {-kHalfWidth + 0.05f, 0.6f, (kNear + kFar) * 0.5f}, {0.08f, 1.2f, kFar - kNear},
          fence, e);
    solid(world, "FenceRight", {kHalfWidth - 0.05f, 0.6f, (kNear + kFar) * 0.5f}, {0.08f, 1.2f, kFar - kNear},
          fence, e);
    solid(world, "FenceBack", {0, 0.6f, kFar - 0.05f}, {2.0f * kHalfWidth, 1.2f, 0.08f}, fence, e);
    // Walls nobody sees, taller than anyone climbs, on every edge of the ground.
    auto wall = [&](const char* name, Vec3 centre, Vec3 size) {
        GameObject& o = world.createObject(name, e);
        o.transform().setPosition(centre);
        o.addComponent<BoxCollider>().size = size;
    };
    wall("EdgeNear", {0, 2.0f, kNear + 0.1f}, {2.0f * kHalfWidth, 4.0f, 0.2f});
    wall("EdgeFar", {0, 2.0f, kFar - 0.1f}, {2.0f * kHalfWidth, 4.0f, 0.2f});
    wall("EdgeLeft", {-kHalfWidth + 0.1f, 2.0f, (kNear + kFar) * 0.5f}, {0.2f, 4.0f, kFar - kNear});
    wall("EdgeRight", {kHalfWidth - 0.1f, 2.0f, (kNear + kFar) * 0.5f}, {0.2f, 4.0f, kFar - kNear});
    townprops::horizon(world, {0.0f, (kNear + kFar) * 0.5f}, {kHalfWidth, (kFar - kNear) * 0.5f}, e);
}

} // namespace

void buildStoreStreet(StoreContext& ctx) {
    World& world = ctx.world;
    GameObject& outside = world.createObject("Outside");
    Transform* out = &outside.transform();
    GameObject& ground = props::block(world, "Ground", {0, -0.1f, (kNear + kFar) * 0.5f},
                                      {2.0f * kHalfWidth, 0.2f, kFar - kNear}, Color::fromHex(0x4a4f55), out);
    ground.addComponent<BoxCollider>();
    props::block(world, "Pavement", {0, 0.01f, -1.6f}, {30.0f, 0.02f, 3.2f}, Color::fromHex(0x9a9a94), out);
    for (int i = -4; i <= 4; ++i)
        props::block(world, "ParkingLine" + std::to_string(i + 4), {float(i) * 2.6f, 0.005f, -7.5f},
                     {0.1f, 0.01f, 4.5f}, Color::fromHex(0xe8e8e0), out);
    props::block(world, "Street", {0, 0.004f, -16.0f}, {60.0f, 0.01f, 8.0f}, Color::fromHex(0x33373c), out);
    buildTownEdge(world, *out);
    GameObject& carPark = world.createObject("CarPark", out);
    carPark.transform().setPosition({5.2f, 0.0f, -7.5f}); // where the car will stand
    townprops::sun(world, 0.8f, out);
    ctx.outside = out;
}
