#include "scenes/ShowcaseScene.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "scenes/ShowcaseLightSwitch.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Paints a two by two checker of 32 pixel tiles. The even tile count lets the pattern repeat
// without a seam, and grout is drawn on only two sides of each tile, so neighbours share a single
// one-pixel line.
std::shared_ptr<Texture2D> floorTiles() {
    auto texture = std::make_shared<Texture2D>(64, 64);
    texture->name = "FloorTiles";
    texture->repeat = true;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool light = ((x / 32) + (y / 32)) % 2 == 0;
            const bool grout = x % 32 == 0 || y % 32 == 0;
            // Grout wins over the tile colour. Green and blue are lowered by 6 and 16 for a warm
            // tint, and the smallest value, 150, leaves ample room above zero.
            const uint8_t v = grout ? 150 : (light ? 235 : 205);
            texture->setPixel(x, y, {v, uint8_t(v - 6), uint8_t(v - 16), 255});
        }
    texture->apply();
    return texture;
}

// A soft-edged blot whose alpha falls off towards its rim, as a spill on the floor looks.
std::shared_ptr<Texture2D> stainTexture() {
    auto texture = std::make_shared<Texture2D>(64, 64, Color32{0, 0, 0, 0});
    texture->name = "Stain";
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Maps pixels 0 to 63 onto -1 to 1, with the centre between pixels 31 and 32.
            const float dx = (float(x) - 31.5f) / 31.5f, dy = (float(y) - 31.5f) / 31.5f;
            // Gives the rim five lobes, its radius swinging between 0.70 and 0.94. Staying below 1
            // keeps the blot off the middle of the texture's edges, so it isn't cut off straight.
            const float wobble = 0.82f + 0.12f * std::sin(std::atan2(dy, dx) * 5.0f);
            const float d = std::sqrt(dx * dx + dy * dy) / wobble;
            // d is 1 at the rim, where alpha reaches zero. Alpha rises inwards until d is about
            // 0.72 and is then held at 0.85, so some floor still shows through the middle.
            const float alpha = std::clamp((1.0f - d) * 3.0f, 0.0f, 0.85f);
            texture->setPixel(x, y, {92, 64, 38, uint8_t(alpha * 255.0f)});
        }
    texture->apply();
    return texture;
}

} // namespace

void buildShowcaseScene(World& world) {
    Renderer& renderer = world.system<Renderer>();
    renderer.ambientColor = Color{0.11f, 0.11f, 0.13f, 1.0f};
    renderer.fog = false;

    GameObject& room = world.createObject("Room");
    Transform* r = &room.transform();
    const float width = 10.0f, depth = 10.0f, height = 3.2f;
    GameObject& floor = props::primitive(world, PrimitiveType::Plane, "Floor", Color::white(), r);
    floor.transform().setLocalScale({width / 10.0f, 1.0f, depth / 10.0f});
    Material& floorMaterial = floor.getComponent<MeshRenderer>()->material();
    floorMaterial.setMainTexture(floorTiles());
    floorMaterial.mainTextureScale = Vec2(5.0f);
    BoxCollider& floorCollider = floor.addComponent<BoxCollider>();
    floorCollider.size = {width, 0.2f, depth};
    floorCollider.center = {0.0f, -0.1f, 0.0f};
    const Color wall = Color::fromHex(0xd8d2c4);
    props::block(world, "WallBack", {0, height * 0.5f, depth * 0.5f}, {width, height, 0.2f}, wall, r);
    props::block(world, "WallFront", {0, height * 0.5f, -depth * 0.5f}, {width, height, 0.2f}, wall, r);
    props::block(world, "WallLeft", {-width * 0.5f, height * 0.5f, 0}, {0.2f, height, depth},
                 Color::fromHex(0xc9d6cf), r);
    props::block(world, "WallRight", {width * 0.5f, height * 0.5f, 0}, {0.2f, height, depth},
                 Color::fromHex(0xc9d6cf), r);
    props::block(world, "Ceiling", {0, height + 0.1f, 0}, {width, 0.2f, depth}, Color::fromHex(0xeeeeea), r);
    props::block(world, "Skirting", {0, 0.06f, depth * 0.5f - 0.11f}, {width, 0.12f, 0.02f},
                 Color::fromHex(0x5a4a3a), r);

    // Shelving along the left wall, stocked with goods boxes.
    GameObject& shelf = props::shelfUnit(world, "Shelf", {2.4f, 1.9f, 0.5f}, 4, Color::fromHex(0x3c4654),
                                         Color::fromHex(0xb9bec6), r);
    shelf.transform().setLocalPosition({-4.6f, 0.0f, 1.0f});
    shelf.transform().setLocalEulerAngles({0.0f, -90.0f, 0.0f});
    const Color goods[] = {Color::fromHex(0xd94f3d), Color::fromHex(0x3f7fd9), Color::fromHex(0xe8c547),
                           Color::fromHex(0x4fae5b), Color::fromHex(0x9a5fd0), Color::fromHex(0xf08a3c)};
    for (int level = 0; level < 4; ++level)
        for (int i = 0; i < 6; ++i) {
            const float y = 0.08f + float(level) * (1.9f - 0.12f) / 4.0f + 0.015f + 0.11f;
            props::block(world, "Goods" + std::to_string(level) + "_" + std::to_string(i),
                         {-0.95f + float(i) * 0.38f, y, -0.02f}, {0.26f, 0.22f, 0.3f}, goods[(i + level) % 6],
                         &shelf.transform());
        }

    GameObject& counter = props::counter(world, "Counter", {1.0f, 1.0f, 2.6f}, Color::fromHex(0x8a6a4a),
                                         Color::fromHex(0x2f5d7c), r);
    counter.transform().setLocalPosition({3.3f, 0.0f, 0.6f});
    props::block(world, "Register", {3.3f, 1.12f, 0.2f}, {0.4f, 0.2f, 0.35f}, Color::fromHex(0x2b2b2b), r);

    GameObject& sign = props::signBoard(world, "OpenSign", {1.6f, 0.6f}, 1.1f, Color::fromHex(0x1d2733),
                                        Color::fromHex(0x6b6b6b), r);
    sign.transform().setLocalPosition({2.2f, 0.0f, 3.6f});
    Material& face = sign.transform().find("Face")->gameObject().getComponent<MeshRenderer>()->material();
    face.setColor(Color::fromHex(0x3ddc84));
    face.setEmission(Color{0.1f, 0.45f, 0.2f, 1.0f});

    // Delivered boxes dropped into the middle of the room: they fall, tumble and settle.
    GameObject& boxes = world.createObject("Boxes", r);
    const Color cardboard = Color::fromHex(0xb58a58);
    const Vec3 drops[] = {{-0.6f, 1.2f, 1.2f}, {0.05f, 1.8f, 1.3f}, {-0.3f, 2.6f, 1.25f},
                          {0.9f, 1.5f, 0.4f},  {-1.4f, 2.1f, 0.2f}, {0.3f, 3.0f, 0.9f}};
    const float sizes[] = {0.5f, 0.5f, 0.5f, 0.4f, 0.4f, 0.45f};
    for (int i = 0; i < 6; ++i) {
        GameObject& box = props::block(world, "Box" + std::to_string(i), drops[i], Vec3(sizes[i]), cardboard,
                                       &boxes.transform());
        box.transform().setLocalEulerAngles({float(i) * 11.0f, float(i) * 23.0f, float(i % 3) * 17.0f});
        props::block(world, "Tape", {0.0f, 0.501f, 0.0f}, {0.16f, 0.01f, 1.0f}, Color::fromHex(0xd9c7a0),
                     &box.transform());
        box.addComponent<BoxCollider>();
        box.addComponent<Rigidbody>().mass = 2.0f;
    }

    GameObject& stain = props::primitive(world, PrimitiveType::Plane, "Stain", Color::white(), r);
    stain.transform().setLocalPosition({1.2f, 0.004f, -1.6f});
    stain.transform().setLocalScale({0.12f, 1.0f, 0.09f});
    Material& stainMaterial = stain.getComponent<MeshRenderer>()->material();
    stainMaterial.setMainTexture(stainTexture());
    stainMaterial.renderMode = RenderMode::Transparent;

    // A monitor on the back wall shows what a second camera in the corner sees.
    auto monitorImage = std::make_shared<RenderTexture>(320, 180);
    monitorImage->name = "MonitorImage";
    GameObject& securityCamera = world.createObject("SecurityCamera", r);
    securityCamera.transform().setLocalPosition({-4.4f, 2.9f, -4.4f});
    securityCamera.transform().lookAt({0.5f, 0.4f, 1.5f});
    Camera& security = securityCamera.addComponent<Camera>();
    security.fieldOfView = 70.0f;
    security.targetTexture = monitorImage.get();
    security.backgroundColor = Color::black();
    props::block(world, "MonitorFrame", {-1.8f, 2.2f, 4.88f}, {1.5f, 0.9f, 0.05f}, Color::fromHex(0x202020),
                 r);
    GameObject& screen = props::primitive(world, PrimitiveType::Quad, "MonitorScreen", Color::white(), r);
    screen.transform().setLocalPosition({-1.8f, 2.2f, 4.85f});
    screen.transform().setLocalScale({1.4f, 0.7875f, 1.0f});
    Material& screenMaterial = screen.getComponent<MeshRenderer>()->material();
    screenMaterial.setMainTexture(monitorImage);
    screenMaterial.setEmission(Color{0.15f, 0.15f, 0.15f, 1.0f});

    // Lights: two ceiling lamps and a faint cool light from the shop window; L switches all.
    auto& lightSwitch = room.addComponent<ShowcaseLightSwitch>();
    GameObject& lampA = props::ceilingLamp(world, "LampA", Color::fromHex(0xfff1d6), 1.5f, 7.5f, r);
    lampA.transform().setLocalPosition({-1.8f, height - 0.02f, 0.0f});
    GameObject& lampB = props::ceilingLamp(world, "LampB", Color::fromHex(0xfff1d6), 1.5f, 7.5f, r);
    lampB.transform().setLocalPosition({1.8f, height - 0.02f, 2.0f});
    GameObject& window = world.createObject("WindowLight", r);
    window.transform().setLocalEulerAngles({50.0f, 30.0f, 0.0f});
    Light& daylight = window.addComponent<Light>();
    daylight.type = LightType::Directional;
    daylight.color = Color::fromHex(0xc8d8ff);
    daylight.intensity = 0.35f;
    lightSwitch.lamps = {Ref<GameObject>(lampA), Ref<GameObject>(lampB), Ref<GameObject>(window)};

    GameObject& eye = world.createObject("MainCamera");
    eye.setTag("MainCamera");
    eye.transform().setPosition({0.2f, 1.7f, -4.3f});
    eye.transform().lookAt({0.0f, 1.0f, 2.0f});
    Camera& camera = eye.addComponent<Camera>();
    camera.fieldOfView = 62.0f;
    camera.depth = 1.0f;
    camera.backgroundColor = Color::fromHex(0x101418);

    addShowcaseUi(world);
    addShowcaseExhibits(world);
}

// A title, a button that counts its clicks and a slider that sets how bright the lamps burn.
void addShowcaseUi(World& world) {
    Canvas& canvas = ui::createCanvas(world, "ShowcaseUi");
    Transform& root = canvas.transform();
    Label& title = ui::createLabel(root, "Title", "Storekeeper showcase  (L: lights)", 30.0f,
                                   TextAnchor::UpperLeft, {640.0f, 44.0f});
    title.gameObject().getComponent<RectTransform>()->place({0.0f, 1.0f}, {640.0f, 44.0f}, {24.0f, -20.0f});
    title.tint = Color::white();

    Button& button = ui::createButton(root, "ClickButton", "Clicks: 0", {220.0f, 60.0f});
    button.gameObject().getComponent<RectTransform>()->place({0.0f, 0.0f}, {220.0f, 60.0f}, {24.0f, 24.0f});
    Ref<Label> caption = button.gameObject().getComponentInChildren<Label>();
    // The count is shared so that it outlives this function, and any copy of the listener adds to
    // the same number.
    auto clicks = std::make_shared<int>(0);
    button.onClick.addListener([caption, clicks] {
        ++*clicks;
        if (caption) caption->text = "Clicks: " + std::to_string(*clicks);
    });

    Label& sliderLabel =
        ui::createLabel(root, "LampLabel", "Lamps", 24.0f, TextAnchor::MiddleLeft, {120.0f, 40.0f});
    sliderLabel.gameObject().getComponent<RectTransform>()->place({0.0f, 0.0f}, {120.0f, 40.0f},
                                                                  {272.0f, 34.0f});
    sliderLabel.tint = Color::white();
    // The starting value 1.5 equals the intensity given to both ceiling lamps, so the handle is
    // right before it is first moved.
    Slider& slider = ui::createSlider(root, "LampSlider", 0.0f, 3.0f, 1.5f, {300.0f, 30.0f});
    // The offset plus half the height is 54 for the button, the caption and the slider alike,
    // which lines them up in one row.
    slider.gameObject().getComponent<RectTransform>()->place({0.0f, 0.0f}, {300.0f, 30.0f}, {372.0f, 39.0f});
    std::vector<Ref<Light>> lamps;
    // The type test leaves out the directional window light. The slider sets intensity while L
    // sets enabled, so a level chosen in the dark shows when the lamps come back on.
    for (Light* light : world.findAll<Light>())
        if (light->type == LightType::Point) lamps.emplace_back(light);
    slider.onValueChanged.addListener([lamps](float intensity) {
        for (const Ref<Light>& lamp : lamps)
            if (lamp) lamp->intensity = intensity;
    });
}
