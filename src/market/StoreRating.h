// StoreRating.h — the store's standing with its customers, 0 to 5 stars, starting at 3. Every
// customer who leaves moves it a little by what it met: the prices against the market, whether it
// found the goods it came for, and how long it stood in the queue. The weights are data
// (assets/market.json). The rating sets the footfall: the pause between two customers let in is
// the scene's at 3 stars exactly, shorter above and longer below, within the scene's bounds.
//
// Stateless like DayLedger: the rating and today's count of customers lost to prices live in the
// preference store, written in the frame the customer leaves.
#pragma once
#include "platform/Fields.h"

#include <cstdint>

// What one customer met in the store.
struct StoreVisit {
    float worstRatio = 0.0f;   // highest shelf price over market price it looked at; 0: none known
    bool refusedPrice = false; // left a shelf for its price at least once
    int32_t goodsTaken = 0;    // items it took
    float queueSeconds = 0.0f; // from joining the queue to starting to leave
};

// Stars gained or lost per customer.
struct RatingWeights {
    float perPriceRatio = 0.25f;    // stars per 1.0 of ratio below (+) or above (-) the market
    float priceLimit = 0.1f;        // most stars the price term gives or takes
    float servedBonus = 0.03f;      // took goods
    float emptyHanded = 0.05f;      // lost when it left with nothing, for want of goods or of a price
    float patienceSeconds = 120.0f; // a wait in the queue up to this costs nothing ...
    float longWait = 0.05f;         // ... twice as long or more costs this

    FIELDS(RatingWeights, perPriceRatio, priceLimit, servedBonus, emptyHanded, patienceSeconds, longWait)
};

class StoreRating {
public:
    static constexpr float kStart = 3.0f;
    static constexpr float kMost = 5.0f;

    // The weights from assets/market.json, read once; the defaults above when it is missing or
    // malformed (logged).
    static const RatingWeights& weights();
    // The change one visit makes (pure).
    static float change(const StoreVisit& visit, const RatingWeights& weights);
    // The saved rating, 0..5; kStart before any customer.
    static float rating();
    static void setRating(float stars);
    // A customer left: the rating moves, and one that refused a price and took nothing counts as
    // lost to prices today.
    static void recordVisit(const StoreVisit& visit);
    static int32_t lostToPriceToday();
    // A new day: today's count back to zero.
    static void startNewDay();

    // The pause between two customers for a rating: `seconds` at 3 stars, `seconds x fastest` at 5,
    // `seconds x slowest` at 0, straight lines between.
    static float footfallDelay(float seconds, float stars, float fastest, float slowest);
};
