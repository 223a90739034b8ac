// The laptop's goods page: one row per kind of goods in two lists, Electronics and Everyday
// Goods, and the cart bar at its foot with the cart's contents, its total, Buy and Clear.
#include "commerce/NoShelfBadge.h"
#include "commerce/OnlineStoreManager.h"
#include "commerce/Product.h"
#include "market/MarketRowPrice.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "scenekit/SceneKit.h"
#include "scenes/StoreSceneParts.h"
#include "scenes/store/LaptopPages.h"
#include "scenes/store/StorePaths.h"

#include <string>

namespace {

using namespace storescene;

Product& productRowTemplate(Transform& parent, const std::string& name) {
    Image& row = ui::createImage(parent, name, Color::fromHex(0x26303c), {500.0f, 128.0f});
    ui::roundCorners(row, 10.0f);
    Product& product = row.gameObject().addComponent<Product>();
    Transform& t = row.transform();
    Image& picture = ui::createImage(t, "Picture", Color::white(), {84.0f, 84.0f});
    rectOf(picture).place({0.0f, 0.5f}, {84.0f, 84.0f}, {10.0f, 0.0f});
    rectOf(picture).pivot = {0.0f, 0.5f};
    product.itemImage = picture;
    // Across the foot of the picture, while every shelf of the kind holds other goods.
    Image& badge = ui::createImage(picture.transform(), "NoShelf", Color::fromHex(0xc0392b), {84.0f, 22.0f});
    rectOf(badge).place({0.5f, 0.0f}, {84.0f, 22.0f}, {0.0f, 0.0f});
    badge.raycastTarget = false;
    Label& badgeText = ui::createLabel(badge.transform(), "Text", "No free shelf", 12.0f,
                                       TextAnchor::MiddleCenter, {84.0f, 22.0f});
    badgeText.bold = true;
    rectOf(badgeText).stretch();
    badge.gameObject().setActive(false);
    NoShelfBadge& marks = row.gameObject().addComponent<NoShelfBadge>();
    marks.product = product;
    marks.badge = badge.gameObject();
    Label& title = ui::createLabel(t, "Name", "", 22.0f, TextAnchor::UpperLeft, {214.0f, 30.0f});
    title.bold = true;
    title.wrap = false;
    title.bestFit = true;
    title.minSize = 14.0f;
    title.maxSize = 22.0f;
    rectOf(title).place({0.0f, 1.0f}, {214.0f, 30.0f}, {104.0f, -8.0f});
    rectOf(title).pivot = {0.0f, 1.0f};
    product.nameText = title;
    // Two prices, each said for what it is: one box, and the row's quantity of boxes.
    auto price = [&](const char* name, const char* caption, float y, Color colour) -> Label& {
        Label& c = ui::createLabel(t, std::string(name) + "Caption", caption, 16.0f, TextAnchor::MiddleLeft,
                                   {62.0f, 26.0f});
        rectOf(c).place({0.0f, 1.0f}, {62.0f, 26.0f}, {104.0f, y});
        c.setColor(Color::fromHex(0x9fb3c8));
        Label& v = ui::createLabel(t, name, "", 18.0f, TextAnchor::MiddleLeft, {110.0f, 26.0f});
        rectOf(v).place({0.0f, 1.0f}, {110.0f, 26.0f}, {166.0f, y});
        v.bold = true;
        v.setColor(colour);
        return v;
    };
    product.unitPriceText = price("BoxPrice", "Each", -40.0f, Color::fromHex(0x9fd3ff));
    Label& total = price("Total", "Total", -68.0f, Color::fromHex(0xffe08a));
    product.totalPriceText = total;
    // What one item sells for at today's market.
    Label& market = price("Market", "Market", -96.0f, Color::fromHex(0x8fe3a8));
    // "$416.00/item", shrunk to keep clear of the button on a narrow row.
    rectOf(market).sizeDelta.x = 144.0f;
    market.wrap = false;
    market.bestFit = true;
    market.minSize = 12.0f;
    market.maxSize = 18.0f;
    row.gameObject().addComponent<MarketRowPrice>().text = market;

    Button& minus = captioned(t, storepath::kRowMinus, "-", {40.0f, 36.0f}, Color::fromHex(0x5c6b7a),
                              {1.0f, 1.0f}, {-108.0f, -10.0f});
    minus.onClick.bind(product, "QuantityChanged", Json::array({-1}));
    Label& quantity =
        ui::createLabel(t, storepath::kRowQuantity, "1", 22.0f, TextAnchor::MiddleCenter, {40.0f, 36.0f});
    rectOf(quantity).place({1.0f, 1.0f}, {40.0f, 36.0f}, {-60.0f, -10.0f});
    product.quantityText = quantity;
    Button& plus = captioned(t, storepath::kRowPlus, "+", {40.0f, 36.0f}, Color::fromHex(0x5c6b7a),
                             {1.0f, 1.0f}, {-12.0f, -10.0f});
    plus.onClick.bind(product, "QuantityChanged", Json::array({1}));
    Button& add = captioned(t, storepath::kRowAddToCart, "Add To Cart", {148.0f, 34.0f},
                            Color::fromHex(0x2e9e5b), {1.0f, 0.0f}, {-12.0f, 10.0f});
    add.onClick.bind(product, "AddToCartButton");
    product.addButton = add.gameObject();
    // In the add button's place while the goods wait for a licence.
    Image& locked = ui::createImage(t, "Locked", Color::fromHex(0x5a4632), {200.0f, 34.0f});
    ui::roundCorners(locked, 8.0f);
    rectOf(locked).place({1.0f, 0.0f}, {200.0f, 34.0f}, {-12.0f, 10.0f});
    Label& lockedText = ui::createLabel(locked.transform(), "Text", "", 14.0f, TextAnchor::MiddleCenter);
    rectOf(lockedText).stretch(4.0f);
    lockedText.bold = true;
    lockedText.bestFit = true;
    lockedText.minSize = 10.0f;
    lockedText.maxSize = 14.0f;
    lockedText.setColor(Color::fromHex(0xffd9a0));
    locked.gameObject().setActive(false);
    product.lockedBadge = locked.gameObject();
    product.lockedText = lockedText;
    row.gameObject().setActive(false);
    return product;
}

} // namespace

void buildLaptopGoodsPage(LaptopPageContext& ctx) {
    OnlineStoreManager& laptop = ctx.laptop;
    Transform& p = ctx.page;
    PanelColumns& columns = p.gameObject().addComponent<PanelColumns>();
    columns.top = 0.0f; // the page starts under the tab strip
    const char* headings[] = {"Electronics", "Everyday Goods"};
    ScrollRect* lists[2];
    for (int i = 0; i < 2; ++i) {
        Label& heading = ui::createLabel(p, std::string(headings[i]) + "Heading", headings[i], 24.0f,
                                         TextAnchor::MiddleLeft, {520.0f, 34.0f});
        heading.setColor(Color::fromHex(0x9fb3c8));
        lists[i] = &ui::createScrollList(
            p, objectName(i == 0 ? storepath::kElectronicsList : storepath::kEverydayList), true,
            {520.0f, 420.0f}, 8.0f);
        // Room at the right for the scroll bar, which shows whenever the rows do not all fit.
        LayoutGroup* rows = lists[i]->content->gameObject().getComponent<LayoutGroup>();
        if (rows) rows->padding = Vec4(0.0f, 12.0f, 0.0f, 0.0f);
        RectTransform& track = ui::createElement(lists[i]->transform(), "ScrollBar", {8.0f, 0.0f});
        track.anchorMin = Vec2(1.0f, 0.0f);
        track.anchorMax = Vec2(1.0f, 1.0f);
        track.pivot = Vec2(1.0f, 0.5f);
        track.sizeDelta = Vec2(8.0f, -12.0f);
        track.anchoredPosition = Vec2(-3.0f, 0.0f);
        Image& thumb =
            ui::createImage(track.transform(), "Thumb", Color{0.75f, 0.82f, 0.9f, 0.8f}, {8.0f, 40.0f});
        ui::roundCorners(thumb, 4.0f);
        thumb.raycastTarget = false;
        ScrollIndicator& indicator = track.gameObject().addComponent<ScrollIndicator>();
        indicator.list = *lists[i];
        indicator.thumb = rectOf(thumb);
        columns.headings[i] = rectOf(heading);
        columns.lists[i] = rectOf(*lists[i]);
    }
    laptop.onlineProductWeapon = productRowTemplate(ctx.canvas, "ElectronicsRow");
    laptop.onlineProductAmmo = productRowTemplate(ctx.canvas, "EverydayRow");
    laptop.contentTransformWeapon = lists[0]->content->transform();
    laptop.contentTransformAmmo = lists[1]->content->transform();

    // The cart bar at the foot: what is in the cart and its total on the left, the actions right.
    Label& cartCaption =
        ui::createLabel(p, "CartCaption", "Cart", 18.0f, TextAnchor::MiddleLeft, {200.0f, 28.0f});
    rectOf(cartCaption).place({0.0f, 0.0f}, {200.0f, 28.0f}, {30.0f, 104.0f});
    cartCaption.setColor(Color::fromHex(0x9fb3c8));
    Label& contents = ui::createLabel(p, objectName(storepath::kCartContents), "", 18.0f,
                                      TextAnchor::UpperLeft, {380.0f, 46.0f});
    // Left of the buttons, however wide the panel.
    auto besideButtons = [](RectTransform& r, float y, float height) {
        constexpr float kLeft = 30.0f, kButtons = 380.0f;
        r.anchorMin = r.pivot = Vec2(0.0f, 0.0f);
        r.anchorMax = Vec2(1.0f, 0.0f);
        r.sizeDelta = Vec2(-(kLeft + kButtons), height);
        r.anchoredPosition = Vec2(kLeft, y);
    };
    besideButtons(rectOf(contents), 56.0f, 46.0f);
    contents.bestFit = true;
    contents.minSize = 12.0f;
    contents.maxSize = 18.0f;
    CartSummary& summary = p.gameObject().addComponent<CartSummary>();
    summary.laptop = laptop;
    summary.text = contents;
    Label& total = ui::createLabel(p, objectName(storepath::kCartTotal), "$0", 28.0f, TextAnchor::MiddleLeft,
                                   {300.0f, 40.0f});
    total.bold = true;
    besideButtons(rectOf(total), 12.0f, 40.0f);
    laptop.totalPriceText = total;
    captioned(p, objectName(storepath::kShopBuy), "Buy", {170.0f, 56.0f}, Color::fromHex(0x2e9e5b),
              {1.0f, 0.0f}, {-24.0f, 20.0f})
        .onClick.bind(laptop, "Buy");
    captioned(p, objectName(storepath::kShopClear), "Clear", {150.0f, 56.0f}, Color::fromHex(0xb5543c),
              {1.0f, 0.0f}, {-210.0f, 20.0f})
        .onClick.bind(laptop, "ClearCart");
}
