// The surfaces of the store and the street: generated textures laid on what the other areas built
// (tiles on the floor, plaster on the walls, asphalt and paving outside, wood and metal on the
// furniture, cardboard on the stock boxes). Run last, it only dresses what is there.
#include "catalog/Catalog.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/TextTexture.h"
#include "platform/ui/UiSystem.h"
#include "props/BoxLabel.h"
#include "props/SurfaceTextures.h"
#include "scenes/store/StoreAreas.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "store/StoreManger.h"

#include <algorithm>
#include <string>

namespace {

// Lays `surface` on a block so one repeat of its pattern covers `metres` of its two largest sides.
void dress(GameObject& o, Surface surface, float metres) {
    MeshRenderer* renderer = o.getComponent<MeshRenderer>();
    if (!renderer) return;
    Vec3 s = o.transform().lossyScale();
    float sides[3] = {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    std::sort(sides, sides + 3);
    Material& m = renderer->material();
    m.setMainTexture(surfaces::texture(surface));
    m.mainTextureScale = {std::max(1.0f, sides[2] / metres), std::max(1.0f, sides[1] / metres)};
}

void dressPath(Transform* root, const char* path, Surface surface, float metres) {
    if (!root) return;
    if (Transform* t = root->find(path)) dress(t->gameObject(), surface, metres);
}

// Every block below `root` whose name is one of `names`.
template <size_t N>
void dressNamed(Transform& root, const char* const (&names)[N], Surface surface, float metres) {
    for (Transform* child : root.children()) {
        const std::string& n = child->gameObject().name();
        if (std::find(std::begin(names), std::end(names), n) != std::end(names))
            dress(child->gameObject(), surface, metres);
        dressNamed(*child, names, surface, metres);
    }
}

// The printed label on a box's front (the print on a packaged TV's carton): a picture of the
// goods beside their name and what is inside, on the goods' colour.
void printLabel(World& world, Collectable& box) {
    Transform* label = box.transform().find("Label");
    if (!label) label = box.transform().find("Packaging/Print");
    MeshRenderer* renderer = label ? label->gameObject().getComponent<MeshRenderer>() : nullptr;
    if (!renderer) return;
    Material& m = renderer->material();
    const int count = int(box.insideObjects.size());
    if (const CatalogEntry* goods = Catalog::builtIn().find(box.itemInfo.ID)) {
        m.setMainTexture(printBoxLabel(world.system<UiSystem>(), *goods, count));
    } else {
        const Color ground = m.color();
        m.setMainTexture(printText(
            world.system<UiSystem>(), 256, 160, ground, inkOn(ground),
            {{box.itemInfo.itemName, 0.3f, true}, {std::to_string(count) + " inside", 0.18f, false}}, 6));
    }
    m.setColor(Color::white());
}

} // namespace

void buildStoreSurfaces(StoreContext& ctx) {
    World& world = ctx.world;
    dressPath(ctx.store, "Floor", Surface::FloorTiles, 1.2f);
    for (const char* wall : {"BackWallPanel", "LeftWallPanel", "RightWallPanel"})
        dressPath(ctx.store, wall, Surface::Plaster, 2.5f);
    dressPath(ctx.outside, "Street", Surface::Asphalt, 3.0f);
    dressPath(ctx.outside, "Ground", Surface::Asphalt, 4.0f);
    dressPath(ctx.outside, "Pavement", Surface::Paving, 1.6f);
    dressPath(ctx.outside, "TownEdge/FarPavement", Surface::Paving, 1.6f);

    static const char* const frame[] = {"Left", "Right", "Back", "Top"};
    for (Shelf* shelf : world.findAll<Shelf>()) {
        dressNamed(shelf->transform(), frame, Surface::Metal, 1.0f);
        for (Transform* child : shelf->transform().children())
            if (child->gameObject().name().rfind("Shelf", 0) == 0)
                dress(child->gameObject(), Surface::Wood, 1.0f);
    }
    if (ctx.counter) {
        static const char* const counter[] = {"Top"};
        dressNamed(ctx.counter->transform(), counter, Surface::Wood, 1.0f);
    }

    // The stock boxes: the registry's templates, so every delivered copy wears it too.
    static const char* const cardboard[] = {"Bottom", "Front", "Back", "Left", "Right", "Packaging", "Flap"};
    static const char* const cloth[] = {"Fold"};
    if (StoreManger* registry = ctx.store ? ctx.store->gameObject().getComponent<StoreManger>() : nullptr)
        for (const Ref<Collectable>& box : registry->boxTemplates)
            if (Collectable* b = box.get()) {
                dressNamed(b->transform(), cardboard, Surface::Cardboard, 0.6f);
                printLabel(world, *b);
                dressNamed(b->transform(), cloth, Surface::Fabric, 0.3f);
            }
}
