#include "GameTestWorld.h"

#include "core/SavedKeys.h"
#include "market/FiguresChart.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

namespace {

using Figure = FiguresChart::Figure;

TEST(FiguresChart, theAxisWritesMoneyCountsAndStarsShort) {
    struct Case {
        double value;
        Figure figure;
        const char* text;
    } cases[] = {
        {5120.0, Figure::Profit, "$5.1k"}, {-4300.0, Figure::Profit, "-$4.3k"},
        {40.0, Figure::Revenue, "$40"},    {-40.4, Figure::Profit, "-$40"},
        {12.0, Figure::Customers, "12"},   {4.46, Figure::Rating, "4.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FiguresChart::axisText(c.value, c.figure), c.text) << c.value;
}

TEST(FiguresChart, drawsABarPerKeptDayTodayLastAndALossBelowTheZeroLineInRed) {
    GameTestWorld t;
    Prefs& prefs = t.world.system<Prefs>();
    // Two kept days, a gain and a loss; today has taken nothing yet.
    prefs.setString(SavedKeys::DayHistory, R"([{"day": 3, "revenueCents": 50000, "spentCents": 20000},
                                               {"day": 4, "revenueCents": 10000, "spentCents": 40000}])");
    prefs.setInt(SavedKeys::MarketDay, 5);
    Canvas& canvas = ui::createCanvas(t.world, "Canvas");
    FiguresChart& chart =
        FiguresChart::build(canvas.transform(), "Chart", "Profit", Figure::Profit, 7, false);
    t.world.step();
    int shown = 0;
    for (const Ref<Image>& mark : chart.marks)
        shown += mark->gameObject().activeSelf();
    EXPECT_EQ(shown, 3);
    const Image& loss = *chart.marks[5];
    EXPECT_EQ(loss.color(), Color::fromHex(0xe05a4a));
    EXPECT_EQ(chart.marks[4]->color(), Color::fromHex(0x4cc27a));
    EXPECT_EQ(chart.dayTexts[4]->text, "4");
    EXPECT_EQ(chart.dayTexts[6]->text, "Today");
    EXPECT_EQ(chart.highText->text, "$300");
    EXPECT_EQ(chart.lowText->text, "-$300");

    chart.showDays(30); // more days than it was built for: it draws what it has room for
    EXPECT_EQ(chart.days, 7);
}

} // namespace
