// Cost of one frame of navigation: the crowd of a store's customers walking between shelves.
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"

#include "NavBenchStore.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// One frame: arrived customers pick their next shelf within the frame, as the game's do, and the
// world steps. Out of line, so an instruction count (callgrind --toggle-collect='*oneCrowdFrame*')
// takes the frames alone, as it takes the raw program's.
[[gnu::noinline]] int oneCrowdFrame(World& world, const std::vector<NavMeshAgent*>& agents) {
    int replans = 0;
    for (NavMeshAgent* a : agents)
        if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance) {
            a->setDestination(randomNavBenchSpot(world));
            ++replans;
        }
    world.step();
    return replans;
}

void crowdFrame(benchmark::State& state) {
    Log::setEcho(false);
    World world(World::Config{1.0f / 60.0f, 7});
    buildNavBenchStore(world);
    world.system<Navigation>().bake();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < int(state.range(0)); ++i) {
        GameObject& o = world.createObject("Customer");
        o.transform().setPosition(randomNavBenchSpot(world));
        auto& agent = o.addComponent<NavMeshAgent>();
        agent.stoppingDistance = 0.5f;
        agents.push_back(&agent);
    }
    world.step();
    for (NavMeshAgent* a : agents)
        a->setDestination(randomNavBenchSpot(world));
    world.step(60); // under way

    int replans = 0;
    for (auto _ : state)
        replans += oneCrowdFrame(world, agents);
    state.counters["agents"] = double(state.range(0));
    state.counters["replans/frame"] = benchmark::Counter(double(replans), benchmark::Counter::kAvgIterations);
}
BENCHMARK(crowdFrame)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);
// The same for a set number of frames, for an instruction count that compares like with like.
BENCHMARK(crowdFrame)
    ->Name("crowdFrameFor600Frames")
    ->Arg(8)
    ->Arg(64)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

// Each iteration bakes in a new world, so nothing carries over from the previous bake. The time
// covers creating, filling and destroying that world as well as the bake.
void bakeStore(benchmark::State& state) {
    Log::setEcho(false);
    for (auto _ : state) {
        World world(World::Config{1.0f / 60.0f, 7});
        buildNavBenchStore(world);
        benchmark::DoNotOptimize(world.system<Navigation>().bake());
    }
}
BENCHMARK(bakeStore)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
