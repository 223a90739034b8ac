// The panels the player works the store with: the laptop's online store, the price panel and the
// delivery panel on the HUD.
#include "commerce/ManageDelivery.h"
#include "commerce/NoShelfBadge.h"
#include "commerce/OnlineStoreManager.h"
#include "commerce/Product.h"
#include "market/MarketPriceReadout.h"
#include "market/MarketRowPrice.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "scenes/StoreSceneParts.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "stock/UIManager.h"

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
    row.gameObject().setActive(false);
    return product;
}

} // namespace

void buildStoreLaptopPanel(World& world, OnlineStoreManager& laptop) {
    // The panel fills the screen under the HUD's top bar, so the balance and the instruction line
    // stay in view above it, and lays its lists out for the shape of the window.
    Canvas& canvas = ui::createCanvas(world, storepath::kLaptopCanvas, 20);
    Image& panel = ui::createImage(canvas.transform(), objectName(storepath::kShopPanel),
                                   Color{0.09f, 0.11f, 0.15f, 1.0f});
    ui::roundCorners(panel, 18.0f);
    constexpr float kSide = 16.0f, kUnderTopBar = 124.0f;
    RectTransform& area = rectOf(panel);
    area.anchorMin = Vec2(0.0f);
    area.anchorMax = Vec2(1.0f);
    area.sizeDelta = Vec2(-2.0f * kSide, -(kUnderTopBar + kSide));
    area.anchoredPosition = Vec2(0.0f, -(kUnderTopBar - kSide) * 0.5f);
    UnderTopBar& under = panel.gameObject().addComponent<UnderTopBar>();
    under.top = kUnderTopBar;
    under.side = kSide;
    Transform& p = panel.transform();
    Label& title =
        ui::createLabel(p, "Title", "Online Store", 32.0f, TextAnchor::MiddleLeft, {360.0f, 48.0f});
    title.bold = true;
    rectOf(title).place({0.0f, 1.0f}, {360.0f, 48.0f}, {30.0f, -12.0f});

    PanelColumns& columns = panel.gameObject().addComponent<PanelColumns>();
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
    laptop.onlineProductWeapon = productRowTemplate(canvas.transform(), "ElectronicsRow");
    laptop.onlineProductAmmo = productRowTemplate(canvas.transform(), "EverydayRow");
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
    CartSummary& summary = panel.gameObject().addComponent<CartSummary>();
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
    captioned(p, objectName(storepath::kShopClose), "X", {52.0f, 52.0f}, Color::fromHex(0x5c6b7a),
              {1.0f, 1.0f}, {-14.0f, -12.0f})
        .onClick.bind(laptop, "Close");
    laptop.storePanel = panel.gameObject();
    panel.gameObject().setActive(false);
}

void buildStorePricePanel(World& world) {
    Canvas& canvas = ui::createCanvas(world, storepath::kPriceCanvas, 20);
    UIManager& manager = canvas.gameObject().addComponent<UIManager>();
    Image& panel = ui::createImage(canvas.transform(), objectName(storepath::kPricePanel),
                                   Color{0.09f, 0.11f, 0.15f, 0.97f}, {620.0f, 496.0f});
    ui::roundCorners(panel, 18.0f);
    Transform& p = panel.transform();
    manager.setPricePanel = panel.gameObject();
    Label& title = ui::createLabel(p, "Title", "Set Price", 32.0f, TextAnchor::MiddleCenter, {560.0f, 48.0f});
    title.bold = true;
    rectOf(title).place({0.5f, 1.0f}, {560.0f, 48.0f}, {0.0f, -20.0f});
    rectOf(title).pivot = {0.5f, 1.0f};
    Image& picture = ui::createImage(p, "Picture", Color::white(), {96.0f, 96.0f});
    rectOf(picture).place({0.0f, 1.0f}, {96.0f, 96.0f}, {40.0f, -84.0f});
    rectOf(picture).pivot = {0.0f, 1.0f};
    manager.itemImage = picture;
    Label& name = ui::createLabel(p, "ItemName", "", 26.0f, TextAnchor::MiddleLeft, {400.0f, 40.0f});
    name.bold = true;
    rectOf(name).place({0.0f, 1.0f}, {400.0f, 40.0f}, {160.0f, -90.0f});
    rectOf(name).pivot = {0.0f, 1.0f};
    manager.itemName = name;
    auto line = [&](const std::string& caption, float y, Color colour) -> Label& {
        Label& c =
            ui::createLabel(p, caption + "Caption", caption, 22.0f, TextAnchor::MiddleLeft, {200.0f, 34.0f});
        rectOf(c).place({0.0f, 1.0f}, {200.0f, 34.0f}, {160.0f, y});
        rectOf(c).pivot = {0.0f, 1.0f};
        c.setColor(Color::fromHex(0x9fb3c8));
        Label& v = ui::createLabel(p, caption + "Value", "", 24.0f, TextAnchor::MiddleRight, {200.0f, 34.0f});
        rectOf(v).place({0.0f, 1.0f}, {200.0f, 34.0f}, {360.0f, y});
        rectOf(v).pivot = {0.0f, 1.0f};
        v.bold = true;
        v.setColor(colour);
        return v;
    };
    manager.costText = line("Cost", -136.0f, Color::white());
    manager.priceText = line("Price", -172.0f, Color::fromHex(0xffe08a));
    MarketPriceReadout& market = canvas.gameObject().addComponent<MarketPriceReadout>();
    market.panel = manager;
    market.marketText = line("Market", -208.0f, Color::fromHex(0x8fe3a8));
    market.standingText = line("Standing", -244.0f, Color::white());

    Slider& slider = ui::createSlider(p, "ProfitSlider", 0.0f, 100.0f, 0.0f, {380.0f, 34.0f});
    slider.wholeNumbers = true;
    rectOf(slider).place({0.5f, 0.0f}, {380.0f, 34.0f}, {0.0f, 110.0f});
    slider.onValueChanged.bind(manager, "OnSliderValueChanged", Json::array({0}));
    manager.profitSlider = slider;
    captioned(p, objectName(storepath::kPriceMinus), "-5", {64.0f, 48.0f}, Color::fromHex(0x5c6b7a),
              {0.5f, 0.0f}, {-250.0f, 110.0f})
        .onClick.bind(manager, "OnSliderValueChanged", Json::array({-5}));
    captioned(p, objectName(storepath::kPricePlus), "+5", {64.0f, 48.0f}, Color::fromHex(0x5c6b7a),
              {0.5f, 0.0f}, {250.0f, 110.0f})
        .onClick.bind(manager, "OnSliderValueChanged", Json::array({5}));
    Label& percent = ui::createLabel(p, objectName(storepath::kPricePercent), "0 %", 26.0f,
                                     TextAnchor::MiddleCenter, {200.0f, 36.0f});
    percent.bold = true;
    rectOf(percent).place({0.5f, 0.0f}, {200.0f, 36.0f}, {0.0f, 155.0f});
    manager.profitText = percent;
    Label& hint =
        ui::createLabel(p, "ProfitCaption", "Profit", 20.0f, TextAnchor::MiddleCenter, {200.0f, 30.0f});
    rectOf(hint).place({0.5f, 0.0f}, {200.0f, 30.0f}, {0.0f, 190.0f});
    hint.setColor(Color::fromHex(0x9fb3c8));
    captioned(p, objectName(storepath::kPriceSet), "Set Price", {220.0f, 58.0f}, Color::fromHex(0x2e9e5b),
              {0.5f, 0.0f}, {0.0f, 45.0f})
        .onClick.bind(manager, "SetPrice");
    panel.gameObject().setActive(false);
}

void buildStoreDeliveryPanel(Transform& hudRoot, ManageDelivery& delivery) {
    // Two rows: the countdown with its unit; the instant-delivery button with its charge beside it.
    const Vec2 size{340.0f, 124.0f};
    Image& panel = ui::createImage(hudRoot, "DeliveryPanel", Color{0.08f, 0.1f, 0.14f, 0.85f}, size);
    ui::roundCorners(panel, 14.0f);
    rectOf(panel).place({0.0f, 1.0f}, size, {24.0f, -152.0f}); // under the clock and the rating
    Transform& p = panel.transform();
    Label& timer = ui::createLabel(p, "Timer", "", 22.0f, TextAnchor::MiddleRight, {262.0f, 40.0f});
    timer.bold = true;
    timer.wrap = false;
    rectOf(timer).place({0.0f, 1.0f}, {262.0f, 40.0f}, {12.0f, -10.0f});
    Label& unit = ui::createLabel(p, "TimerUnit", "s", 22.0f, TextAnchor::MiddleLeft, {48.0f, 40.0f});
    unit.setColor(Color::fromHex(0x9fb3c8));
    rectOf(unit).place({0.0f, 1.0f}, {48.0f, 40.0f}, {280.0f, -10.0f});
    Button& instant = captioned(p, "InstantDelivery", "Instant Delivery", {206.0f, 52.0f},
                                Color::fromHex(0xe08a1e), {0.0f, 0.0f}, {12.0f, 12.0f});
    instant.onClick.bind(delivery, "InstantDelivery");
    Image& badge = ui::createImage(p, "ChargeBadge", Color{1.0f, 0.88f, 0.54f, 0.16f}, {102.0f, 52.0f});
    ui::roundCorners(badge, 10.0f);
    badge.raycastTarget = false;
    rectOf(badge).place({1.0f, 0.0f}, {102.0f, 52.0f}, {-12.0f, 12.0f});
    Label& charge = ui::createLabel(badge.transform(), "Charge", "", 24.0f, TextAnchor::MiddleCenter);
    rectOf(charge).stretch(4.0f);
    charge.bold = true;
    charge.setColor(Color::fromHex(0xffe08a));
    delivery.deliveryPanel = panel.gameObject();
    delivery.timerText = timer;
    delivery.deliveryChargesText = charge;
    panel.gameObject().setActive(false);
}
