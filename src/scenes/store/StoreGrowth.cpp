// The store's growth: the store level on the HUD under the balance, top right, and the shelf
// units the player placed, built again from the save before the nav mesh is baked.
#include "core/GameLayers.h"
#include "core/Interactor.h"
#include "growth/FlatPack.h"
#include "growth/FlatPacks.h"
#include "growth/GrowthOffers.h"
#include "growth/Licences.h"
#include "growth/PlacedShelves.h"
#include "growth/ShelfGhost.h"
#include "growth/StoreLevel.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/StoreScene.h"
#include "scenes/store/StoreAreas.h"
#include "store/StoreManger.h"
#include "uifx/GiveWay.h"
#include "uifx/KeepClear.h"

void buildStoreGrowth(StoreContext& ctx) {
    using namespace storescene;
    Transform& hud = ctx.hud.canvas->transform();
    // Under the coins button, itself under the balance panel; as wide as both.
    Image& panel = ui::createImage(hud, "StoreLevelPanel", Color{0.08f, 0.1f, 0.14f, 0.8f}, {200.0f, 36.0f});
    ui::roundCorners(panel, 12.0f);
    panel.raycastTarget = false;
    rectOf(panel).place({1.0f, 1.0f}, {200.0f, 36.0f}, {-24.0f, -140.0f});
    Label& text =
        ui::createLabel(panel.transform(), "StoreLevelText", "Level 1", 18.0f, TextAnchor::MiddleCenter);
    rectOf(text).stretch(6.0f);
    text.bold = true;
    text.bestFit = true;
    text.minSize = 12.0f;
    text.maxSize = 18.0f;
    text.setColor(Color::fromHex(0x8fd6ff));
    // It keeps under the coins button wherever that moves, and steps aside for the panels that
    // take the top right: the day's end and, at the counter, the payment panels.
    KeepClear& clear = panel.gameObject().addComponent<KeepClear>();
    clear.restTop = 140.0f;
    for (const char* above : {"HUD/PromptUI/InstructionPanel", "HUD/CoinsPanel", "HUD/FreeCoins"})
        if (GameObject* o = ctx.world.find(above))
            if (RectTransform* r = o->getComponent<RectTransform>()) clear.obstacles.emplace_back(*r);
    GiveWay& giveWay = panel.gameObject().addComponent<GiveWay>();
    for (const char* over : {"HUD/DayEndPanel", "PaymentCanvas/ChangePanel", "PaymentCanvas/CardPanel"})
        if (GameObject* o = ctx.world.find(over)) giveWay.when.emplace_back(*o);
    giveWay.targets.emplace_back(panel.gameObject());
    StoreLevel& level = panel.gameObject().addComponent<StoreLevel>();
    level.levelText = text;
    if (Licences* licences = ctx.world.findFirst<Licences>(true)) licences->level = level;
}

void buildStorePlacedShelves(StoreContext& ctx) {
    World& world = ctx.world;
    GameObject& group = world.createObject("PlacedShelves", ctx.store);
    PlacedShelves& placed = group.addComponent<PlacedShelves>();
    if (StoreManger* registry = ctx.store->gameObject().getComponent<StoreManger>())
        placed.registry = *registry;
    placed.room = {{-StoreLayout::kWidth * 0.5f, 0.0f}, {StoreLayout::kWidth * 0.5f, StoreLayout::kDepth}};
    placed.entrance = {0.0f, 0.8f};
    Canvas* priceTags = ctx.priceTags;
    Camera* camera = ctx.camera;
    placed.buildUnit = [&world, priceTags, camera](Transform& parent, const PlacedUnit& unit) {
        return buildShelfUnit(world, priceTags, camera, parent, unit.name, unit.shelfType,
                              {unit.x, 0.0f, unit.z}, 90.0f * float(unit.turns));
    };
    placed.restore();

    // Placement mode's see-through unit, out only while placing.
    GameObject& ghostObject = world.createObject("ShelfGhost", ctx.store);
    ShelfGhost& ghost = ghostObject.addComponent<ShelfGhost>();
    GameObject& outline = world.createObject("Outline", ctx.store);
    const placement::UnitShape& shape = placed.shape;
    GameObject& body = props::block(world, "Body", {0.0f, 0.95f, 0.0f}, {shape.width, 1.9f, shape.depth},
                                    ghost.allowedColour, &outline.transform());
    MeshRenderer& renderer = *body.getComponent<MeshRenderer>();
    renderer.material().renderMode = RenderMode::Transparent;
    renderer.castShadows = false;
    outline.setActive(false);
    ghost.placed = placed;
    ghost.camera = ctx.camera;
    ghost.interactor = ctx.interactor;
    ghost.ghost = outline;
    ghost.body = renderer;

    // Bought units wait in their flat boxes on a pile left of the drop-off's mat.
    GameObject& pile = world.createObject("FlatPacks", ctx.outside);
    pile.transform().setPosition({-6.7f, 0.12f, -2.6f});
    FlatPacks& packs = pile.addComponent<FlatPacks>();
    packs.ghost = ghost;
    packs.placed = placed;
    GameObject* useButton = ctx.hud.interactButton;
    packs.buildBox = [&world, useButton](Transform& parent, const std::string& shelfType) -> FlatPack* {
        const ShelfUnitOffer* offer = GrowthOffers::builtIn().unit(shelfType);
        GameObject& box = world.createObject(shelfType + " Flat Pack", &parent);
        const Vec3 size{1.3f, 0.2f, 0.9f};
        props::block(world, "Carton", {0.0f, 0.0f, 0.0f}, size, Color::fromHex(0xb98a55), &box.transform());
        props::block(world, "Strap", {0.0f, 0.0f, 0.0f}, {0.08f, 0.205f, 0.905f}, Color::fromHex(0x2f2a26),
                     &box.transform());
        props::block(world, "Label", {0.35f, 0.101f, 0.2f}, {0.36f, 0.004f, 0.24f}, Color::fromHex(0xf2efe6),
                     &box.transform());
        box.addComponent<BoxCollider>().size = size;
        box.addComponent<Rigidbody>().mass = 6.0f;
        storescene::setLayerTree(box, GameLayers::Interactable);
        FlatPack& pack = box.addComponent<FlatPack>();
        pack.shelfType = shelfType;
        pack.promptText = "Pick Up " + (offer ? offer->name : shelfType + " Shelf");
        if (useButton) pack.interactButton = *useButton;
        return &pack;
    };
    packs.restore();

    world.createObject("Licences", ctx.store).addComponent<Licences>();
}
