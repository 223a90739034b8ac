// The laptop's shelves page: a row per type of shelf unit for sale with its price and Buy, and a
// row per unit standing in the store with Pick Up and Sell (rows the shop lists itself).
#include "core/MoneyText.h"
#include "growth/FlatPacks.h"
#include "growth/GrowthOffers.h"
#include "growth/PlacedShelves.h"
#include "growth/ShelfShop.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "scenekit/SceneKit.h"
#include "scenes/StoreSceneParts.h"
#include "scenes/store/LaptopPages.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"

#include <string>

namespace {

using namespace storescene;

constexpr Vec2 kRow{500.0f, 72.0f};

Image& rowBase(Transform& parent, const std::string& name, const std::string& title) {
    Image& row = ui::createImage(parent, name, Color::fromHex(0x26303c), kRow);
    ui::roundCorners(row, 10.0f);
    Label& text =
        ui::createLabel(row.transform(), "Name", title, 20.0f, TextAnchor::MiddleLeft, {250.0f, 30.0f});
    text.bold = true;
    text.wrap = false;
    text.bestFit = true;
    text.minSize = 12.0f;
    text.maxSize = 20.0f;
    rectOf(text).place({0.0f, 1.0f}, {250.0f, 30.0f}, {14.0f, -8.0f});
    return row;
}

} // namespace

void buildLaptopShelvesPage(LaptopPageContext& ctx) {
    Transform& p = ctx.page;
    ShelfShop& shop = p.gameObject().addComponent<ShelfShop>();
    // Both are built with the store's shelves, before the counter and its laptop.
    if (PlacedShelves* placed = ctx.store.world.findFirst<PlacedShelves>(true)) shop.placed = *placed;
    if (FlatPacks* packs = ctx.store.world.findFirst<FlatPacks>(true)) shop.packs = *packs;
    PanelColumns& columns = p.gameObject().addComponent<PanelColumns>();
    columns.top = 0.0f;
    columns.bottom = 20.0f;
    const char* headings[] = {"Shelf Units For Sale", "In Your Store"};
    const char* names[] = {"UnitsForSale", "UnitsInStore"};
    ScrollRect* lists[2];
    for (int i = 0; i < 2; ++i) {
        Label& heading = ui::createLabel(p, std::string(names[i]) + "Heading", headings[i], 24.0f,
                                         TextAnchor::MiddleLeft, {520.0f, 34.0f});
        heading.setColor(Color::fromHex(0x9fb3c8));
        lists[i] = &ui::createScrollList(p, names[i], true, {520.0f, 420.0f}, 8.0f);
        columns.headings[i] = rectOf(heading);
        columns.lists[i] = rectOf(*lists[i]);
    }
    // For sale: name, price, Buy.
    for (const ShelfUnitOffer& offer : shop.offers.shelfUnits) {
        Image& row = rowBase(lists[0]->content->transform(), offer.name + " Row", offer.name);
        Label& price = ui::createLabel(row.transform(), "Price",
                                       MoneyText::wholeDollars(GrowthOffers::price(offer.price)), 20.0f,
                                       TextAnchor::MiddleLeft, {140.0f, 28.0f});
        price.bold = true;
        price.setColor(Color::fromHex(0xffe08a));
        rectOf(price).place({0.0f, 0.0f}, {140.0f, 28.0f}, {14.0f, 6.0f});
        captioned(row.transform(), "Buy", "Buy", {110.0f, 44.0f}, Color::fromHex(0x2e9e5b), {1.0f, 0.5f},
                  {-14.0f, 0.0f})
            .onClick.bind(shop, "Buy", Json::array({offer.shelfType}));
    }
    // In the store: the shop makes one row per standing unit from this template.
    Image& unitRow = rowBase(ctx.canvas, "PlacedUnitRow", "");
    captioned(unitRow.transform(), "PickUp", "Pick Up", {110.0f, 44.0f}, Color::fromHex(0x3a6ea5),
              {1.0f, 0.5f}, {-138.0f, 0.0f});
    captioned(unitRow.transform(), "Sell", "Sell", {110.0f, 44.0f}, Color::fromHex(0xb5543c), {1.0f, 0.5f},
              {-14.0f, 0.0f});
    Label& hint = ui::createLabel(unitRow.transform(), "Hint", "Only an empty unit moves or sells", 14.0f,
                                  TextAnchor::MiddleLeft, {230.0f, 22.0f});
    hint.setColor(Color::fromHex(0x9fb3c8));
    rectOf(hint).place({0.0f, 0.0f}, {230.0f, 22.0f}, {14.0f, 8.0f});
    unitRow.gameObject().setActive(false);
    shop.unitRow = unitRow.gameObject();
    shop.unitRows = lists[1]->content->transform();
    Label& none =
        ui::createLabel(lists[1]->transform(), "NoUnits", "No shelf units of yours stand in the store yet.",
                        18.0f, TextAnchor::UpperLeft, {480.0f, 60.0f});
    none.setColor(Color::fromHex(0x9fb3c8));
    rectOf(none).place({0.0f, 1.0f}, {480.0f, 60.0f}, {8.0f, -8.0f});
    shop.emptyText = none;
}
