/*
 * Sets up a small 3D scene without any interface: a sample component that does the searching, a
 * ground sized from its settings, a camera looking down from behind, and one directional light.
 */
#include "scenes/NearestTargetScene.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Props.h"
#include "platform/render/Renderer.h"
#include "sample/NearestTargetSample.h"

void buildNearestTargetScene(World& world) {
    world.system<Renderer>().ambientColor = Color{0.35f, 0.36f, 0.4f, 1.0f};
    GameObject& sample = world.createObject("NearestTarget");
    NearestTargetSample& search = sample.addComponent<NearestTargetSample>();

    // The component has to exist first, as its halfExtent sets the size. The extra 2 leaves a
    // margin of 1 on each side: a halfExtent of 20 gives a ground 42 wide.
    const float ground = search.halfExtent * 2.0f + 2.0f;
    props::block(world, "Ground", {0.0f, -0.05f, 0.0f}, {ground, 0.1f, ground}, Color::fromHex(0x39414b),
                 &sample.transform());

    GameObject& eye = world.createObject("Camera");
    eye.transform().setPosition({0.0f, 52.0f, -46.0f});
    eye.transform().lookAt({0.0f, 0.0f, -2.0f});
    Camera& camera = eye.addComponent<Camera>();
    camera.fieldOfView = 55.0f;
    camera.backgroundColor = Color::fromHex(0x1b2128);

    GameObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({55.0f, 25.0f, 0.0f});
    Light& light = sun.addComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = 0.9f;
}
