// replay_bench.cpp — what recording costs a headless frame of the stocked store. storeFrame is the
// frame without a recorder; recordingPerFrame is the recorder's own work for one frame in the same
// store (the inputs read and buffered, a state hash every 600 frames, a block written to a file in
// a temporary folder every 60). The second over the first is the share of a frame recording costs.
#include "StoreBenchKit.h"

#include "platform/Prefs.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/replay/SavedState.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The stocked store, settled; false (with the benchmark skipped) when it did not load.
bool settledStore(World& world, benchmark::State& state) {
    loadStore(world);
    world.step(2);
    stockEveryShelf(world);
    world.step(120); // let the physics settle
    if (world.allObjects().size() < 500) {
        state.SkipWithError("the store scene did not load (are the assets there?)");
        return false;
    }
    state.counters["objects"] = double(world.allObjects().size());
    return true;
}

void storeFrame(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    if (!settledStore(world, state)) return;
    for (auto _ : state)
        world.step();
}
BENCHMARK(storeFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void recordingPerFrame(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "storekeeper-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    {
        World world(World::Config{1.0f / 60.0f, 1});
        if (!settledStore(world, state)) return;
        auto& recorder = world.system<ReplayRecorder>();
        Prefs& prefs = world.system<Prefs>();
        recorder.addPart("saved state", [&prefs] { return replay::hashSavedState(prefs); });
        replay::Recording start;
        start.saved = replay::savedState(prefs);
        std::string error;
        if (!recorder.record(folder + "/bench.skr", start, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (auto _ : state) {
            recorder.onInput();
            recorder.onEndOfFrame();
        }
        recorder.finish();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(recordingPerFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
