// What makes the street a street: lamp posts along the pavement, trees, cars parked in the bays
// and the dashed line down the middle of the road. Posts, trunks and cars stand in the way.
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "props/TownProps.h"
#include "scenes/store/StoreAreas.h"

#include <string>

using namespace townprops;

void buildStoreStreetProps(StoreContext& ctx) {
    World& world = ctx.world;
    GameObject& props = world.createObject("StreetProps", ctx.outside);
    Transform* p = &props.transform();
    int n = 0;
    for (float x : {-13.0f, -7.0f, 7.0f, 13.0f})
        streetLamp(world, "StreetLamp" + std::to_string(n++), {x, 0.0f, -3.0f}, p);
    n = 0;
    for (float x : {-17.0f, -10.0f, 10.0f, 17.0f}) {
        tree(world, "Tree" + std::to_string(n), {x, 0.0f, -1.6f}, 4.2f + 0.3f * float(n % 2), p);
        ++n;
    }
    // Bays between the parking lines; the one at the car park marker stays free for the player's car.
    parkedCar(world, "ParkedCar0", {-9.1f, 0.0f, -7.5f}, 0.0f, Color::fromHex(0xb03a2e), p,
              CarShape::Hatchback);
    parkedCar(world, "ParkedCar1", {-3.9f, 0.0f, -7.5f}, 180.0f, Color::fromHex(0x2e5fa3), p);
    parkedCar(world, "ParkedCar2", {9.1f, 0.0f, -7.5f}, 0.0f, Color::fromHex(0xd7d3c8), p, CarShape::Estate);
    for (int i = 0; i < 15; ++i)
        props::block(world, "RoadLine" + std::to_string(i), {-28.0f + float(i) * 4.0f, 0.012f, -16.0f},
                     {2.0f, 0.005f, 0.14f}, Color::fromHex(0xf2f2ea), p);
}
