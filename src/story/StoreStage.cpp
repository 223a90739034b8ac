#include "story/StoreStage.h"

#include "core/SavedKeys.h"
#include "platform/Prefs.h"

StoreStage savedStoreStage(const Prefs& prefs) {
    return storeStage(prefs.getInt(SavedKeys::StorePurchased, 0), prefs.getInt(SavedKeys::StoreCleaned, 0));
}

bool skipToWorkingStore(Prefs& prefs) {
    if (storeStage(prefs.getInt(SavedKeys::StorePurchased, 0), prefs.getInt(SavedKeys::StoreCleaned, 0)) ==
        StoreStage::OpenForBusiness)
        return false;
    prefs.setInt(SavedKeys::StorePurchased, 1);
    prefs.setInt(SavedKeys::StoreCleaned, 1);
    return true;
}
