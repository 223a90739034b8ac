// The panels the player works the store with: the laptop's panel with its tab strip (its pages
// are built in LaptopPages.h's files), the price panel and the delivery panel on the HUD.
#include "commerce/ManageDelivery.h"
#include "commerce/OnlineStoreManager.h"
#include "market/MarketPriceReadout.h"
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
#include "scenes/store/LaptopPages.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "stock/UIManager.h"
#include "uifx/Tabs.h"

#include <string>

using namespace storescene;

void buildStoreLaptopPanel(StoreContext& ctx, OnlineStoreManager& laptop) {
    // The panel fills the screen under the HUD's top bar, so the balance and the instruction line
    // stay in view above it. Its title and tab strip run along its top; the chosen tab's page
    // fills the rest.
    Canvas& canvas = ui::createCanvas(ctx.world, storepath::kLaptopCanvas, 20);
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

    // The tab strip, a row of its own under the title so that it fits a phone held upright; the
    // chosen tab stands pressed in. The pages fill the panel under it.
    // Narrow enough for five tabs across a phone held upright; a long caption shrinks to fit.
    constexpr Vec2 kTab{90.0f, 40.0f};
    constexpr float kTabGap = 6.0f, kStripTop = 66.0f, kPageTop = kStripTop + kTab.y + 10.0f;
    RectTransform& strip = ui::createElement(p, objectName(storepath::kLaptopTabs), {0.0f, kTab.y});
    strip.place({0.0f, 1.0f}, {0.0f, kTab.y}, {30.0f, -kStripTop});
    Tabs& tabs = strip.gameObject().addComponent<Tabs>();
    float x = 0.0f;
    for (const LaptopPage& page : kLaptopPages) {
        const int no = int(tabs.tabButtons.size());
        Button& tab = captioned(strip.transform(), std::string(page.name) + "Tab", page.caption, kTab,
                                Color::fromHex(0x33506e), {0.0f, 1.0f}, {x, 0.0f});
        if (Label* caption = tab.gameObject().getComponentInChildren<Label>()) {
            caption->wrap = false;
            caption->bestFit = true;
            caption->minSize = 11.0f;
            caption->maxSize = caption->fontSize;
        }
        // Pressed in about its middle.
        rectOf(tab).pivot = Vec2(0.5f);
        rectOf(tab).anchoredPosition = Vec2(x + kTab.x * 0.5f, -kTab.y * 0.5f);
        tab.onClick.bind(tabs, "TabButtonPressed", Json::array({no}));
        x += kTab.x + kTabGap;
        RectTransform& pageArea = ui::createElement(p, page.name);
        pageArea.stretch();
        pageArea.sizeDelta.y = -kPageTop;
        pageArea.anchoredPosition.y = -kPageTop * 0.5f;
        LaptopPageContext pageCtx{ctx, laptop, canvas.transform(), pageArea.transform()};
        page.build(pageCtx);
        tabs.tabButtons.emplace_back(tab.gameObject());
        tabs.contentTabs.emplace_back(pageArea.gameObject());
        // The laptop opens on the first page, its tab pressed in.
        if (no == 0)
            tab.transform().setLocalScale(Vec3(0.9f));
        else
            pageArea.gameObject().setActive(false);
    }
    strip.sizeDelta.x = x - kTabGap;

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
