// Cost of one frame of navigation: the crowd of a store's customers walking between shelves.
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void buildStore(World& world) {
    GameObject& floor = world.createObject("Floor");
    floor.transform().setPosition(Vec3(0, -0.1f, 0));
    floor.addComponent<NavMeshSource>().size = Vec3(30, 0.2f, 30);
    // Four rows of shelves with aisles between them, and a counter.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 3; ++i) {
            GameObject& shelf = world.createObject("Shelf");
            shelf.transform().setPosition(Vec3(-9.0f + float(i) * 7.0f, 1.0f, -8.0f + float(row) * 5.0f));
            auto& s = shelf.addComponent<NavMeshSource>();
            s.kind = NavMeshSourceKind::Obstacle;
            s.size = Vec3(5, 2, 1);
        }
    GameObject& counter = world.createObject("Counter");
    counter.transform().setPosition(Vec3(8, 0.5f, 11));
    auto& c = counter.addComponent<NavMeshSource>();
    c.kind = NavMeshSourceKind::Obstacle;
    c.size = Vec3(4, 1, 1.5f);
}

Vec3 randomSpot(World& world) {
    return Vec3(world.randomRange(-13.0f, 13.0f), 0, world.randomRange(-13.0f, 13.0f));
}

void crowdFrame(benchmark::State& state) {
    Log::setEcho(false);
    World world(World::Config{1.0f / 60.0f, 7});
    buildStore(world);
    world.system<Navigation>().bake();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < int(state.range(0)); ++i) {
        GameObject& o = world.createObject("Customer");
        o.transform().setPosition(randomSpot(world));
        auto& agent = o.addComponent<NavMeshAgent>();
        agent.stoppingDistance = 0.5f;
        agents.push_back(&agent);
    }
    world.step();
    for (NavMeshAgent* a : agents)
        a->setDestination(randomSpot(world));
    world.step(60); // under way

    int replans = 0;
    for (auto _ : state) {
        // Arrived customers pick their next shelf within the frame, as the game's do.
        for (NavMeshAgent* a : agents)
            if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance) {
                a->setDestination(randomSpot(world));
                ++replans;
            }
        world.step();
    }
    state.counters["agents"] = double(state.range(0));
    state.counters["replans/frame"] = benchmark::Counter(double(replans), benchmark::Counter::kAvgIterations);
}
BENCHMARK(crowdFrame)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

void bakeStore(benchmark::State& state) {
    Log::setEcho(false);
    for (auto _ : state) {
        World world(World::Config{1.0f / 60.0f, 7});
        buildStore(world);
        benchmark::DoNotOptimize(world.system<Navigation>().bake());
    }
}
BENCHMARK(bakeStore)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
