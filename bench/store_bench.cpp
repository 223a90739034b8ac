// store_bench.cpp — the headless cost of one frame of the store scene with every shelf stocked:
// the frame a test, a benchmark or the automation protocol pays.
#include "platform/World.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"
#include "stock/Collectable.h"
#include "stock/Shelf.h"
#include "stock/StoreAccess.h"

#include <benchmark/benchmark.h>

namespace {

// Fills every shelf with the first kind of goods that fits it.
void stockEveryShelf(World& world) {
    for (Shelf* shelf : world.findAll<Shelf>()) {
        for (int i = 0; i < Items::GetItemCount(); ++i) {
            Collectable* goods = Items::GetCollectableByIndex(i);
            if (!goods || goods->itemInfo.shelfType != shelf->itemInfo.shelfType) continue;
            shelf->itemInfo.ID = goods->itemInfo.ID;
            shelf->itemInfo.itemName = goods->itemInfo.itemName;
            shelf->itemInfo.price = goods->itemInfo.price;
            shelf->PlaceOnShelfFromStotage(*goods, shelf->capacity());
            break;
        }
    }
}

void storeFrame(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    SceneManager& scenes = world.system<SceneManager>();
    registerGameScenes(scenes);
    scenes.load("Store");
    scenes.applyPendingLoads();
    world.step(2);
    stockEveryShelf(world);
    world.step(120); // let the physics settle
    size_t objects = world.allObjects().size();
    for (auto _ : state)
        world.step();
    state.counters["objects"] = double(objects);
}
BENCHMARK(storeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
