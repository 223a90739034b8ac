// The light of the store scene beyond its lamps and the sun: the sky over the street, and, when
// the scene is drawn at high quality, the contact shadows of everything that stands on the ground,
// baked once from the finished scene (and cached by its geometry in the data folder).
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/GroundOcclusion.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sky.h"
#include "scenes/store/StoreAreas.h"

#include <chrono>
#include <string>

void buildStoreLighting(StoreContext& ctx) {
    World& world = ctx.world;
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
            if (name.rfind("FrontGlass", 0) != 0 && name != "Glass") continue;
            if (!r->sharedMaterial() || !r->sharedMaterial()->isTransparent()) continue;
            Color c = r->material().color();
            c.a *= 0.6f;
            r->material().setColor(c);
        }

    Renderer& renderer = world.system<Renderer>();
    if (!renderer.hasGraphics() || renderer.quality != RenderQuality::High || !ctx.store) return;
    // The ceiling stands for the light that comes in through the glass front and bounces round
    // the room: it keeps out of the sun's shadow map, so the inside is lit as brightly as at low
    // quality, and the shelves and counter throw their shadows across the floor.
    // Its lamps, too, are part of that light.
    for (Transform* part : ctx.store->children()) {
        const std::string& name = part->gameObject().name();
        if (name == "Ceiling" || name.rfind("Lamp", 0) == 0)
            for (MeshRenderer* r : part->gameObject().getComponentsInChildren<MeshRenderer>())
                r->castShadows = false;
    }
    const auto started = std::chrono::steady_clock::now();
    // Only what no rigidbody moves stays where the bake saw it.
    const auto moves = [](GameObject& object) { return object.getComponentInParent<Rigidbody>() != nullptr; };
    std::vector<OccluderBox> boxes = OcclusionBake::gather(ctx.store->gameObject(), moves);
    const std::vector<OccluderBox> outside = OcclusionBake::gather(ctx.outside->gameObject(), moves);
    boxes.insert(boxes.end(), outside.begin(), outside.end());
    const OcclusionBake::Grid grid = OcclusionBake::gridFor(boxes, 0.0f);
    if (grid.width == 0) return;
    const std::filesystem::path& data = world.system<Prefs>().dataDir();
    const OcclusionBake::Result baked =
        OcclusionBake::bakeCached(boxes, grid, data.empty() ? data : data / "cache");
    GroundOcclusion& occlusion = holder.addComponent<GroundOcclusion>();
    occlusion.map = baked.map;
    occlusion.origin = baked.grid.origin;
    occlusion.size = baked.grid.size;
    occlusion.groundHeight = baked.grid.groundHeight;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::info("Ground occlusion " + std::string(baked.rebuilt ? "baked" : "read from the cache") + ": " +
              std::to_string(boxes.size()) + " boxes, " + std::to_string(grid.width) + "x" +
              std::to_string(grid.height) + " texels, " + std::to_string(int(ms)) + " ms");
}
