// replay_bench.cpp — what recording costs a headless frame of the stocked store: the same frame
// with the recorder off and on (inputs every frame, a state hash every 600 frames, blocks written
// about once a second to a file in a temporary folder). The two figures' ratio is the cost.
#include "StoreBenchKit.h"

#include "platform/replay/ReplayRecorder.h"
#include "platform/replay/SavedState.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

void storeFrame(benchmark::State& state) {
    const bool recording = state.range(0) != 0;
    std::string folder = (std::filesystem::temp_directory_path() / "storekeeper-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    {
        World world(World::Config{1.0f / 60.0f, 1});
        loadStore(world);
        world.step(2);
        stockEveryShelf(world);
        world.step(120); // let the physics settle
        if (world.allObjects().size() < 500) {
            state.SkipWithError("the store scene did not load (are the assets there?)");
            return;
        }
        auto& recorder = world.system<ReplayRecorder>();
        Prefs& prefs = world.system<Prefs>();
        recorder.addPart("saved state", [&prefs] { return replay::hashSavedState(prefs); });
        if (recording) {
            replay::Recording start;
            start.saved = replay::savedState(prefs);
            std::string error;
            if (!recorder.record(folder + "/bench.skr", start, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        for (auto _ : state)
            world.step();
        recorder.finish();
        state.counters["objects"] = double(world.allObjects().size());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(storeFrame)->Arg(0)->Arg(1)->ArgName("recording")->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
