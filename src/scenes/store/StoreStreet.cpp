// Outside the store: the ground, the pavement, the car park, the street and the sun.
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "scenes/store/StoreAreas.h"

#include <string>

using namespace storescene;

void buildStoreStreet(StoreContext& ctx) {
    World& world = ctx.world;
    GameObject& outside = world.createObject("Outside");
    Transform* out = &outside.transform();
    GameObject& ground =
        props::block(world, "Ground", {0, -0.1f, -6.0f}, {60.0f, 0.2f, 40.0f}, Color::fromHex(0x4a4f55), out);
    ground.addComponent<BoxCollider>();
    props::block(world, "Pavement", {0, 0.01f, -1.6f}, {30.0f, 0.02f, 3.2f}, Color::fromHex(0x9a9a94), out);
    for (int i = -4; i <= 4; ++i)
        props::block(world, "ParkingLine" + std::to_string(i + 4), {float(i) * 2.6f, 0.005f, -7.5f},
                     {0.1f, 0.01f, 4.5f}, Color::fromHex(0xe8e8e0), out);
    props::block(world, "Street", {0, 0.004f, -16.0f}, {60.0f, 0.01f, 8.0f}, Color::fromHex(0x33373c), out);
    GameObject& carPark = world.createObject("CarPark", out);
    carPark.transform().setPosition({5.2f, 0.0f, -7.5f}); // where the car will stand
    GameObject& sun = world.createObject("Sun", out);
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    Light& sunLight = sun.addComponent<Light>();
    sunLight.type = LightType::Directional;
    sunLight.intensity = 0.8f;
    sunLight.color = Color::fromHex(0xfff1dc);
    ctx.outside = out;
}
