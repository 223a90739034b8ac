// The building: floor, walls, ceiling and lamps, the glass front and the entrance doors.
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/TextTexture.h"
#include "platform/ui/UiSystem.h"
#include "scenes/StoreScene.h"
#include "scenes/StoreSceneParts.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "store/Doors.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace storescene;
using namespace StoreLayout;

namespace {
// Only a share of the daylight reaches inside (what the glass front lets in, baked with the scene),
// so the lamps light the room: a box must show about the same brown on the shelf as on the
// pavement by day, and the store stays lit after dark.
constexpr float kLampIntensity = 1.4f;

// What the glass front mirrors, painted into it: the sky brighter towards the top and a few pale
// slanted streaks, over the faint tint of the glass. Seen through, it reads as a reflection; no
// second view is drawn for it.
std::shared_ptr<Texture2D> glassSheen() {
    static std::shared_ptr<Texture2D> made;
    if (made) return made;
    constexpr int kW = 64, kH = 32;
    auto t = std::make_shared<Texture2D>(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float up = float(y) / float(kH - 1); // texture rows run bottom to top on a box face
            const int diagonal = (x + y * 2) % 40;
            const float streak = diagonal < 3 ? 0.55f : diagonal < 6 ? 0.25f : 0.0f;
            const float a = std::min(1.0f, 0.8f + 0.3f * up * up + streak);
            const auto c = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
            t->setPixel(x, y,
                        Color32{c(0.9f + 0.1f * up + streak), c(0.95f + 0.05f * up + streak), 255, c(a)});
        }
    t->name = "GlassSheen";
    t->apply();
    made = t;
    return t;
}

// A potted plant: a terracotta pot, soil, and leaf clusters round a few upright blades.
void plant(World& world, const char* name, Vec3 at, Transform* s) {
    GameObject& root = world.createObject(name, s);
    root.transform().setLocalPosition(at);
    Transform* p = &root.transform();
    shape(world, PrimitiveType::Cylinder, "Pot", {0, 0.22f, 0}, {0.42f, 0.22f, 0.42f},
          Color::fromHex(0xb5653d), p);
    shape(world, PrimitiveType::Cylinder, "Rim", {0, 0.45f, 0}, {0.47f, 0.03f, 0.47f},
          Color::fromHex(0xa05a35), p);
    shape(world, PrimitiveType::Cylinder, "Soil", {0, 0.47f, 0}, {0.38f, 0.01f, 0.38f},
          Color::fromHex(0x3b2a1e), p);
    const Color greens[] = {Color::fromHex(0x3f7d3a), Color::fromHex(0x4f9a45), Color::fromHex(0x356b33)};
    for (int i = 0; i < 7; ++i) {
        const float a = 6.2831853f * float(i) / 7.0f;
        props::block(world, "Blade" + std::to_string(i), {std::cos(a) * 0.1f, 0.85f, std::sin(a) * 0.1f},
                     {0.1f, 0.75f, 0.015f}, greens[i % 3], p)
            .transform()
            .setLocalEulerAngles({std::sin(a) * 18.0f, glm::degrees(-a), std::cos(a) * 18.0f});
    }
    for (int i = 0; i < 3; ++i)
        shape(world, PrimitiveType::Sphere, "Leaves" + std::to_string(i),
              {0.12f * float(i - 1), 0.7f + 0.12f * float(i % 2), 0.06f * float(i % 2)}, Vec3(0.32f),
              greens[i], p);
}

// The shop floor's dressing: the mat inside the doors, a plant in the corners by the front, a
// poster on the left wall.
void dressing(World& world, Transform* s) {
    GameObject& mat =
        props::block(world, "DoorMat", {0, 0.012f, 1.0f}, {2.2f, 0.012f, 1.3f}, Color::fromHex(0x3a3f45), s);
    mat.getComponent<MeshRenderer>()->castShadows = false;
    props::block(world, "DoorMatBorder", {0, 0.01f, 1.0f}, {2.34f, 0.01f, 1.44f}, Color::fromHex(0x2f5d7c), s)
        .getComponent<MeshRenderer>()
        ->castShadows = false;
    plant(world, "PlantLeft", {-kWidth * 0.5f + 0.5f, 0.0f, 0.6f}, s);
    plant(world, "PlantRight", {kWidth * 0.5f - 0.5f, 0.0f, 0.6f}, s);
    GameObject& frame = props::block(world, "PosterFrame", {-kWidth * 0.5f + 0.02f, 1.9f, 4.5f},
                                     {0.03f, 1.3f, 0.95f}, Color::fromHex(0x2b2f36), s);
    (void)frame;
    GameObject& poster = props::block(world, "Poster", {-kWidth * 0.5f + 0.04f, 1.9f, 4.5f},
                                      {0.01f, 1.2f, 0.85f}, Color::white(), s);
    Material& m = poster.getComponent<MeshRenderer>()->material();
    m.setMainTexture(printText(world.system<UiSystem>(), 256, 360, Color::fromHex(0x1e5aa8), Color::white(),
                               {{"NEW", 0.2f}, {"PHONES", 0.16f}, {"IN STORE", 0.08f, false}}, 8));
    m.setEmission(Color{0.05f, 0.05f, 0.06f, 1.0f});
}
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
        Material& pane = glass.getComponent<MeshRenderer>()->material();
        pane.renderMode = RenderMode::Transparent;
        pane.setMainTexture(glassSheen());
        pane.mainTextureScale = Vec2(w / 4.0f, 1.0f);
        solid(world, "FrontHeader" + n, {cx, 3.0f, 0.0f}, {w, 0.8f, 0.2f}, trim, s);
        solid(world, "FrontPost" + n, {inner, 1.7f, 0.0f}, {0.12f, 3.4f, 0.22f}, trim, s);
    }
    solid(world, "DoorHeader", {0, 3.0f, 0.0f}, {door * 2.0f, 0.8f, 0.2f}, trim, s);
    dressing(world, s);
    for (int i = 0; i < 6; ++i) {
        GameObject& lamp = props::ceilingLamp(world, "Lamp" + std::to_string(i), Color::fromHex(0xfff6e0),
                                              kLampIntensity, 9.0f, s);
        lamp.transform().setLocalPosition(
            {float(i % 3 - 1) * 5.0f, kHeight - 0.02f, 3.0f + float(i / 3) * 5.5f});
    }

    // The entrance: two glass leaves hinged at the posts; only the day cycle closes them again.
    GameObject& entrance = world.createObject(objectName(storepath::kEntrance), s);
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
