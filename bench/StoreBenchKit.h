// StoreBenchKit.h — the store scene as the benchmarks start it: loaded headless with every shelf
// stocked.
#pragma once
#include "daycycle/TimeManager.h"
#include "platform/AssetPath.h"
#include "platform/Prefs.h"
#include "platform/Registered.h"
#include "platform/World.h"
#include "platform/render/DrawList2D.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "stock/StoreAccess.h"
#include "store/CustomerManger.h"
#include "store/StoreManger.h"
#include "story/StoreStage.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A fresh directory under the system's temporary folder, removed with everything in it at the
// end; `path` is empty when it could not be made.
class BenchScratchDir {
public:
    BenchScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "storekeeper-bench-XXXXXX").string();
        if (const char* made = ::mkdtemp(pattern.data())) path = made;
    }
    ~BenchScratchDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    BenchScratchDir(const BenchScratchDir&) = delete;
    BenchScratchDir& operator=(const BenchScratchDir&) = delete;
    std::filesystem::path path;
};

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

// The store stocked and open, `customers` of them let in a quarter second apart, and a day that
// never ends while the benchmark runs.
inline void openForCustomers(World& world, CustomerManger& spawner, int customers) {
    spawner.maxCustomers = customers;
    spawner.delayBetweenCustomers = 0.25f;
    for (TimeManager* clock : world.findAll<TimeManager>())
        clock->realSecondsPerInGameMinute = 1e6f;
    world.step(2);
    stockEveryShelf(world);
    if (auto* registry = dynamic_cast<StoreManger*>(Registered<StoreRegistry>::current()))
        registry->OpenStore(true);
}

// A bench of the stocked store measures nothing without the goods catalog and the shelves: it
// stops with a message and a failed exit status instead of timing an empty store.
inline void requireStockedStore(World& world, const char* bench) {
    int shelves = 0, goods = 0;
    for (Shelf* shelf : world.findAll<Shelf>()) {
        ++shelves;
        goods += shelf->ItemCount();
    }
    if (shelves > 0 && goods > 0 && Items::GetItemCount() > 0) return;
    std::fprintf(stderr,
                 "%s: the store has %d shelves holding %d goods of a catalog of %d (assets folder '%s'): "
                 "nothing to measure\n",
                 bench, shelves, goods, Items::GetItemCount(), AssetPath::root().string().c_str());
    std::exit(1);
}
