#include "GameTestWorld.h"

#include "core/SavedKeys.h"
#include "market/DayHistory.h"
#include "market/StoreRating.h"

#include <gtest/gtest.h>

namespace {

TEST(StoreRating, eachVisitMovesTheRatingByWhatTheCustomerMet) {
    const RatingWeights w; // the built-in weights, which assets/market.json repeats
    struct Case {
        const char* what;
        StoreVisit visit;
        float change;
    } cases[] = {
        {"served at market", {1.0f, false, 3, 10.0f}, 0.03f},
        {"served below market", {0.9f, false, 3, 10.0f}, 0.03f + 0.025f},
        {"served a little over", {1.2f, false, 2, 10.0f}, 0.03f - 0.05f},
        {"price term is capped", {3.0f, true, 1, 0.0f}, 0.03f - 0.1f},
        {"lost to the price", {2.0f, true, 0, 0.0f}, -0.1f - 0.05f},
        {"found nothing to buy", {0.0f, false, 0, 0.0f}, -0.05f},
        {"a wait within patience", {1.0f, false, 2, 120.0f}, 0.03f},
        {"a long wait", {1.0f, false, 2, 180.0f}, 0.03f - 0.025f},
        {"a very long wait", {1.0f, false, 2, 500.0f}, 0.03f - 0.05f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(StoreRating::change(c.visit, w), c.change, 1e-5f) << c.what;
}

TEST(StoreRating, theRatingStartsAtThreeStaysWithinZeroToFiveAndCountsCustomersLostToPrices) {
    GameTestWorld t;
    EXPECT_FLOAT_EQ(StoreRating::rating(), 3.0f);
    for (int i = 0; i < 200; ++i)
        StoreRating::recordVisit({0.8f, false, 2, 0.0f});
    EXPECT_FLOAT_EQ(StoreRating::rating(), 5.0f);
    for (int i = 0; i < 100; ++i)
        StoreRating::recordVisit({2.0f, true, 0, 0.0f});
    EXPECT_FLOAT_EQ(StoreRating::rating(), 0.0f);
    EXPECT_EQ(StoreRating::lostToPriceToday(), 100);
    StoreRating::recordVisit({2.0f, true, 1, 0.0f}); // refused one shelf, bought at another
    EXPECT_EQ(StoreRating::lostToPriceToday(), 100);
    StoreRating::startNewDay();
    EXPECT_EQ(StoreRating::lostToPriceToday(), 0);
    // A damaged saved rating reads as a rating in range.
    t.world.system<Prefs>().setFloat(SavedKeys::StoreRating, 40.0f);
    EXPECT_FLOAT_EQ(StoreRating::rating(), 5.0f);
}

TEST(StoreRating, footfallIsTheScenesPauseAtThreeStarsFasterAboveAndSlowerBelow) {
    struct Case {
        float stars, delay;
    } cases[] = {{3.0f, 2.0f}, {5.0f, 1.0f}, {4.0f, 1.5f}, {0.0f, 4.0f}, {1.5f, 3.0f}, {9.0f, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(StoreRating::footfallDelay(2.0f, c.stars, 0.5f, 2.0f), c.delay) << c.stars;
}

TEST(DayHistory, keepsTheLastSixtyDaysOldestFirstWithGoodsByKindAndReadsADamagedSaveAsEmpty) {
    GameTestWorld t;
    for (int i = 0; i < 65; ++i) {
        t.world.system<Prefs>().setInt(SavedKeys::MarketDay, i);
        DayHistory::recordToday();
    }
    const std::vector<DayFigures> days = DayHistory::days();
    ASSERT_EQ(days.size(), DayHistory::kKeptDays);
    EXPECT_EQ(days.front().day, 5);
    EXPECT_EQ(days.back().day, 64);
    EXPECT_EQ(DayHistory::last(7, true).size(), 7u);
    EXPECT_EQ(DayHistory::last(7, true).back().day, 64); // today is day 64 still

    // Goods by kind add up over the day's customers and start again with the next day.
    DayHistory::recordSold(10, 2);
    DayHistory::recordSold(1, 1);
    DayHistory::recordSold(10, 3);
    const DayFigures today = DayHistory::today();
    ASSERT_EQ(today.soldByKind.size(), 2u);
    EXPECT_EQ(today.soldByKind[0].goodsId, 10);
    EXPECT_EQ(today.soldByKind[0].count, 5);
    EXPECT_EQ(today.soldByKind[1].count, 1);
    DayHistory::recordToday();
    DayHistory::startNewDay();
    EXPECT_TRUE(DayHistory::today().soldByKind.empty());
    EXPECT_EQ(DayHistory::days().back().soldByKind.size(), 2u);

    t.world.system<Prefs>().setString(SavedKeys::DayHistory, "{not json");
    EXPECT_TRUE(DayHistory::days().empty());
    EXPECT_TRUE(Log::contains("The saved day history is not a JSON list; it is read as empty"));
}

} // namespace
