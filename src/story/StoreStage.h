// StoreStage.h — where the store-mode story stands, from the two saved story flags: for sale until
// "StorePurchased" is 1, then dirty until "StoreCleaned" is set, then open for business. Both
// flags are only ever set, never cleared.
#pragma once
#include <cstdint>

enum class StoreStage { ForSale, Dirty, OpenForBusiness };

// "StorePurchased" must be exactly 1 to count as bought; any non-zero "StoreCleaned" counts.
constexpr StoreStage storeStage(int32_t storePurchased, int32_t storeCleaned) {
    if (storePurchased != 1) return StoreStage::ForSale;
    return storeCleaned != 0 ? StoreStage::OpenForBusiness : StoreStage::Dirty;
}

class Prefs;

// The stage saved in `prefs`.
StoreStage savedStoreStage(const Prefs& prefs);

// Saves the store as bought and cleaned, for play that starts at the working store (the bot);
// false, with nothing written, when it already was.
bool skipToWorkingStore(Prefs& prefs);
