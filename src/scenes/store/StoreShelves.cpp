// The shelves: where each stands, its placement points, the customers' standing point and its
// price tag with the card the UI draws over it.
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "scenes/StoreSceneParts.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "stock/Shelf.h"
#include "stock/ShelfPrice.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

using namespace storescene;

struct ShelfLayout {
    const char* group; // parent name: with the shelf's name, its save key
    const char* name;
    const char* shelfType;
    Vec3 position;
    float yaw;           // degrees; 0 faces -Z (towards the entrance)
    int columns, boards; // placement points: columns x boards
    Color frame;
    float height = 1.9f; // m: rows far enough apart for the tallest goods of the shelf's type
};

const ShelfLayout kShelves[] = {
    {"LeftWall", "TvShelf", "TV", {-7.2f, 0, 3.2f}, -90, 2, 3, Color::fromHex(0x627894), 2.7f},
    {"LeftWall", "LaptopShelf", "Laptop", {-7.2f, 0, 6.2f}, -90, 3, 3, Color::fromHex(0x627894)},
    {"LeftWall", "TabletShelf", "Tablet", {-7.2f, 0, 9.2f}, -90, 4, 3, Color::fromHex(0x627894)},
    {"BackWall", "PhoneShelf", "Phone", {-4.0f, 0, 11.3f}, 0, 4, 3, Color::fromHex(0x6b808c)},
    {"BackWall", "AudioShelf", "Audio", {-1.2f, 0, 11.3f}, 0, 4, 3, Color::fromHex(0x6b808c)},
    {"BackWall", "AccessoryShelf", "Accessories", {1.6f, 0, 11.3f}, 0, 4, 3, Color::fromHex(0x6b808c)},
    {"Island", "ClothesShelf", "Clothes", {-3.4f, 0, 6.6f}, 0, 4, 3, Color::fromHex(0x6d4c41)},
    {"Island", "ShoeShelf", "Shoes", {-0.4f, 0, 6.6f}, 0, 4, 2, Color::fromHex(0x6d4c41)},
    {"RightWall", "BagShelf", "Bags", {7.2f, 0, 8.6f}, 90, 3, 3, Color::fromHex(0x455a64)},
};
// Types the store has no shelf of its own for: only units the player buys and places hold them.
const ShelfLayout kPlacedOnly[] = {
    {nullptr, "HomeShelf", "Home", {0, 0, 0}, 0, 4, 3, Color::fromHex(0x7a6a55)},
};

Shelf& buildShelf(World& world, const ShelfLayout& layout, Transform* group, Canvas* priceTags,
                  Camera* camera) {
    const Vec3 size{2.2f, layout.height, 0.55f};
    // One plank per row of goods, the first at the foot; the unit's top closes the last row.
    GameObject& unit = props::shelfUnit(world, layout.name, size, layout.boards, layout.frame,
                                        Color::fromHex(0xd7dbe0), group);
    unit.transform().setLocalPosition(layout.position);
    unit.transform().setLocalEulerAngles({0.0f, layout.yaw, 0.0f});
    setLayerTree(unit, GameLayers::Interactable);
    BoxCollider& collider = unit.addComponent<BoxCollider>();
    collider.size = size;
    collider.center = {0.0f, size.y * 0.5f, 0.0f};

    Shelf& shelf = unit.addComponent<Shelf>();
    shelf.itemInfo.shelfType = layout.shelfType;
    shelf.promptText = "Place Items";
    const float boardStep = (size.y - 0.12f) / float(layout.boards);
    const float plankTop = 0.08f + 0.015f; // the first plank's upper face, as the unit builds it
    for (int b = 0; b < layout.boards; ++b)
        for (int c = 0; c < layout.columns; ++c) {
            GameObject& point =
                world.createObject("Point" + std::to_string(b * layout.columns + c), &unit.transform());
            point.transform().setLocalPosition(
                {(float(c) + 0.5f) * size.x / float(layout.columns) - size.x * 0.5f,
                 plankTop + boardStep * float(b), 0.0f});
            shelf.positionsToPlace.emplace_back(point.transform());
        }
    GameObject& stand = world.createObject("CustomerPosition", &unit.transform());
    stand.transform().setLocalPosition({0.0f, 0.0f, -1.1f});
    shelf.customerPosition = stand.transform();

    // A rail along the front edge of every plank, where price cards clip on.
    for (int b = 0; b < layout.boards; ++b)
        props::block(world, "PriceRail" + std::to_string(b),
                     {0.0f, 0.08f + boardStep * float(b), -size.z * 0.5f - 0.012f},
                     {size.x * 0.94f, 0.035f, 0.012f}, Color::fromHex(0xc9ccd0), &unit.transform())
            .getComponent<MeshRenderer>()
            ->castShadows = false;

    // The price tag sits on the front edge of the second plank, near the middle of the unit.
    const float tagY = 0.08f + boardStep * float(std::min(layout.boards - 1, 1));
    GameObject& tag =
        props::block(world, storepath::kShelfPriceTag, {0.0f, std::max(tagY, 0.3f), -size.z * 0.5f - 0.03f},
                     {0.34f, 0.16f, 0.04f}, Color::fromHex(0xfff3b0), &unit.transform());
    setLayerTree(tag, GameLayers::Interactable);
    tag.addComponent<BoxCollider>();
    ShelfPrice& price = tag.addComponent<ShelfPrice>();
    price.promptText = "Set Price";
    shelf.shelfPrice = price;

    // Its price, drawn over the tag by the UI: a yellow card with the whole-dollar text.
    Image& card = ui::createImage(priceTags->transform(), std::string(layout.name) + "Price",
                                  Color::fromHex(0xfff3b0), {110.0f, 34.0f});
    ui::roundCorners(card, 6.0f);
    card.raycastTarget = false;
    Label& text =
        ui::createLabel(card.transform(), "Text", "$0", 22.0f, TextAnchor::MiddleCenter, {110.0f, 34.0f});
    text.bold = true;
    text.setColor(Color::fromHex(0x1b1b1b));
    WorldAnchoredLabel& follow = card.gameObject().addComponent<WorldAnchoredLabel>();
    follow.anchor = tag.transform();
    follow.camera = camera;
    follow.facing = {0.0f, 0.0f, -1.0f}; // the tag's printed side faces the aisle, as the shelf does
    follow.reticleClearance = 10.0f;
    price.priceText = text;
    return shelf;
}

} // namespace

void buildStoreShelves(StoreContext& ctx) {
    // Each group is an empty, unscaled parent of the shelves' own, made here: a shelf never takes
    // the pose or the size of a wall or anything else that happens to have the group's name.
    std::map<std::string, Transform*> groups;
    for (const ShelfLayout& layout : kShelves) {
        Transform*& group = groups[layout.group];
        if (!group) group = &ctx.world.createObject(layout.group, ctx.store).transform();
        buildShelf(ctx.world, layout, group, ctx.priceTags, ctx.camera);
    }
}

Shelf* buildShelfUnit(World& world, Canvas* priceTags, Camera* camera, Transform& group,
                      const std::string& name, const std::string& shelfType, Vec3 position, float yaw) {
    if (!priceTags) return nullptr;
    auto build = [&](const ShelfLayout& builtIn) -> Shelf* {
        if (shelfType != builtIn.shelfType) return nullptr;
        ShelfLayout layout = builtIn;
        layout.group = nullptr;
        layout.name = name.c_str();
        layout.position = position;
        layout.yaw = yaw;
        return &buildShelf(world, layout, &group, priceTags, camera);
    };
    for (const ShelfLayout& layout : kShelves)
        if (Shelf* shelf = build(layout)) return shelf;
    for (const ShelfLayout& layout : kPlacedOnly)
        if (Shelf* shelf = build(layout)) return shelf;
    return nullptr;
}
