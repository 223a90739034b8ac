// placement_bench.cpp — what placing one shelf unit in the store costs: the placement rules, the
// unit's objects and the customers' nav mesh made again around it. Each iteration places one unit
// at the same free spot of a freshly loaded store (the load is not timed).
#include "StoreBenchKit.h"

#include "growth/PlacedShelves.h"
#include "platform/Log.h"
#include "platform/nav/Navigation.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A free stretch of the back wall, right of the accessory shelf.
constexpr Vec2 kFreeBackWall{4.8f, 11.6f};

void placeShelfUnit(benchmark::State& state) {
    Log::setEcho(false);
    double buildMs = 0.0;
    int tilesBuilt = 0, tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(World::Config{1.0f / 30.0f, 6});
        loadStore(*world);
        world->step(2);
        PlacedShelves* placed = world->findFirst<PlacedShelves>(true);
        Navigation& navigation = world->system<Navigation>();
        if (!placed || !navigation.isBaked()) {
            state.SkipWithError("the store has no placed-shelf group or no nav mesh");
            return;
        }
        state.ResumeTiming();
        if (!placed->Place("Phone", kFreeBackWall, 0)) {
            state.SkipWithError("the unit could not be placed at the free spot");
            return;
        }
        state.PauseTiming();
        buildMs += navigation.stats().lastBuildMs;
        tilesBuilt = navigation.stats().lastTilesBuilt;
        tiles = navigation.stats().tiles;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["navBuildMs"] = benchmark::Counter(buildMs, benchmark::Counter::kAvgIterations);
    state.counters["tilesBuilt"] = tilesBuilt; // of the mesh's `tiles`
    state.counters["tiles"] = tiles;
}
BENCHMARK(placeShelfUnit)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
