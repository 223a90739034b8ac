#include "market/DayHistory.h"

#include "core/DayLedger.h"
#include "core/GamePrefs.h"
#include "core/SavedKeys.h"
#include "market/Market.h"
#include "market/StoreRating.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

#include <algorithm>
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
    day.revenueCents = ledger.revenue.cents();
    day.spentCents = ledger.spent.cents();
    day.wagesCents = ledger.wages.cents();
    day.customersServed = ledger.customersServed;
    day.goodsSold = ledger.goodsSold;
    day.lostToPrice = StoreRating::lostToPriceToday();
    day.rating = StoreRating::rating();
    day.marketIndex = Market::index();
    if (const Prefs* prefs = _GamePrefs::store(); prefs && prefs->hasKey(SavedKeys::DaySoldByKind)) {
        const Json sold = Json::parse(prefs->getString(SavedKeys::DaySoldByKind), nullptr, false);
        if (sold.is_discarded() || !FieldJson<std::vector<KindSold>>::read(sold, day.soldByKind)) {
            Log::error("Today's saved goods by kind cannot be read; they count from none");
            day.soldByKind.clear();
        }
    }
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

void DayHistory::recordSold(int32_t goodsId, int32_t count) {
    Prefs* prefs = _GamePrefs::store();
    if (!prefs || count <= 0) return;
    std::vector<KindSold> sold = today().soldByKind;
    auto it = std::find_if(sold.begin(), sold.end(), [&](const KindSold& k) { return k.goodsId == goodsId; });
    if (it == sold.end())
        sold.push_back({goodsId, count});
    else
        it->count += count;
    prefs->setString(SavedKeys::DaySoldByKind, FieldJson<std::vector<KindSold>>::write(sold).dump());
}

void DayHistory::startNewDay() {
    if (Prefs* prefs = _GamePrefs::store()) prefs->setString(SavedKeys::DaySoldByKind, "[]");
}

std::vector<DayFigures> DayHistory::last(size_t count, bool withToday) {
    std::vector<DayFigures> all = days();
    if (withToday) all.push_back(today());
    if (all.size() > count) all.erase(all.begin(), all.end() - std::ptrdiff_t(count));
    return all;
}
