// The store's day: the clock and the day's name on the HUD, the day-end screen with the day's
// figures beside its button, the fade that covers the next-day transition, and the clock itself.
#include "core/Interactor.h"
#include "daycycle/DaySummary.h"
#include "daycycle/TimeManager.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"

#include <string>

namespace {

using namespace storescene;

// Builds the day's HUD and its clock in a single pass. The widgets are made under the HUD canvas,
// and references to them are then handed to DaySummary, which holds the value labels, and to
// TimeManager, which holds the clock labels, the day-end panel, the fade and the player. The clock
// object is inactive while this wiring is done and is switched on by the last statement, so
// anything added for it must be set before that. The day-end panel and the fade image are left
// inactive.
const Color kPanelColour{0.08f, 0.1f, 0.14f, 0.85f};
const Color kCaptionColour = Color::fromHex(0x9fb3c8);

// One "caption ... value" row of the day-end figures; returns the value label.
Label& figureRow(Transform& panel, const std::string& name, const std::string& caption, float y,
                 Color valueColour) {
    Label& c =
        ui::createLabel(panel, name + "Caption", caption, 22.0f, TextAnchor::MiddleLeft, {220.0f, 34.0f});
    // The row hangs from the panel's top left corner, so y is negative and counts down to the
    // row's top edge. Callers step y by 34, the row height: -66, -100, -134 and so on.
    rectOf(c).place({0.0f, 1.0f}, {220.0f, 34.0f}, {28.0f, y});
    rectOf(c).pivot = {0.0f, 1.0f};
    c.setColor(kCaptionColour);
    Label& v = ui::createLabel(panel, name + "Value", "", 24.0f, TextAnchor::MiddleRight, {140.0f, 34.0f});
    // Mirrors the caption from the right edge. In the 400-wide panel the caption box spans 28 to
    // 248 and the value box 232 to 372; their texts start from opposite ends.
    rectOf(v).place({1.0f, 1.0f}, {140.0f, 34.0f}, {-28.0f, y});
    rectOf(v).pivot = {1.0f, 1.0f};
    v.bold = true;
    v.setColor(valueColour);
    return v;
}

} // namespace

void buildStoreDayCycle(StoreContext& ctx) {
    World& world = ctx.world;
    Transform& hud = ctx.hud.canvas->transform();

    Image& clockPanel =
        ui::createImage(hud, objectName(storepath::kClockPanel), kPanelColour, {180.0f, 76.0f});
    ui::roundCorners(clockPanel, 14.0f);
    rectOf(clockPanel).place({0.0f, 1.0f}, {180.0f, 76.0f}, {24.0f, -24.0f});
    rectOf(clockPanel).pivot = {0.0f, 1.0f};
    Label& dayText = ui::createLabel(clockPanel.transform(), objectName(storepath::kDayText), "Monday", 18.0f,
                                     TextAnchor::MiddleCenter, {160.0f, 26.0f});
    rectOf(dayText).place({0.5f, 1.0f}, {160.0f, 26.0f}, {0.0f, -6.0f});
    rectOf(dayText).pivot = {0.5f, 1.0f};
    dayText.setColor(Color::fromHex(0xffe08a));
    Label& timeText = ui::createLabel(clockPanel.transform(), objectName(storepath::kTimeText), "10:00 AM",
                                      28.0f, TextAnchor::MiddleCenter, {160.0f, 40.0f});
    timeText.bold = true;
    rectOf(timeText).place({0.5f, 0.0f}, {160.0f, 40.0f}, {0.0f, 6.0f});
    rectOf(timeText).pivot = {0.5f, 0.0f};

    // The day-end screen stands at the right so the counter stays in view: customers still inside
    // are served before the button is pressed.
    Image& dayEnd = ui::createImage(hud, objectName(storepath::kDayEndPanel),
                                    Color{0.09f, 0.11f, 0.15f, 0.95f}, {400.0f, 354.0f});
    ui::roundCorners(dayEnd, 18.0f);
    rectOf(dayEnd).place({1.0f, 0.5f}, {400.0f, 354.0f}, {-24.0f, 30.0f});
    rectOf(dayEnd).pivot = {1.0f, 0.5f};
    Transform& p = dayEnd.transform();
    Label& title =
        ui::createLabel(p, "Title", "The Store Is Closed", 28.0f, TextAnchor::MiddleCenter, {360.0f, 44.0f});
    title.bold = true;
    rectOf(title).place({0.5f, 1.0f}, {360.0f, 44.0f}, {0.0f, -14.0f});
    rectOf(title).pivot = {0.5f, 1.0f};
    DaySummary& summary = dayEnd.gameObject().addComponent<DaySummary>();
    summary.customersText = figureRow(p, "Customers", "Customers Served", -66.0f, Color::white());
    summary.goodsText = figureRow(p, "Goods", "Goods Sold", -100.0f, Color::white());
    summary.revenueText = figureRow(p, "Revenue", "Revenue", -134.0f, Color::fromHex(0x7fe0a0));
    summary.spentText = figureRow(p, "Spent", "Spent On Stock", -168.0f, Color::fromHex(0xff9f8a));
    // The staff's wages, paid when the next day is started (the staff fill in the value).
    figureRow(p, "Wages", "Staff Wages", -202.0f, Color::fromHex(0xff9f8a)).text = "$0.00";
    summary.balanceText = figureRow(p, "Balance", "Balance", -236.0f, Color::fromHex(0xffe08a));

    GameObject& clockObject = world.createObject("TimeManager");
    clockObject.setActive(false); // its fields are set before it first runs
    TimeManager& clock = clockObject.addComponent<TimeManager>();
    captioned(p, objectName(storepath::kEndDayButton), "Start Next Day", {260.0f, 54.0f},
              Color::fromHex(0x2e9e5b), {0.5f, 0.0f}, {0.0f, 20.0f})
        .onClick.bind(clock, "EndDay");
    dayEnd.gameObject().setActive(false);

    Canvas& cover = ui::createCanvas(world, "FadeCanvas", 90);
    Image& fade = ui::createImage(cover.transform(), "FadeImage", Color{0.0f, 0.0f, 0.0f, 1.0f});
    rectOf(fade).stretch();
    fade.gameObject().setActive(false);

    Transform& start = world.createObject("PlayerStart").transform();
    start.setPositionAndRotation(ctx.interactor->transform().position(),
                                 ctx.interactor->transform().rotation());

    clock.timeText = timeText;
    clock.dayText = dayText;
    clock.dayEndButton = dayEnd.gameObject();
    clock.fadeImage = fade.gameObject();
    clock.fpsPlayer = ctx.interactor->transform();
    clock.fpsPlayerPos = start;
    clockObject.setActive(true);
}
