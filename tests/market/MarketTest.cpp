#include "GameTestWorld.h"

#include "catalog/Catalog.h"
#include "core/SavedKeys.h"
#include "market/Market.h"
#include "market/MarketDrift.h"
#include "market/PriceJudgement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace {

using PriceJudgement::Standing;

TEST(PriceJudgement, theChanceToTakeIsWholeAtMarketAndFallsSmoothlyToNoneAtTheLimit) {
    struct Case {
        float ratio, limit, chance;
    } cases[] = {
        {0.5f, 1.5f, 1.0f},    {1.0f, 1.5f, 1.0f}, {1.05f, 1.5f, 0.972f}, {1.25f, 1.5f, 0.5f},
        {1.45f, 1.5f, 0.028f}, {1.5f, 1.5f, 0.0f}, {2.0f, 1.5f, 0.0f},    {1.5f, 2.0f, 0.5f},
        {1.01f, 1.0f, 0.0f},   {NAN, 1.5f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PriceJudgement::takeChance(c.ratio, c.limit), c.chance, 1e-3f)
            << "ratio " << c.ratio << " limit " << c.limit;
    // Never rises with the price.
    float before = 1.0f;
    for (float r = 1.0f; r <= 1.6f; r += 0.01f) {
        const float now = PriceJudgement::takeChance(r, 1.5f);
        EXPECT_LE(now, before);
        before = now;
    }
}

TEST(PriceJudgement, thePanelNamesWhereAPriceStands) {
    struct Case {
        float ratio;
        Standing standing;
        const char* words;
    } cases[] = {
        {0.9f, Standing::Below, "Below market"},
        {1.0f, Standing::Fair, "Fair"},
        {1.05f, Standing::Fair, "Fair"},
        {1.2f, Standing::High, "High"},
        {1.3f, Standing::FarTooHigh, "Far too high"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PriceJudgement::standing(c.ratio, 1.5f), c.standing) << c.ratio;
        EXPECT_EQ(PriceJudgement::words(PriceJudgement::standing(c.ratio, 1.5f)), c.words);
    }
}

TEST(MarketDrift, thePriceIsTheCostWithItsMarginUnderTheDriftAndNeverBelowTheFloor) {
    struct Case {
        int64_t cost;
        float margin;
        int32_t drift;
        int64_t price;
    } cases[] = {
        {5000, 30.0f, 10000, 6500}, // the base: 30 % over
        {5000, 30.0f, 12000, 7800}, // +20 %
        {5000, 30.0f, 8000, 5250},  // 0.8 x 6500 = 5200 is below 1.05 x cost
        {5000, 30.0f, 99999, 7800}, // a damaged drift is brought inside
        {450, 30.0f, 10000, 585},   // batteries
        {999, 0.0f, 10000, 1049},   // no margin: the floor, rounded up to the cent
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarketDrift::priceCents(c.cost, c.margin, c.drift), c.price)
            << c.cost << " " << c.margin << " " << c.drift;
}

// From any seed, ten thousand days keep every day's move within 5 % and the whole walk within
// 20 % of the base, with the price never under 1.05 x cost.
TEST(MarketDrift, tenThousandDaysFromAnySeedStayInBounds) {
    std::mt19937_64 seeds(20270103);
    for (int run = 0; run < 40; ++run) {
        const uint64_t seed = run == 0 ? 0 : run == 1 ? ~uint64_t(0) : seeds();
        const int32_t goods = int32_t(seeds() % 1000);
        int32_t drift = MarketDrift::kOne;
        int32_t lowest = drift, highest = drift;
        const int64_t cost = 1 + int64_t(seeds() % 100000);
        int64_t price = MarketDrift::priceCents(cost, 30.0f, drift);
        for (int32_t day = 1; day <= 10000; ++day) {
            const int32_t next = MarketDrift::next(drift, seed, day, goods);
            ASSERT_LE(std::abs(int64_t(next) - drift) * 10000, int64_t(MarketDrift::kMaxDailyStep) * drift)
                << "seed " << seed << " day " << day;
            ASSERT_GE(next, MarketDrift::kLowest);
            ASSERT_LE(next, MarketDrift::kHighest);
            const int64_t nextPrice = MarketDrift::priceCents(cost, 30.0f, next);
            ASSERT_GE(nextPrice * 1000, cost * MarketDrift::kFloorPermille);
            // Within 5 % of yesterday's price, give or take the rounding cent.
            ASSERT_LE(std::abs(nextPrice - price), price / 20 + 1) << "seed " << seed << " day " << day;
            drift = next;
            price = nextPrice;
            lowest = std::min(lowest, drift);
            highest = std::max(highest, drift);
        }
        // It walks: a long run reaches well away from the base both ways.
        EXPECT_LT(lowest, 9000);
        EXPECT_GT(highest, 11000);
    }
}

TEST(MarketDrift, theSameSeedGivesTheSameWalkAndAnotherSeedAnother) {
    int same = 0;
    for (int32_t day = 1; day <= 50; ++day) {
        EXPECT_EQ(MarketDrift::dailyStep(7, day, 3), MarketDrift::dailyStep(7, day, 3));
        same += MarketDrift::dailyStep(7, day, 3) == MarketDrift::dailyStep(8, day, 3);
    }
    EXPECT_LT(same, 5);
}

Catalog twoGoods() {
    Catalog catalog;
    EXPECT_TRUE(catalog.parse(R"({"goods": [
        {"ID": 1, "itemName": "Kettle", "shelfType": "A", "price": 50},
        {"ID": 2, "itemName": "Lamp", "shelfType": "A", "price": 20, "marketMargin": 50, "priceLimit": 2}]})"));
    return catalog;
}

TEST(Market, aKindsPriceStartsAtItsMarginAndMovesWithEachSavedDay) {
    GameTestWorld t;
    const Catalog catalog = twoGoods();
    Market::useCatalog(&catalog);
    EXPECT_EQ(Market::priceCents(1), 6500);
    EXPECT_EQ(Market::priceCents(2), 3000);
    EXPECT_EQ(Market::priceCents(99), 0); // goods the catalog does not list have no market
    EXPECT_FLOAT_EQ(Market::takeChance(99, 1.0e6f), 1.0f);
    EXPECT_FLOAT_EQ(Market::ratioOf(1, 65.0f), 1.0f);
    EXPECT_FLOAT_EQ(Market::takeChance(1, 65.0f), 1.0f);
    EXPECT_FLOAT_EQ(Market::takeChance(1, 97.5f), 0.0f); // 1.5 x market
    EXPECT_GT(Market::takeChance(2, 45.0f), 0.0f);       // 1.5 x, under its own limit of 2
    EXPECT_FLOAT_EQ(Market::index(), 1.0f);

    Market::advanceDay();
    EXPECT_EQ(Market::day(), 1);
    const int32_t drift = t.world.system<Prefs>().getInt(SavedKeys::marketDrift(1));
    EXPECT_EQ(drift, MarketDrift::next(MarketDrift::kOne, 1, 1, 1));
    EXPECT_EQ(Market::priceCents(1), MarketDrift::priceCents(5000, 30.0f, drift));
    EXPECT_TRUE(SavedKeys::isKnown(SavedKeys::marketDrift(1)));
    Market::useCatalog(nullptr);
}

TEST(Catalog, aMarketMarginOrLimitOutOfRangeFallsBackToTheDefaultWithALoggedError) {
    Catalog catalog;
    ASSERT_TRUE(catalog.parse(R"({"goods": [
        {"ID": 1, "itemName": "A", "shelfType": "A", "price": 5, "marketMargin": -4, "priceLimit": 0.5}]})"));
    ASSERT_EQ(catalog.goods.size(), 1u);
    EXPECT_FLOAT_EQ(catalog.goods[0].marketMargin, 30.0f);
    EXPECT_FLOAT_EQ(catalog.goods[0].priceLimit, 1.5f);
}

} // namespace
