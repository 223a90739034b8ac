// The market's pieces of the store: the rating beside the clock on the HUD, and the thought
// bubbles over the customers' heads.
#include "market/FiguresChart.h"
#include "market/RatingBadge.h"
#include "market/StatsApp.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/store/StoreAreas.h"
#include "store/CustomerManger.h"
#include "store/ThoughtBubbles.h"
#include "uifx/BesideOrBelow.h"
#include "uifx/KeepClear.h"

#include <string>

namespace {
using namespace storescene;

// A cell of a grid filling `parent`: column and row from the top-left, of columns x rows, spanning
// `span` columns, `gap` canvas units apart.
RectTransform& cell(Transform& parent, const std::string& name, int column, int row, int columns, int rows,
                    int span = 1, float gap = 12.0f) {
    RectTransform& r = ui::createElement(parent, name);
    const float w = 1.0f / float(columns), h = 1.0f / float(rows);
    r.setAnchors({w * float(column), 1.0f - h * float(row + 1)},
                 {w * float(column + span), 1.0f - h * float(row)});
    r.pivot = Vec2(0.5f);
    r.anchoredPosition = Vec2(0.0f);
    r.sizeDelta = Vec2(-gap);
    return r;
}

// The day-end screen's chart of the week's profit stands beside it, to its left at its top (under
// it on a narrow screen), and shows and hides with it.
void buildWeekChart(World& world) {
    GameObject* panel = world.find("HUD/DayEndPanel");
    if (!panel) return;
    Image& back = ui::createImage(panel->transform(), "WeekChart", Color{0.09f, 0.11f, 0.15f, 0.95f});
    ui::roundCorners(back, 18.0f);
    back.raycastTarget = false;
    RectTransform& area = rectOf(back);
    area.place({0.0f, 1.0f}, {330.0f, 200.0f}, {-12.0f, 0.0f});
    area.pivot = {1.0f, 1.0f};
    back.gameObject().addComponent<BesideOrBelow>();
    RectTransform& inside = ui::createElement(back.transform(), "Inside");
    inside.stretch(10.0f);
    FiguresChart::build(inside.transform(), "Profit", "Profit, last 7 days", FiguresChart::Figure::Profit, 7,
                        false);
}

// The laptop's Stats app: a button beside the shop's close button opens it over the shop.
void buildStatsApp(World& world) {
    GameObject* shop = world.find("LaptopCanvas/StorePanel");
    if (!shop) return;
    Transform& s = shop->transform();
    StatsApp& app = shop->addComponent<StatsApp>();
    captioned(s, "Stats", "Stats", {110.0f, 52.0f}, Color::fromHex(0x3a6ea5), {1.0f, 1.0f}, {-80.0f, -12.0f})
        .onClick.bind(app, "Open");
    Image& panel = ui::createImage(s, "StatsPanel", Color{0.09f, 0.11f, 0.15f, 1.0f});
    ui::roundCorners(panel, 18.0f);
    rectOf(panel).stretch();
    Transform& p = panel.transform();
    Label& title = ui::createLabel(p, "Title", "Stats", 30.0f, TextAnchor::MiddleLeft, {200.0f, 44.0f});
    title.bold = true;
    rectOf(title).place({0.0f, 1.0f}, {200.0f, 44.0f}, {30.0f, -14.0f});
    rectOf(title).pivot = {0.0f, 1.0f};
    captioned(p, "Days7", "7 Days", {110.0f, 44.0f}, Color::fromHex(0x5c6b7a), {0.0f, 1.0f}, {150.0f, -16.0f})
        .onClick.bind(app, "ShowDays", Json::array({7}));
    captioned(p, "Days30", "30 Days", {110.0f, 44.0f}, Color::fromHex(0x5c6b7a), {0.0f, 1.0f},
              {270.0f, -16.0f})
        .onClick.bind(app, "ShowDays", Json::array({30}));
    captioned(p, "Close", "X", {52.0f, 52.0f}, Color::fromHex(0x5c6b7a), {1.0f, 1.0f}, {-14.0f, -12.0f})
        .onClick.bind(app, "Close");
    RectTransform& charts = ui::createElement(p, "Charts");
    charts.stretch();
    charts.sizeDelta = {-32.0f, -96.0f};
    charts.anchoredPosition = {0.0f, -40.0f};
    using Figure = FiguresChart::Figure;
    struct Chart {
        const char* name;
        const char* caption;
        Figure figure;
        bool line;
        int column, row, span;
    } const kCharts[] = {
        {"Profit", "Profit", Figure::Profit, false, 0, 0, 1},
        {"Revenue", "Revenue", Figure::Revenue, true, 1, 0, 1},
        {"Customers", "Customers served", Figure::Customers, false, 0, 1, 1},
        {"LostToPrice", "Lost to prices", Figure::LostToPrice, false, 1, 1, 1},
        {"Rating", "Rating", Figure::Rating, true, 0, 2, 2},
    };
    for (const Chart& c : kCharts) {
        RectTransform& at =
            cell(charts.transform(), std::string(c.name) + "Cell", c.column, c.row, 2, 3, c.span);
        FiguresChart& chart = FiguresChart::build(at.transform(), c.name, c.caption, c.figure,
                                                  int32_t(DayHistory::kKeptDays) / 2, c.line);
        app.charts.emplace_back(chart);
    }
    app.panel = panel.gameObject();
    panel.gameObject().setActive(false);
}
} // namespace

void buildStoreMarket(StoreContext& ctx) {
    World& world = ctx.world;
    Transform& hud = ctx.hud.canvas->transform();

    // The rating, under the clock: the top row between the clock and the balance belongs to the
    // instruction line.
    Image& badge = ui::createImage(hud, "RatingPanel", Color{0.08f, 0.1f, 0.14f, 0.85f}, {180.0f, 36.0f});
    ui::roundCorners(badge, 12.0f);
    badge.raycastTarget = false;
    rectOf(badge).place({0.0f, 1.0f}, {180.0f, 36.0f}, {24.0f, -108.0f});
    rectOf(badge).pivot = {0.0f, 1.0f};
    RatingBadge& rating = badge.gameObject().addComponent<RatingBadge>();
    Label& stars =
        ui::createLabel(badge.transform(), "Stars", "", 22.0f, TextAnchor::MiddleLeft, {116.0f, 32.0f});
    rectOf(stars).place({0.0f, 0.5f}, {116.0f, 32.0f}, {12.0f, 0.0f});
    rectOf(stars).pivot = {0.0f, 0.5f};
    stars.setColor(Color::fromHex(0xf2c230));
    Label& figure =
        ui::createLabel(badge.transform(), "Rating", "", 20.0f, TextAnchor::MiddleRight, {48.0f, 32.0f});
    rectOf(figure).place({1.0f, 0.5f}, {48.0f, 32.0f}, {-10.0f, 0.0f});
    rectOf(figure).pivot = {1.0f, 0.5f};
    figure.bold = true;
    // Under the instruction line where that takes a row of its own (the HUD's layout keeps the
    // delivery panel under both).
    Transform* linePanel = hud.find("PromptUI/InstructionPanel");
    RectTransform* line = linePanel ? linePanel->gameObject().getComponent<RectTransform>() : nullptr;
    KeepClear& clear = badge.gameObject().addComponent<KeepClear>();
    clear.restTop = 108.0f;
    if (line) clear.obstacles.emplace_back(*line);
    rating.stars = stars;
    rating.figure = figure;

    buildWeekChart(world);
    buildStatsApp(world);

    // Thought bubbles, one per customer of the pool, under the HUD.
    GameObject* pool = world.find("Customers");
    CustomerManger* spawner = pool ? pool->getComponent<CustomerManger>() : nullptr;
    Canvas& canvas = ui::createCanvas(world, "ThoughtCanvas", 5);
    ThoughtBubbles& bubbles = canvas.gameObject().addComponent<ThoughtBubbles>();
    bubbles.spawner = spawner;
    bubbles.camera = ctx.camera;
    const int count = spawner ? spawner->maxCustomers : 8;
    for (int i = 0; i < count; ++i) {
        Image& back = ui::createImage(canvas.transform(), "Thought" + std::to_string(i),
                                      Color{1.0f, 1.0f, 1.0f, 0.92f}, {190.0f, 40.0f});
        ui::roundCorners(back, 16.0f);
        back.raycastTarget = false;
        rectOf(back).pivot = {0.5f, 0.0f};
        Label& text = ui::createLabel(back.transform(), "Text", "", 22.0f, TextAnchor::MiddleCenter);
        rectOf(text).stretch(4.0f);
        text.bold = true;
        text.wrap = false;
        text.bestFit = true;
        text.minSize = 14.0f;
        text.maxSize = 22.0f;
        text.setColor(Color::fromHex(0xc03030));
        bubbles.bubbles.emplace_back(text);
        back.gameObject().setActive(false);
    }
}
