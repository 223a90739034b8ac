#include "core/DayLedger.h"

#include "core/GamePrefs.h"
#include "core/SavedKeys.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

#include <limits>
#include <string>

namespace {

bool acceptableAmount(Money amount) {
    return amount >= Money() && amount <= DayLedger::kMaxAmount;
}

int32_t toCents(Money amount) {
    return int32_t(amount.cents()); // within kMaxAmount
}

// Sums stay below the int32 limit; a day that reached it keeps the limit rather than wrapping.
int32_t saturatingAdd(int32_t a, int32_t b) {
    // Added in 64 bits so the overflow can be seen: 2147483600 plus 100 gives 2147483647. Only the
    // upper limit is tested, as the amounts added are not negative.
    const int64_t sum = int64_t(a) + int64_t(b);
    return sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(sum);
}

void add(Prefs& prefs, const char* key, int32_t amount) {
    prefs.setInt(key, saturatingAdd(prefs.getInt(key, 0), amount));
}

} // namespace

bool DayLedger::recordSale(int32_t goods, Money amount) {
    if (goods < 0 || goods > kMaxGoods || !acceptableAmount(amount)) {
        Log::error("Day ledger: refused a sale of " + std::to_string(goods) + " goods for " + amount.text());
        return false;
    }
    Prefs* prefs = _GamePrefs::store();
    if (!prefs) return false;
    add(*prefs, SavedKeys::DayCustomersServed, 1);
    add(*prefs, SavedKeys::DayGoodsSold, goods);
    add(*prefs, SavedKeys::DayRevenueCents, toCents(amount));
    add(*prefs, SavedKeys::GoodsSold, goods);
    return true;
}

bool DayLedger::recordSpending(Money amount) {
    if (!acceptableAmount(amount)) {
        Log::error("Day ledger: refused spending of " + amount.text());
        return false;
    }
    Prefs* prefs = _GamePrefs::store();
    if (!prefs) return false;
    add(*prefs, SavedKeys::DaySpentCents, toCents(amount));
    return true;
}

bool DayLedger::recordPurchase(int32_t goods) {
    if (goods < 0) {
        Log::error("Day ledger: refused a purchase of " + std::to_string(goods) + " goods");
        return false;
    }
    Prefs* prefs = _GamePrefs::store();
    if (!prefs) return false;
    add(*prefs, SavedKeys::GoodsBought, goods);
    return true;
}

DayLedger::Goods DayLedger::goodsEver() {
    Goods goods;
    if (const Prefs* prefs = _GamePrefs::store()) {
        goods.bought = prefs->getInt(SavedKeys::GoodsBought, 0);
        goods.sold = prefs->getInt(SavedKeys::GoodsSold, 0);
    }
    return goods;
}

bool DayLedger::recordWages(Money amount) {
    if (!acceptableAmount(amount)) {
        Log::error("Day ledger: refused wages of " + amount.text());
        return false;
    }
    Prefs* prefs = _GamePrefs::store();
    if (!prefs) return false;
    add(*prefs, SavedKeys::DayWagesCents, toCents(amount));
    return true;
}

bool DayLedger::recordIncome(Money amount) {
    if (!acceptableAmount(amount)) {
        Log::error("Day ledger: refused income of " + amount.text());
        return false;
    }
    Prefs* prefs = _GamePrefs::store();
    if (!prefs) return false;
    add(*prefs, SavedKeys::DayRevenueCents, toCents(amount));
    return true;
}

DayLedger::Figures DayLedger::today() {
    Figures figures;
    const Prefs* prefs = _GamePrefs::store();
    if (!prefs) return figures;
    figures.customersServed = prefs->getInt(SavedKeys::DayCustomersServed, 0);
    figures.goodsSold = prefs->getInt(SavedKeys::DayGoodsSold, 0);
    figures.revenue = Money::fromCents(prefs->getInt(SavedKeys::DayRevenueCents, 0));
    figures.spent = Money::fromCents(prefs->getInt(SavedKeys::DaySpentCents, 0));
    figures.wages = Money::fromCents(prefs->getInt(SavedKeys::DayWagesCents, 0));
    figures.startBalance =
        Money::fromDollars(prefs->getDouble(SavedKeys::DayStartCoins, 0.0)).value_or(Money());
    figures.dayIndex = prefs->getInt(SavedKeys::DayLedgerDay, 0);
    return figures;
}

void DayLedger::openDay(int32_t dayIndex, Money balance) {
    const Prefs* prefs = _GamePrefs::store();
    if (!prefs) return;
    if (!prefs->hasKey(SavedKeys::DayStartCoins) || prefs->getInt(SavedKeys::DayLedgerDay, -1) != dayIndex)
        startNewDay(dayIndex, balance);
}

void DayLedger::startNewDay(int32_t dayIndex, Money balance) {
    Prefs* prefs = _GamePrefs::store();
    if (!prefs) return;
    prefs->setInt(SavedKeys::DayCustomersServed, 0);
    prefs->setInt(SavedKeys::DayGoodsSold, 0);
    prefs->setInt(SavedKeys::DayRevenueCents, 0);
    prefs->setInt(SavedKeys::DaySpentCents, 0);
    prefs->setInt(SavedKeys::DayWagesCents, 0);
    prefs->setDouble(SavedKeys::DayStartCoins, balance.dollars());
    prefs->setInt(SavedKeys::DayLedgerDay, dayIndex);
}
