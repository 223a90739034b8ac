/*
 * Fills a world with a repeatable rendering load. Colours, sizes, turns and grid places all come
 * from loop indexes rather than random numbers, so the same box count gives the same scene in each
 * run. Materials are built first and shared between the boxes, then come the floor, the sun, three
 * lamps and the camera. The builder places the camera through the orbit function at time zero, and
 * later calls to that function work out the position from the elapsed seconds alone.
 */
#include "scenes/RenderBenchScene.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/render/Renderer.h"

#include <cmath>
#include <memory>
#include <vector>

Camera& buildRenderBenchScene(World& world, int boxes) {
    Renderer& renderer = world.system<Renderer>();
    renderer.ambientColor = Color{0.18f, 0.18f, 0.2f, 1.0f};
    renderer.fog = true;
    renderer.fogStart = 30.0f;
    renderer.fogEnd = 90.0f;

    // Holds 24 plain materials after the first loop and 48 once the label loop has appended its
    // textured copies.
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 24; ++i) {
        // Runs round the colour wheel from 0 up to just under 6: i = 0 gives red, i = 8 (hue 2)
        // green and i = 16 (hue 4) blue.
        const float hue = float(i) / 24.0f * 6.0f;
        const float r = std::clamp(std::fabs(hue - 3.0f) - 1.0f, 0.0f, 1.0f);
        const float g = std::clamp(2.0f - std::fabs(hue - 2.0f), 0.0f, 1.0f);
        const float b = std::clamp(2.0f - std::fabs(hue - 4.0f), 0.0f, 1.0f);
        materials.push_back(
            std::make_shared<Material>(Color{0.25f + 0.7f * r, 0.25f + 0.7f * g, 0.25f + 0.7f * b, 1.0f}));
    }
    // A quarter of the boxes carry one of four label textures, as packaged goods do.
    for (int t = 0; t < 4; ++t) {
        auto label = std::make_shared<Texture2D>(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Stripes are four pixels wide and slant more with each t. At t = 3 every row
                // shifts by one whole stripe, which gives a pattern of small bricks.
                const bool stripe = ((x + y * (t + 1)) / 4) % 2 == 0;
                label->setPixel(
                    x, y, stripe ? Color32{255, 255, 255, 255} : Color32{uint8_t(60 * t), 90, 160, 255});
            }
        label->apply();
        for (int i = 0; i < 6; ++i) {
            // Copies the plain material so that setting the texture leaves the original
            // untextured; t * 6 + i reaches each of the first 24 once.
            auto material = std::make_shared<Material>(*materials[size_t(t * 6 + i)]);
            material->setMainTexture(label);
            materials.push_back(material);
        }
    }
    // Makes the grid a little wider than deep: 2000 boxes give sqrt(2500) = 50 columns and 40
    // rows.
    const int columns = int(std::ceil(std::sqrt(float(boxes) * 1.25f)));
    const float spacing = 1.1f;
    GameObject& root = world.createObject("BenchBoxes");
    for (int i = 0; i < boxes; ++i) {
        const int cx = i % columns, cz = i / columns;
        GameObject& box = world.createObject("Box" + std::to_string(i), &root.transform());
        box.addComponent<MeshFilter>().sharedMesh = primitives::shared(PrimitiveType::Box);
        // 7 shares no factor with 48, so the boxes pass through every material before one repeats;
        // box 7 wraps to 49 % 48 = 1.
        box.addComponent<MeshRenderer>(materials[size_t(i * 7) % materials.size()]);
        // Five sizes from 0.5 to 0.8; half the size is then used as the height, so each box stands
        // on the floor.
        const float size = 0.5f + 0.3f * float((i * 7) % 5) / 4.0f;
        box.transform().setLocalPosition({(float(cx) - float(columns) * 0.5f) * spacing, size * 0.5f,
                                          (float(cz) - float(boxes / columns) * 0.5f) * spacing});
        box.transform().setLocalScale(Vec3(size));
        box.transform().setLocalEulerAngles({0.0f, float((i * 37) % 90), 0.0f});
    }
    GameObject& floor = props::primitive(world, PrimitiveType::Plane, "Floor", Color::fromHex(0x808890));
    floor.transform().setLocalScale(Vec3(8.0f, 1.0f, 8.0f));

    GameObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({55.0f, -30.0f, 0.0f});
    Light& sunLight = sun.addComponent<Light>();
    sunLight.type = LightType::Directional;
    sunLight.intensity = 0.7f;
    const Vec3 lamps[] = {{-12.0f, 4.0f, -8.0f}, {10.0f, 4.0f, 6.0f}, {0.0f, 4.0f, 14.0f}};
    const Color lampColors[] = {Color::fromHex(0xffd0a0), Color::fromHex(0xa0d0ff), Color::fromHex(0xffa0e0)};
    for (int i = 0; i < 3; ++i) {
        GameObject& lamp = world.createObject("Lamp" + std::to_string(i));
        lamp.transform().setPosition(lamps[i]);
        Light& light = lamp.addComponent<Light>();
        light.color = lampColors[i];
        light.intensity = 1.2f;
        light.range = 18.0f;
    }

    GameObject& eye = world.createObject("BenchCamera");
    Camera& camera = eye.addComponent<Camera>();
    camera.fieldOfView = 60.0f;
    camera.farClipPlane = 200.0f;
    orbitRenderBenchCamera(camera, 0.0f);
    return camera;
}

void orbitRenderBenchCamera(Camera& camera, float seconds) {
    // High and far enough that the whole field stays in view while the camera circles it.
    const float angle = seconds * 0.2f;
    // The camera stays 46 * sqrt(2), about 65 units, from the centre, which is inside the fog's
    // end at 90. A full turn takes about 31 seconds.
    camera.transform().setPosition({std::sin(angle) * 46.0f, 46.0f, -std::cos(angle) * 46.0f});
    camera.transform().lookAt({0.0f, 0.0f, 0.0f});
}
