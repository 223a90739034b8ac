// DayHistory.h — the store's figures of its last kKeptDays days, oldest first, for the charts.
// A day is added when the player ends it, in the frame the next day's figures start, and saved as
// one JSON text; a saved history that cannot be read is logged and kept aside as empty.
#pragma once
#include "platform/Fields.h"

#include <cstdint>
#include <vector>

// Goods of one kind sold in a day.
struct KindSold {
    int32_t goodsId = 0;
    int32_t count = 0;
    FIELDS(KindSold, goodsId, count)
};

struct DayFigures {
    int32_t day = 0;          // the market day it was
    int64_t revenueCents = 0; // taken at the counter
    int64_t spentCents = 0;   // paid for stock and deliveries
    int64_t wagesCents = 0;   // paid to the staff at the day's end
    int32_t customersServed = 0;
    int32_t lostToPrice = 0; // customers who left for the prices with nothing
    int32_t goodsSold = 0;
    float rating = 0.0f;              // the rating at the day's end, stars
    float marketIndex = 1.0f;         // mean market price over base that day
    std::vector<KindSold> soldByKind; // in the order the kinds were first sold that day

    int64_t profitCents() const { return revenueCents - spentCents - wagesCents; }

    FIELDS(DayFigures, day, revenueCents, spentCents, customersServed, lostToPrice, goodsSold, rating,
           marketIndex, soldByKind, wagesCents)
};

class DayHistory {
public:
    static constexpr size_t kKeptDays = 60;

    // The saved days, oldest first (at most kKeptDays).
    static std::vector<DayFigures> days();
    // Today's figures as they stand (the ledger, the rating, the market).
    static DayFigures today();
    // A paying customer's goods of one kind, counted into today's figures.
    static void recordSold(int32_t goodsId, int32_t count);
    // Appends today's figures; the oldest day goes once kKeptDays are kept.
    static void recordToday();
    // A new day: today's goods by kind back to none.
    static void startNewDay();
    // The last `count` days ending with today's figures (when `withToday`), oldest first.
    static std::vector<DayFigures> last(size_t count, bool withToday);
};
