#include "GameTestWorld.h"

#include "core/DayLedger.h"
#include "core/SavedKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

Money usd(double dollars) {
    return *Money::fromDollars(dollars);
}

TEST(DayLedger, salesAndSpendingAddUpToTheCentAndANewDayStartsFromZero) {
    GameTestWorld t;
    DayLedger::openDay(0, usd(1300.0));
    EXPECT_TRUE(DayLedger::recordSpending(usd(120.0)));
    EXPECT_TRUE(DayLedger::recordSpending(usd(10.0)));
    // Ten sales of 0.1: float sums would drift, whole cents do not.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(DayLedger::recordSale(3, usd(0.1)));
    EXPECT_TRUE(DayLedger::recordSale(2, usd(37.45)));
    DayLedger::Figures day = DayLedger::today();
    EXPECT_EQ(day.customersServed, 11);
    EXPECT_EQ(day.goodsSold, 32);
    EXPECT_EQ(day.revenue, usd(38.45));
    EXPECT_EQ(day.spent, usd(130.0));
    EXPECT_EQ(day.startBalance, usd(1300.0));

    DayLedger::startNewDay(1, usd(1208.45));
    day = DayLedger::today();
    EXPECT_EQ(day.customersServed, 0);
    EXPECT_EQ(day.goodsSold, 0);
    EXPECT_EQ(day.revenue, usd(0.0));
    EXPECT_EQ(day.spent, usd(0.0));
    EXPECT_EQ(day.startBalance, usd(1208.45));
    EXPECT_EQ(day.dayIndex, 1);
}

TEST(DayLedger, goodsBoughtAndSoldRunOnOverEveryDay) {
    GameTestWorld t;
    DayLedger::openDay(0, usd(1300.0));
    EXPECT_TRUE(DayLedger::recordPurchase(12));
    EXPECT_TRUE(DayLedger::recordSale(3, usd(30.0)));
    DayLedger::startNewDay(1, usd(1200.0));
    EXPECT_TRUE(DayLedger::recordPurchase(4));
    EXPECT_TRUE(DayLedger::recordSale(2, usd(20.0)));
    EXPECT_FALSE(DayLedger::recordPurchase(-1)); // logged, nothing counted
    EXPECT_FALSE(DayLedger::recordSale(DayLedger::kMaxGoods + 1, usd(1.0)));
    const DayLedger::Goods goods = DayLedger::goodsEver();
    EXPECT_EQ(goods.bought, 16);
    EXPECT_EQ(goods.sold, 5);
    EXPECT_EQ(DayLedger::today().goodsSold, 2);
}

TEST(DayLedger, hostileFiguresAreRefusedWithALoggedErrorAndChangeNothing) {
    // Amounts that are no number (NaN, infinite) cannot be Money: they are refused where a float
    // becomes Money.
    struct Case {
        int32_t goods;
        Money amount;
    };
    const Case cases[] = {{1, Money::fromCents(-1)},
                          {1, Money::fromCents(std::numeric_limits<int64_t>::max())},
                          {1, Money::fromCents(std::numeric_limits<int64_t>::min())},
                          {1, usd(2.0e6)},
                          {-1, usd(5.0)},
                          {DayLedger::kMaxGoods + 1, usd(5.0)}};
    for (const Case& c : cases) {
        GameTestWorld t;
        DayLedger::openDay(0, usd(1300.0));
        EXPECT_FALSE(DayLedger::recordSale(c.goods, c.amount)) << c.goods << " " << c.amount;
        if (c.goods >= 0 && c.goods <= DayLedger::kMaxGoods) {
            EXPECT_FALSE(DayLedger::recordSpending(c.amount)) << c.amount;
        }
        const DayLedger::Figures day = DayLedger::today();
        EXPECT_EQ(day.customersServed, 0);
        EXPECT_EQ(day.goodsSold, 0);
        EXPECT_EQ(day.revenue, Money());
        EXPECT_EQ(day.spent, Money());
        bool logged = false;
        for (const LogLine& line : Log::lines())
            logged |= line.level == LogLevel::Error && line.text.find("Day ledger: refused") == 0;
        EXPECT_TRUE(logged) << c.goods << " " << c.amount;
    }
}

TEST(DayLedger, openingTheSameDayKeepsItsFiguresAndAnotherDayStartsAfresh) {
    GameTestWorld t;
    Prefs& prefs = t.world.system<Prefs>();
    DayLedger::openDay(2, usd(1300.0));
    DayLedger::recordSale(4, usd(60.0));
    DayLedger::openDay(2, usd(1360.0)); // the store loaded again in the middle of the day
    DayLedger::Figures day = DayLedger::today();
    EXPECT_EQ(day.customersServed, 1);
    EXPECT_EQ(day.revenue, usd(60.0));
    EXPECT_EQ(day.startBalance, usd(1300.0));

    DayLedger::openDay(3, usd(1360.0)); // left at the day-end screen: the saved index is the next day's
    day = DayLedger::today();
    EXPECT_EQ(day.customersServed, 0);
    EXPECT_EQ(day.revenue, usd(0.0));
    EXPECT_EQ(day.startBalance, usd(1360.0));
    EXPECT_EQ(day.dayIndex, 3);
    for (const std::string& key : prefs.keys())
        EXPECT_TRUE(SavedKeys::isKnown(key)) << key;
}

} // namespace
