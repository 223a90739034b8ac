// StoreBenchKit.h — the store scene as the benchmarks start it: loaded headless with every shelf
// stocked.
#pragma once
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/render/DrawList2D.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "stock/StoreAccess.h"
#include "story/StoreStage.h"

// Fills every shelf with the first kind of goods that fits it, up to its capacity.
inline void stockEveryShelf(World& world) {
    for (Shelf* shelf : world.findAll<Shelf>()) {
        for (int i = 0; i < Items::GetItemCount(); ++i) {
            Collectable* goods = Items::GetCollectableByIndex(i);
            if (!goods || goods->itemInfo.shelfType != shelf->itemInfo.shelfType) continue;
            if (!shelf->IsEmpty() && shelf->itemInfo.ID != goods->itemInfo.ID) break;
            shelf->itemInfo.ID = goods->itemInfo.ID;
            shelf->itemInfo.itemName = goods->itemInfo.itemName;
            shelf->itemInfo.price = goods->itemInfo.price;
            shelf->PlaceOnShelfFromStotage(*goods, shelf->capacity() - shelf->ItemCount());
            break;
        }
    }
}

// The working store: bought and cleaned, run as a headless run runs it (the UI not painted).
inline void loadStore(World& world) {
    world.system<UiOverlay>().painted = false;
    skipToWorkingStore(world.system<Prefs>());
    SceneManager& scenes = world.system<SceneManager>();
    registerGameScenes(scenes);
    scenes.load("Store");
    scenes.applyPendingLoads();
}
