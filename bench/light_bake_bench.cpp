// light_bake_bench.cpp — the store's light baked at load (contact shadows and the daylight's share
// inside, GroundOcclusion.h): the whole bake from the built scene's boxes, with no cache to read,
// and the same read back from its cache file. A drawn store pays one of them once as it loads.
#include "StoreBenchKit.h"

#include "platform/render/GroundOcclusion.h"
#include "scenes/StoreScene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// The built store's boxes and grid, as the scene bakes from them.
struct Inputs {
    std::vector<OccluderBox> boxes;
    OcclusionBake::Grid grid;
};

const Inputs& storeInputs() {
    static const Inputs inputs = [] {
        World world(World::Config{1.0f / 60.0f, 1});
        loadStore(world);
        Inputs in;
        if (!storeLightInputs(world, in.boxes, in.grid) || in.grid.width == 0) {
            std::fprintf(stderr,
                         "light_bake_bench: the store scene did not build (no Store, Outside or grid)\n");
            std::exit(2);
        }
        return in;
    }();
    return inputs;
}

void bakeStoreLight(benchmark::State& state) {
    const std::vector<OccluderBox>& boxes = storeInputs().boxes;
    OcclusionBake::Grid grid;
    for (auto _ : state) {
        grid = OcclusionBake::gridFor(boxes, 0.0f);
        for (int i = 0; i < 2; ++i)
            grid.sunTravel[i] = storeInputs().grid.sunTravel[i];
        const OcclusionBake::Result baked = OcclusionBake::bakeCached(boxes, grid, {});
        benchmark::DoNotOptimize(baked.map.get());
    }
    state.counters["boxes"] = double(boxes.size());
    state.counters["texels"] = double(grid.width) * double(grid.height);
}
BENCHMARK(bakeStoreLight)->Unit(benchmark::kMillisecond);

void readStoreLightFromCache(benchmark::State& state) {
    const std::vector<OccluderBox>& boxes = storeInputs().boxes;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("light_bake_bench-" + std::to_string(::getpid()));
    const OcclusionBake::Grid& grid = storeInputs().grid;
    OcclusionBake::bakeCached(boxes, grid, dir);
    for (auto _ : state) {
        const OcclusionBake::Result read = OcclusionBake::bakeCached(boxes, grid, dir);
        if (read.rebuilt) state.SkipWithError("the cache was not read");
        benchmark::DoNotOptimize(read.map.get());
    }
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}
BENCHMARK(readStoreLightFromCache)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
