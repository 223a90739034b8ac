#include "story/StoreStage.h"

#include "core/SavedKeys.h"
#include "platform/Prefs.h"
#include "platform/World.h"

StoreStage savedStoreStage() {
    World* world = World::current();
    if (!world) return StoreStage::ForSale;
    const Prefs& prefs = world->system<Prefs>();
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
