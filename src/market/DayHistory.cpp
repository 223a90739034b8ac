#include "market/DayHistory.h"

#include "core/DayLedger.h"
#include "core/GamePrefs.h"
#include "core/SavedKeys.h"
#include "market/Market.h"
#include "market/StoreRating.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

#include <cmath>

std::vector<DayFigures> DayHistory::days() {
    std::vector<DayFigures> result;
    const Prefs* prefs = _GamePrefs::store();
    if (!prefs || !prefs->hasKey(SavedKeys::DayHistory)) return result;
    const Json saved = Json::parse(prefs->getString(SavedKeys::DayHistory), nullptr, false);
    if (saved.is_discarded() || !saved.is_array()) {
        Log::error("The saved day history is not a JSON list; it is read as empty");
        return result;
    }
    for (const Json& item : saved) {
        DayFigures day;
        if (!FieldJson<DayFigures>::read(item, day)) {
            Log::error("The saved day history has a malformed day; it is left out: " + item.dump());
            continue;
        }
        result.push_back(day);
    }
    if (result.size() > kKeptDays) result.erase(result.begin(), result.end() - std::ptrdiff_t(kKeptDays));
    return result;
}

DayFigures DayHistory::today() {
    const DayLedger::Figures ledger = DayLedger::today();
    DayFigures day;
    day.day = Market::day();
    day.revenueCents = int64_t(std::llround(double(ledger.revenue) * 100.0));
    day.spentCents = int64_t(std::llround(double(ledger.spent) * 100.0));
    day.customersServed = ledger.customersServed;
    day.goodsSold = ledger.goodsSold;
    day.lostToPrice = StoreRating::lostToPriceToday();
    day.rating = StoreRating::rating();
    day.marketIndex = Market::index();
    return day;
}

void DayHistory::recordToday() {
    Prefs* prefs = _GamePrefs::store();
    if (!prefs) return;
    std::vector<DayFigures> kept = days();
    kept.push_back(today());
    if (kept.size() > kKeptDays) kept.erase(kept.begin(), kept.end() - std::ptrdiff_t(kKeptDays));
    Json list = Json::array();
    for (const DayFigures& day : kept)
        list.push_back(FieldJson<DayFigures>::write(day));
    prefs->setString(SavedKeys::DayHistory, list.dump());
}

std::vector<DayFigures> DayHistory::last(size_t count, bool withToday) {
    std::vector<DayFigures> all = days();
    if (withToday) all.push_back(today());
    if (all.size() > count) all.erase(all.begin(), all.end() - std::ptrdiff_t(count));
    return all;
}
