// The light of the store scene beyond its own lamps: the sky over the street, the day's light that
// follows the clock (the sun, the sky's colours, the street lamps and the cars' lights), and, when
// the scene is drawn, the light baked once from the finished scene (cached by its geometry in the
// data folder): the contact shadows of everything that stands on the ground and the share of the
// daylight that reaches inside the store.
#include "daycycle/DayLight.h"
#include "daycycle/TimeManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/GroundOcclusion.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sky.h"
#include "platform/render/Texture2D.h"
#include "scenes/StoreScene.h"
#include "scenes/store/StoreAreas.h"
#include "store/CustomerManger.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float kGroundLevel = 0.06f; // what stays lower than this lies flat on the ground

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The clock's light: the sun and sky it moves, the street lamps it lights after dusk (each gets a
// light of its own under its head) and the lamp heads and cars' lights that glow with them.
void buildDayLight(StoreContext& ctx, GameObject& holder, Sky& sky) {
    World& world = ctx.world;
    DayLight& day = holder.addComponent<DayLight>();
    day.clock = world.findFirst<TimeManager>();
    day.sun = holder.getComponent<Light>();
    day.sky = sky;
    for (MeshRenderer* r : ctx.outside->gameObject().getComponentsInChildren<MeshRenderer>(true)) {
        const std::string& name = r->gameObject().name();
        if (startsWith(name, "Headlight")) day.glows.emplace_back(*r);
        if (name != "Head" || !r->transform().parent() ||
            !startsWith(r->transform().parent()->gameObject().name(), "StreetLamp"))
            continue;
        day.glows.emplace_back(*r);
        GameObject& bulb = world.createObject("Light", &r->transform());
        bulb.transform().setLocalPosition({0.0f, -0.6f, 0.0f});
        Light& light = bulb.addComponent<Light>();
        light.type = LightType::Point;
        light.color = Color::fromHex(0xffd9a0);
        light.range = 11.0f;
        light.intensity = 0.0f;
        day.lamps.emplace_back(light);
    }
    // The player's car stands outside as well, under the store's registry.
    if (ctx.store)
        for (MeshRenderer* r : ctx.store->gameObject().getComponentsInChildren<MeshRenderer>(true))
            if (startsWith(r->gameObject().name(), "Headlight")) day.glows.emplace_back(*r);
}

// A soft dark disc on the ground: the shadow of a moving thing at low quality, which has no shadow
// map. One texture for every blob.
std::shared_ptr<Texture2D> blobTexture() {
    static std::weak_ptr<Texture2D> kept;
    if (std::shared_ptr<Texture2D> t = kept.lock()) return t;
    constexpr int kSize = 32;
    auto texture = std::make_shared<Texture2D>(kSize, kSize);
    texture->name = "ShadowBlob";
    std::vector<Color32> pixels(size_t(kSize) * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Vec2 d = (Vec2(float(x), float(y)) + 0.5f) / float(kSize) * 2.0f - 1.0f;
            const float k = std::clamp(1.0f - glm::length(d), 0.0f, 1.0f);
            pixels[size_t(y) * kSize + size_t(x)] =
                Color32{0, 0, 0, uint8_t(std::lround(255.0f * k * (2.0f - k)))};
        }
    texture->setPixels(pixels);
    texture->apply();
    kept = texture;
    return texture;
}

void addShadowBlob(World& world, Transform& under, Vec2 size) {
    GameObject& blob =
        props::primitive(world, PrimitiveType::Quad, "ShadowBlob", Color{0.0f, 0.0f, 0.0f, 0.5f}, &under);
    blob.transform().setLocalPosition({0.0f, 0.02f, 0.0f});
    blob.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    blob.transform().setLocalScale({size.x, size.y, 1.0f});
    MeshRenderer& r = *blob.getComponent<MeshRenderer>();
    r.material().renderMode = RenderMode::Transparent;
    r.material().setMainTexture(blobTexture());
    r.castShadows = false;
    r.lowQualityOnly = true;
}

} // namespace

void buildStoreLighting(StoreContext& ctx) {
    if (!ctx.outside) return;
    Transform* sun = ctx.outside->find("Sun");
    GameObject& holder = sun ? sun->gameObject() : ctx.outside->gameObject();
    Sky& sky = holder.addComponent<Sky>();
    sky.zenith = Color::fromHex(0x3d74bd);
    sky.horizon = Color::fromHex(0xc9dcec);

    // Blended in linear light, the pale glass of the front would veil the store in milk: thinner.
    if (ctx.store)
        for (MeshRenderer* r : ctx.store->gameObject().getComponentsInChildren<MeshRenderer>(true)) {
            const std::string& name = r->gameObject().name();
            if (!startsWith(name, "FrontGlass") && name != "Glass") continue;
            if (!r->sharedMaterial() || !r->sharedMaterial()->isTransparent()) continue;
            Color c = r->material().color();
            c.a *= 0.6f;
            r->material().setColor(c);
        }

    // The ceiling keeps out of the sun's shadow map: the daylight that comes in through the glass
    // front and bounces round the room is the baked share, and the shelves and counter throw
    // their shadows across the floor. Its lamps, too, are part of that light.
    if (ctx.store)
        for (Transform* part : ctx.store->children()) {
            const std::string& name = part->gameObject().name();
            if (name == "Ceiling" || startsWith(name, "Lamp"))
                for (MeshRenderer* r : part->gameObject().getComponentsInChildren<MeshRenderer>())
                    r->castShadows = false;
        }
    // The ground, the floor and the markings on them have nothing under them to shade: kept out
    // of the sun's shadow map, which they would otherwise fill from edge to edge every frame.
    for (Transform* root : {ctx.store, ctx.outside}) {
        if (!root) continue;
        for (MeshRenderer* r : root->gameObject().getComponentsInChildren<MeshRenderer>(true)) {
            const MeshFilter* filter = r->gameObject().getComponent<MeshFilter>();
            if (!filter || !filter->sharedMesh) continue;
            const Mat4& m = r->transform().localToWorldMatrix();
            const Vec3 lo = filter->sharedMesh->boundsMin(), hi = filter->sharedMesh->boundsMax();
            float top = -1e30f;
            for (int c = 0; c < 8; ++c)
                top = std::max(
                    top, (m * Vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1.0f)).y);
            if (top < kGroundLevel) r->castShadows = false;
        }
    }
    if (sun) buildDayLight(ctx, holder, sky);

    // Moving things: the shoppers (their templates, so every clone has one) and the car.
    if (const CustomerManger* customers = ctx.world.findFirst<CustomerManger>())
        for (const Ref<GameObject>& t : customers->customerTemplates)
            if (GameObject* figure = t.get()) addShadowBlob(ctx.world, figure->transform(), {0.9f, 0.9f});
    if (GameObject* car = ctx.world.find("Outside/PlayerCar"))
        addShadowBlob(ctx.world, car->transform(), {2.3f, 4.8f});

    // Headless runs draw nothing: they bake only when asked (bakeStoreLight).
    if (ctx.world.system<Renderer>().hasGraphics()) bakeStoreLight(ctx.world);
}

bool storeLightInputs(World& world, std::vector<OccluderBox>& boxes, OcclusionBake::Grid& grid) {
    GameObject* store = world.find("Store");
    GameObject* outside = world.find("Outside");
    if (!store || !outside) return false;
    // Only what no rigidbody moves stays where the bake saw it.
    const auto moves = [](GameObject& object) { return object.getComponentInParent<Rigidbody>() != nullptr; };
    boxes = OcclusionBake::gather(*store, moves);
    const std::vector<OccluderBox> more = OcclusionBake::gather(*outside, moves);
    boxes.insert(boxes.end(), more.begin(), more.end());
    grid = OcclusionBake::gridFor(boxes, 0.0f);
    // The sun's shadow on the ground for low quality, late in the morning and late in the
    // afternoon; the day's light blends the two (DayLight::sunWeightsAt).
    for (int i = 0; i < 2; ++i)
        grid.sunTravel[i] = DayLight::at(DayLight::kBakedSunHours[i]).sunTravel;
    return true;
}

double bakeStoreLight(World& world) {
    GameObject* outside = world.find("Outside");
    Transform* sun = outside ? outside->transform().find("Sun") : nullptr;
    if (GameObject* holder = sun ? &sun->gameObject() : outside;
        holder && holder->getComponent<GroundOcclusion>())
        return 0.0;
    const auto started = std::chrono::steady_clock::now();
    std::vector<OccluderBox> boxes;
    OcclusionBake::Grid grid;
    if (!storeLightInputs(world, boxes, grid)) {
        Log::error("The store's light cannot be baked: the scene has no Store or no Outside");
        return -1.0;
    }
    GameObject& holder = sun ? sun->gameObject() : *outside;
    if (grid.width == 0) return 0.0;
    const std::filesystem::path& data = world.system<Prefs>().dataDir();
    const OcclusionBake::Result baked =
        OcclusionBake::bakeCached(boxes, grid, data.empty() ? data : data / "cache");
    GroundOcclusion& occlusion = holder.addComponent<GroundOcclusion>();
    occlusion.map = baked.map;
    occlusion.origin = baked.grid.origin;
    occlusion.size = baked.grid.size;
    occlusion.groundHeight = baked.grid.groundHeight;
    if (DayLight* day = holder.getComponent<DayLight>()) day->apply(day->hourNow());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::info("The store's light " + std::string(baked.rebuilt ? "baked" : "read from the cache") + ": " +
              std::to_string(boxes.size()) + " boxes, " + std::to_string(grid.width) + "x" +
              std::to_string(grid.height) + " texels, " + std::to_string(int(ms)) + " ms");
    return ms;
}
