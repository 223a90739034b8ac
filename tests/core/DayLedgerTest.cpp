/*
 * Drives the day ledger's static functions inside a fresh GameTestWorld and reads the result back
 * through today(). A day has to be opened before sales and spending are recorded, and each test
 * does that first. The tests pin three rules: totals are exact to the cent, a refused figure
 * changes nothing, and the day index decides whether openDay keeps or resets the figures.
 */
#include "GameTestWorld.h"

#include "core/DayLedger.h"
#include "core/SavedKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(DayLedger, salesAndSpendingAddUpToTheCentAndANewDayStartsFromZero) {
    GameTestWorld t;
    DayLedger::openDay(0, 1300.0f);
    EXPECT_TRUE(DayLedger::recordSpending(120.0f));
    EXPECT_TRUE(DayLedger::recordSpending(10.0f));
    // Ten sales of 0.1: float sums would drift, whole cents do not.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(DayLedger::recordSale(3, 0.1f));
    // Totals by now: 10 sales of 3 goods plus one of 2 give 11 customers and 32 goods, and 10 x
    // 0.10 + 37.45 gives 38.45 revenue.
    EXPECT_TRUE(DayLedger::recordSale(2, 37.45f));
    DayLedger::Figures day = DayLedger::today();
    EXPECT_EQ(day.customersServed, 11);
    EXPECT_EQ(day.goodsSold, 32);
    EXPECT_FLOAT_EQ(day.revenue, 38.45f);
    EXPECT_FLOAT_EQ(day.spent, 130.0f);
    EXPECT_FLOAT_EQ(day.startBalance, 1300.0f);

    // The new start balance is the old day's result: 1300 - 130 spent + 38.45 earned = 1208.45.
    DayLedger::startNewDay(1, 1208.45f);
    day = DayLedger::today();
    EXPECT_EQ(day.customersServed, 0);
    EXPECT_EQ(day.goodsSold, 0);
    EXPECT_FLOAT_EQ(day.revenue, 0.0f);
    EXPECT_FLOAT_EQ(day.spent, 0.0f);
    EXPECT_FLOAT_EQ(day.startBalance, 1208.45f);
    EXPECT_EQ(day.dayIndex, 1);
}

TEST(DayLedger, hostileFiguresAreRefusedWithALoggedErrorAndChangeNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int32_t goods;
        float amount;
    };
    // The first six rows pair a valid goods count with a bad amount; the last two pair a valid
    // amount with a goods count just outside 0..kMaxGoods.
    const Case cases[] = {{1, nan},
                          {1, inf},
                          {1, -inf},
                          {1, -0.01f},
                          {1, std::numeric_limits<float>::max()},
                          {1, 2.0e6f},
                          {-1, 5.0f},
                          {DayLedger::kMaxGoods + 1, 5.0f}};
    for (const Case& c : cases) {
        GameTestWorld t;
        DayLedger::openDay(0, 1300.0f);
        EXPECT_FALSE(DayLedger::recordSale(c.goods, c.amount)) << c.goods << " " << c.amount;
        // Spending takes no goods count, so the last two rows are skipped here: their 5.0 is no
        // bad amount.
        if (c.goods >= 0 && c.goods <= DayLedger::kMaxGoods) {
            EXPECT_FALSE(DayLedger::recordSpending(c.amount)) << c.amount;
        }
        const DayLedger::Figures day = DayLedger::today();
        EXPECT_EQ(day.customersServed, 0);
        EXPECT_EQ(day.goodsSold, 0);
        EXPECT_EQ(day.revenue, 0.0f);
        EXPECT_EQ(day.spent, 0.0f);
        bool logged = false;
        // find() == 0 means the line starts with the prefix, so an error that merely mentions it
        // further on does not count.
        for (const LogLine& line : Log::lines())
            logged |= line.level == LogLevel::Error && line.text.find("Day ledger: refused") == 0;
        EXPECT_TRUE(logged) << c.goods << " " << c.amount;
    }
}

TEST(DayLedger, openingTheSameDayKeepsItsFiguresAndAnotherDayStartsAfresh) {
    GameTestWorld t;
    Prefs& prefs = t.world.system<Prefs>();
    DayLedger::openDay(2, 1300.0f);
    DayLedger::recordSale(4, 60.0f);
    // The balance passed here is 1300 + 60 from the sale. It must be ignored, because taking it as
    // the start balance would count that sale twice.
    DayLedger::openDay(2, 1360.0f); // the store loaded again in the middle of the day
    DayLedger::Figures day = DayLedger::today();
    EXPECT_EQ(day.customersServed, 1);
    EXPECT_FLOAT_EQ(day.revenue, 60.0f);
    EXPECT_FLOAT_EQ(day.startBalance, 1300.0f);

    DayLedger::openDay(3, 1360.0f); // left at the day-end screen: the saved index is the next day's
    day = DayLedger::today();
    EXPECT_EQ(day.customersServed, 0);
    EXPECT_FLOAT_EQ(day.revenue, 0.0f);
    EXPECT_FLOAT_EQ(day.startBalance, 1360.0f);
    EXPECT_EQ(day.dayIndex, 3);
    // Every key present in the prefs after these calls must be listed in SavedKeys, so a new
    // ledger key has to be added there too.
    for (const std::string& key : prefs.keys())
        EXPECT_TRUE(SavedKeys::isKnown(key)) << key;
}

} // namespace
