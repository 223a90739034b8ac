// The rooms the store grows by, built beside the shop floor when owned: the storeroom behind the
// left wall's far end, for the player only, with racks to set boxes down on, and the second sales room
// through the right wall, between the screen and the bag shelf. Each is entered through a hinged door in a
// new opening; the back wall and its shelves stay as they are. A room bought while the store stands is built
// at once and the customers' nav mesh baked again.
#include "core/GameLayers.h"
#include "growth/Expansions.h"
#include "growth/PlacedShelves.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Props.h"
#include "scenes/StoreScene.h"
#include "scenes/store/StoreAreas.h"
#include "store/CustomerDoorman.h"
#include "store/Doors.h"

#include <memory>
#include <string>

using namespace storescene;
using namespace StoreLayout;

namespace {

constexpr float kWall = 0.2f;
const Color kWallColour = Color::fromHex(0xf1ede4);

// A room beside the shop floor: its inner floor from `min` to `max` (x, z), walls round it but
// for the side it shares with the store's wall, where the doorway is cut.
struct RoomLayout {
    const char* name;
    Vec2 min, max;
    float side;      // -1: through the left wall, +1: through the right
    float doorZ;     // centre of the doorway along the wall
    float doorWidth; // of the opening and its leaf
    Color floor;
};

const RoomLayout kStoreroom{"Storeroom", {-13.8f, 8.2f}, {-8.2f, 13.6f},          -1.0f,
                            11.1f,       1.0f,           Color::fromHex(0xa8a196)};
const RoomLayout kSalesRoom{"SalesRoom", {8.2f, 3.0f}, {15.8f, 11.8f},          1.0f,
                            5.9f,        1.4f,         Color::fromHex(0xcfc8ba)};

// A wall piece the nav mesh carves round, built with its source so a later bake sees it.
GameObject& wallPiece(World& world, const std::string& name, Vec3 centre, Vec3 size, Transform* parent) {
    GameObject& o = solid(world, name, centre, size, kWallColour, parent);
    NavMeshSource& source = o.addComponent<NavMeshSource>();
    source.kind = NavMeshSourceKind::Obstacle;
    if (const BoxCollider* box = o.getComponent<BoxCollider>()) {
        source.center = box->center;
        source.size = box->size;
    }
    return o;
}

// The store's side wall with the doorway of `room` cut in it: the whole panel gives way to the
// pieces either side of the opening and a lintel over it (another room's cut kept).
void cutDoorway(World& world, Transform& store, const RoomLayout& room) {
    const std::string panel = room.side < 0 ? "LeftWallPanel" : "RightWallPanel";
    if (Transform* whole = store.find(panel)) whole->gameObject().setActive(false);
    const float x = room.side * (kWidth * 0.5f + kWall * 0.5f);
    const float a = room.doorZ - room.doorWidth * 0.5f, b = room.doorZ + room.doorWidth * 0.5f;
    const float doorHeight = 2.3f;
    wallPiece(world, panel + "Front", {x, kHeight * 0.5f, a * 0.5f}, {kWall, kHeight, a}, &store);
    wallPiece(world, panel + "Back", {x, kHeight * 0.5f, (b + kDepth) * 0.5f}, {kWall, kHeight, kDepth - b},
              &store);
    solid(world, panel + "Lintel", {x, (doorHeight + kHeight) * 0.5f, room.doorZ},
          {kWall, kHeight - doorHeight, room.doorWidth}, kWallColour, &store);
}

// The hinged door in the doorway: the leaf turns about its edge at the opening's front end and
// rests closed across it at 90 degrees.
Door& hingedDoor(World& world, Transform& store, const RoomLayout& room) {
    const float x = room.side * (kWidth * 0.5f + kWall * 0.5f);
    GameObject& frame = world.createObject(std::string(room.name) + "Door", &store);
    frame.transform().setLocalPosition({x, 0.0f, room.doorZ - room.doorWidth * 0.5f});
    setLayerTree(frame, GameLayers::Interactable);
    GameObject& hinge = world.createObject("Leaf", &frame.transform());
    hinge.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // Closed (yaw 90), the leaf's local -x runs along +z, across the opening.
    GameObject& leaf =
        props::block(world, "Panel", {-room.doorWidth * 0.5f, 1.12f, 0.0f},
                     {room.doorWidth - 0.04f, 2.24f, 0.05f}, Color::fromHex(0x8a6a4a), &hinge.transform());
    leaf.addComponent<BoxCollider>();
    setLayerTree(leaf, GameLayers::Interactable);
    props::block(world, "Handle", {-room.doorWidth + 0.12f, 1.05f, -0.05f}, {0.04f, 0.04f, 0.14f},
                 Color::fromHex(0xb0b6bc), &hinge.transform());
    Door& door = leaf.addComponent<Door>();
    door.door = hinge.transform();
    return door;
}

// Racks along the storeroom's outer wall: steel posts and solid boards a box set down on stays on.
void racks(World& world, const RoomLayout& room, Transform* parent) {
    const Color steel = Color::fromHex(0x5b6770), board = Color::fromHex(0xc9a46a);
    const float depth = 0.7f, length = 2.2f, x = room.min.x + depth * 0.5f + 0.05f;
    for (int i = 0; i < 2; ++i) {
        const float z = room.min.y + 0.3f + length * 0.5f + float(i) * (length + 0.4f);
        GameObject& rack = world.createObject("Rack" + std::to_string(i), parent);
        rack.transform().setLocalPosition({x, 0.0f, z});
        Transform* r = &rack.transform();
        for (int post = 0; post < 4; ++post)
            props::block(world, "Post" + std::to_string(post),
                         {(post % 2 ? 0.5f : -0.5f) * (depth - 0.05f), 1.0f,
                          (post / 2 ? 0.5f : -0.5f) * (length - 0.05f)},
                         {0.05f, 2.0f, 0.05f}, steel, r);
        for (int level = 0; level < 3; ++level)
            solid(world, "Board" + std::to_string(level), {0.0f, 0.15f + 0.8f * float(level), 0.0f},
                  {depth, 0.04f, length}, board, r);
    }
}

void buildRoom(World& world, Transform& store, const RoomLayout& room) {
    GameObject& root = world.createObject(room.name, &store);
    Transform* r = &root.transform();
    const Vec2 size = room.max - room.min, centre = (room.min + room.max) * 0.5f;
    props::block(world, "Floor", {centre.x, 0.005f, centre.y}, {size.x, 0.01f, size.y}, room.floor, r);
    props::block(world, "Ceiling", {centre.x, kHeight + 0.1f, centre.y},
                 {size.x + 2.0f * kWall, 0.2f, size.y + 2.0f * kWall}, Color::fromHex(0xfafaf7), r);
    // The outer side and the two ends; the store's own wall is the fourth.
    const float outer = room.side < 0 ? room.min.x - kWall * 0.5f : room.max.x + kWall * 0.5f;
    wallPiece(world, "OuterWall", {outer, kHeight * 0.5f, centre.y}, {kWall, kHeight, size.y + 2.0f * kWall},
              r);
    for (int end = 0; end < 2; ++end) {
        const float z = end == 0 ? room.min.y - kWall * 0.5f : room.max.y + kWall * 0.5f;
        wallPiece(world, end == 0 ? "FrontWall" : "BackWall", {centre.x, kHeight * 0.5f, z},
                  {size.x + 2.0f * kWall, kHeight, kWall}, r);
    }
    // Where the store's wall does not reach (the storeroom runs past the back wall), the room closes itself.
    const float shared = room.side * (kWidth * 0.5f + kWall * 0.5f);
    if (room.max.y > kDepth)
        wallPiece(world, "SideWall", {shared, kHeight * 0.5f, (kDepth + room.max.y + kWall) * 0.5f},
                  {kWall, kHeight, room.max.y + kWall - kDepth}, r);
    GameObject& lamp = props::ceilingLamp(world, "Lamp", Color::fromHex(0xfff6e0), 1.4f, 9.0f, r);
    lamp.transform().setLocalPosition({centre.x, kHeight - 0.02f, centre.y});
    if (room.side < 0) racks(world, room, r);
    cutDoorway(world, store, room);
    Door& door = hingedDoor(world, store, room);
    // Customers open the sales room's door for themselves, as they do the entrance; the
    // storeroom's stays shut to them.
    if (room.side > 0) door.gameObject().addComponent<CustomerDoorman>().door = door;
}

} // namespace

void buildStoreExpansions(StoreContext& ctx) {
    World& world = ctx.world;
    GameObject& object = world.createObject("Expansions", ctx.store);
    object.setActive(false); // the builder goes in before the save is read
    Expansions& expansions = object.addComponent<Expansions>();
    auto standing = std::make_shared<bool>(false); // false while the scene is built: it bakes once itself
    expansions.build = [&world, store = ctx.store, standing](const ExpansionOffer& offer) {
        const bool storeroom = offer.name == Expansions::kStoreroom;
        if (!storeroom && offer.name != Expansions::kSalesRoom) return;
        const RoomLayout& room = storeroom ? kStoreroom : kSalesRoom;
        buildRoom(world, *store, room);
        if (storeroom) {
            // Customers keep out: the room's floor and its doorway are no part of their walkable area.
            GameObject& keepOut = world.createObject("CustomersKeepOut", store->find(room.name));
            NavMeshSource& source = keepOut.addComponent<NavMeshSource>();
            source.kind = NavMeshSourceKind::Obstacle;
            const float inside = -kWidth * 0.5f + 0.3f;
            source.center = {(room.min.x + inside) * 0.5f, 1.0f, (room.min.y + room.max.y) * 0.5f};
            source.size = {inside - room.min.x, 2.0f, room.max.y - room.min.y};
        } else if (PlacedShelves* placed = world.findFirst<PlacedShelves>(true)) {
            // Units may stand in the new room too.
            placed->room.max.x = room.max.x;
            placed->refreshFloor();
        }
        if (*standing) world.system<Navigation>().bake();
    };
    object.setActive(true);
    expansions.restore();
    *standing = true;
}
