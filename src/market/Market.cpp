#include "market/Market.h"

#include "catalog/Catalog.h"
#include "core/GamePrefs.h"
#include "core/SavedKeys.h"
#include "market/MarketDrift.h"
#include "market/PriceJudgement.h"
#include "platform/Prefs.h"

#include <cmath>
#include <cstdio>

namespace {
const Catalog* g_catalog = nullptr; // a test's catalog; null: the built-in one

int64_t costCentsOf(const CatalogEntry& entry) {
    return int64_t(std::llround(double(entry.price) * 100.0));
}
} // namespace

void Market::useCatalog(const Catalog* catalog) {
    g_catalog = catalog;
}

const Catalog& Market::catalog() {
    return g_catalog ? *g_catalog : Catalog::builtIn();
}

const CatalogEntry* Market::entryOf(int32_t goodsId) {
    const CatalogEntry* entry = catalog().find(goodsId);
    return entry && entry->price > 0.0f ? entry : nullptr;
}

int32_t Market::driftOf(int32_t goodsId) {
    const Prefs* prefs = _GamePrefs::store();
    return prefs ? prefs->getInt(SavedKeys::marketDrift(goodsId), MarketDrift::kOne) : MarketDrift::kOne;
}

int64_t Market::priceCents(int32_t goodsId) {
    if (!_GamePrefs::store()) return 0;
    const CatalogEntry* entry = entryOf(goodsId);
    if (!entry) return 0;
    return MarketDrift::priceCents(costCentsOf(*entry), entry->marketMargin, driftOf(goodsId));
}

float Market::ratioOf(int32_t goodsId, float shelfPrice) {
    const int64_t market = priceCents(goodsId);
    if (market <= 0) return 0.0f;
    return float(double(shelfPrice) * 100.0 / double(market));
}

float Market::limitOf(int32_t goodsId) {
    const CatalogEntry* entry = entryOf(goodsId);
    return entry ? entry->priceLimit : 1.5f;
}

float Market::takeChance(int32_t goodsId, float shelfPrice) {
    const float ratio = ratioOf(goodsId, shelfPrice);
    if (ratio <= 0.0f) return 1.0f;
    return PriceJudgement::takeChance(ratio, limitOf(goodsId));
}

int32_t Market::day() {
    const Prefs* prefs = _GamePrefs::store();
    return prefs ? prefs->getInt(SavedKeys::MarketDay, 0) : 0;
}

uint64_t Market::seed() {
    const Prefs* prefs = _GamePrefs::store();
    return prefs ? uint64_t(uint32_t(prefs->getInt(SavedKeys::MarketSeed, 1))) : 1;
}

void Market::setSeed(uint64_t value) {
    if (Prefs* prefs = _GamePrefs::store()) prefs->setInt(SavedKeys::MarketSeed, int32_t(uint32_t(value)));
}

void Market::advanceDay() {
    Prefs* prefs = _GamePrefs::store();
    if (!prefs) return;
    const int32_t today = day() + 1;
    const uint64_t walkSeed = seed();
    for (const CatalogEntry& entry : catalog().goods)
        prefs->setInt(SavedKeys::marketDrift(entry.ID),
                      MarketDrift::next(driftOf(entry.ID), walkSeed, today, entry.ID));
    prefs->setInt(SavedKeys::MarketDay, today);
}

float Market::index() {
    double sum = 0.0;
    int count = 0;
    for (const CatalogEntry& entry : catalog().goods) {
        if (entry.price <= 0.0f) continue;
        const double base = double(costCentsOf(entry)) * (100.0 + double(entry.marketMargin)) / 100.0;
        sum += double(priceCents(entry.ID)) / base;
        ++count;
    }
    return count ? float(sum / count) : 1.0f;
}

std::string Market::centsText(int64_t cents) {
    const int64_t whole = (cents < 0 ? -cents : cents);
    char text[40];
    std::snprintf(text, sizeof text, "%s$%lld.%02lld", cents < 0 ? "-" : "", (long long)(whole / 100),
                  (long long)(whole % 100));
    return text;
}
