/*
 * Reads both story flags and leaves the decision to storeStage; without a current world, or with
 * neither flag saved, the store counts as for sale.
 */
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
