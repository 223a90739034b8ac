// The building: floor, walls, ceiling and lamps, the glass front and the entrance doors.
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "scenes/StoreScene.h"
#include "scenes/StoreSceneParts.h"
#include "scenes/store/StoreAreas.h"
#include "store/Doors.h"

#include <cmath>
#include <string>

using namespace storescene;
using namespace StoreLayout;

namespace {
// The sun and the sky light the inside through the glass as well, so the lamps only top them up:
// a box must show the same brown on the shelf as on the pavement.
constexpr float kLampIntensity = 0.25f;
} // namespace

void buildStoreBuilding(StoreContext& ctx) {
    World& world = ctx.world;
    GameObject& store = world.createObject("Store");
    Transform* s = &store.transform();
    props::block(world, "Floor", {0, 0.005f, kDepth * 0.5f}, {kWidth, 0.01f, kDepth},
                 Color::fromHex(0xcfc8ba), s);
    const Color wall = Color::fromHex(0xf1ede4), trim = Color::fromHex(0x2f5d7c);
    solid(world, "BackWallPanel", {0, kHeight * 0.5f, kDepth + 0.1f}, {kWidth + 0.4f, kHeight, 0.2f}, wall,
          s);
    solid(world, "LeftWallPanel", {-kWidth * 0.5f - 0.1f, kHeight * 0.5f, kDepth * 0.5f},
          {0.2f, kHeight, kDepth}, wall, s);
    solid(world, "RightWallPanel", {kWidth * 0.5f + 0.1f, kHeight * 0.5f, kDepth * 0.5f},
          {0.2f, kHeight, kDepth}, wall, s);
    props::block(world, "Ceiling", {0, kHeight + 0.1f, kDepth * 0.5f}, {kWidth + 0.4f, 0.2f, kDepth + 0.2f},
                 Color::fromHex(0xfafaf7), s);
    props::block(world, "Fascia", {0, kHeight - 0.25f, -0.12f}, {kWidth + 0.4f, 0.5f, 0.06f}, trim, s);
    // The glass front on either side of the entrance.
    const float door = 1.3f;
    for (int side = -1; side <= 1; side += 2) {
        const float inner = door * float(side), outer = (kWidth * 0.5f) * float(side);
        const float cx = (inner + outer) * 0.5f, w = std::abs(outer - inner);
        const std::string n = side < 0 ? "Left" : "Right";
        solid(world, "FrontBase" + n, {cx, 0.3f, 0.0f}, {w, 0.6f, 0.2f}, trim, s);
        GameObject& glass = solid(world, "FrontGlass" + n, {cx, 1.6f, 0.0f}, {w, 2.0f, 0.05f},
                                  Color{0.75f, 0.88f, 0.95f, 0.28f}, s);
        glass.getComponent<MeshRenderer>()->material().renderMode = RenderMode::Transparent;
        solid(world, "FrontHeader" + n, {cx, 3.0f, 0.0f}, {w, 0.8f, 0.2f}, trim, s);
        solid(world, "FrontPost" + n, {inner, 1.7f, 0.0f}, {0.12f, 3.4f, 0.22f}, trim, s);
    }
    solid(world, "DoorHeader", {0, 3.0f, 0.0f}, {door * 2.0f, 0.8f, 0.2f}, trim, s);
    for (int i = 0; i < 6; ++i) {
        GameObject& lamp = props::ceilingLamp(world, "Lamp" + std::to_string(i), Color::fromHex(0xfff6e0),
                                              kLampIntensity, 9.0f, s);
        lamp.transform().setLocalPosition(
            {float(i % 3 - 1) * 5.0f, kHeight - 0.02f, 3.0f + float(i / 3) * 5.5f});
    }

    // The entrance: two glass leaves hinged at the posts; only the day cycle closes them again.
    GameObject& entrance = world.createObject("Entrance", s);
    setLayerTree(entrance, GameLayers::Interactable);
    Doors& doors = entrance.addComponent<Doors>();
    BoxCollider& doorway = entrance.addComponent<BoxCollider>();
    doorway.size = {door * 2.0f, 2.6f, 0.1f};
    doorway.center = {0.0f, 1.3f, 0.0f};
    for (int side = -1; side <= 1; side += 2) {
        GameObject& hinge = world.createObject(side < 0 ? "LeftDoor" : "RightDoor", &entrance.transform());
        hinge.transform().setLocalPosition({door * float(side), 0.0f, 0.0f});
        GameObject& leaf =
            props::block(world, "Glass", {-door * 0.5f * float(side), 1.3f, 0.0f},
                         {door - 0.04f, 2.56f, 0.04f}, Color{0.7f, 0.86f, 0.95f, 0.35f}, &hinge.transform());
        leaf.getComponent<MeshRenderer>()->material().renderMode = RenderMode::Transparent;
        // A solid leaf: swinging, it pushes a box lying in its way as a real door would.
        leaf.addComponent<BoxCollider>();
        props::block(world, "Handle", {-0.45f * float(side), 1.1f, -0.05f}, {0.04f, 0.4f, 0.04f},
                     Color::fromHex(0xb0b6bc), &hinge.transform());
        (side < 0 ? doors.leftDoor : doors.rightDoor) = hinge.transform();
    }
    DoorwayCollider& doorwayGlue = entrance.addComponent<DoorwayCollider>();
    doorwayGlue.doors = doors;
    doorwayGlue.blocker = doorway;
    ctx.store = s;
    ctx.doors = &doors;
}
