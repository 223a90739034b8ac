// store_bench.cpp — the headless cost of one frame of the store scene with every shelf stocked:
// the frame a test, a benchmark or the automation protocol pays.
#include "StoreBenchKit.h"

#include <benchmark/benchmark.h>

namespace {

void storeFrame(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    loadStore(world);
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
