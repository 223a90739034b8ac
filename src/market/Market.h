// Market.h — the market price of each kind of goods, the day it belongs to and the judgement a
// shopper makes of a shelf price. A kind's market price is its catalog cost with the catalog's
// margin, moved by the day's drift (MarketDrift). The drifts and the market day live in the
// preference store, written in the frame of the day change; without a running world, or for goods
// the catalog does not list, there is no market price and any price is acceptable.
//
// Stateless like DayLedger: every call reads the preference store of the running world and the
// built-in catalog (or the one a test hands in with useCatalog).
#pragma once
#include <cstdint>
#include <string>

struct Catalog;
struct CatalogEntry;

class Market {
public:
    // Today's market price of one item, in cents; 0 when the goods have no market price.
    static int64_t priceCents(int32_t goodsId);
    // The shelf price over today's market price; 0 when the goods have no market price.
    static float ratioOf(int32_t goodsId, float shelfPrice);
    // The chance (0..1) that a shopper takes one item at this shelf price; 1 without a market price.
    static float takeChance(int32_t goodsId, float shelfPrice);
    // The ratio at which nobody takes the goods (the catalog's priceLimit).
    static float limitOf(int32_t goodsId);

    // The market day: days the market has moved since the save began.
    static int32_t day();
    // The next day's prices: every kind of the catalog takes its day's step.
    static void advanceDay();
    // Mean over the catalog of today's market price over the base (cost plus margin): 1 at the start.
    static float index();
    // The seed of the walk (saved; 1 until something sets it).
    static uint64_t seed();
    static void setSeed(uint64_t seed);

    // The catalog the market reads; null: the built-in one again. For tests.
    static void useCatalog(const Catalog* catalog);
    static const Catalog& catalog();

    // "$12.34".
    static std::string centsText(int64_t cents);

private:
    static int32_t driftOf(int32_t goodsId);
    static const CatalogEntry* entryOf(int32_t goodsId);
};
