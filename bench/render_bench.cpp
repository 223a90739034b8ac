// The renderer's per-frame work on the CPU (gathering, culling, batching 2,000 boxes) with the
// null back end, so it can be watched apart from what the graphics driver costs. Without graphics
// the frame prepares nothing; reading its statistics makes the renderer gather it.
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "scenes/RenderBenchScene.h"

#include <benchmark/benchmark.h>

static void RenderFrame2000Boxes(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    Camera& camera = buildRenderBenchScene(world, 2000);
    float seconds = 0.0f;
    for (auto _ : state) {
        orbitRenderBenchCamera(camera, seconds);
        seconds += 1.0f / 60.0f;
        world.step();
        benchmark::DoNotOptimize(world.system<Renderer>().lastFrame().visibleObjects);
    }
    state.counters["visible"] = double(world.system<Renderer>().lastFrame().visibleObjects);
    state.counters["batches"] = double(world.system<Renderer>().lastFrame().batches);
}
BENCHMARK(RenderFrame2000Boxes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
