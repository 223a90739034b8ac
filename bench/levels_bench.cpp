// levels_bench.cpp — the headless cost of one frame of the levels' play scene: each level with its
// first task under way (the whole town, the ten level objects, the one played switched on), and
// the heaviest moment of the truck levels, the truck driving down Lake Road.
#include "core/GamePlayReferences.h"
#include "core/Interactor.h"
#include "flow/Timer.h"
#include "levels/TruckCab.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/input/VirtualControls.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"
#include "story/Level.h"

#include <benchmark/benchmark.h>

namespace {

// The play scene on level `number`, its story panel left and the first task running.
void playLevel(World& world, int number) {
    world.system<Prefs>().setInt("CurrentLevel", number);
    world.system<Prefs>().setInt("Objective", 1);
    SceneManager& scenes = world.system<SceneManager>();
    registerGameScenes(scenes);
    scenes.load("GamePlay");
    scenes.applyPendingLoads();
    world.step(2);
    if (Level* level = Level::instance.get()) level->ActivePlayer();
    world.step(90);
    // A timed level would run out during a long measurement and stop play: give it the day.
    if (Timer::timeRemaining > 0.0f) Timer::timeRemaining = 24.0f * 3600.0f;
}

void levelFrame(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    playLevel(world, int(state.range(0)));
    for (auto _ : state)
        world.step();
    state.counters["objects"] = double(world.allObjects().size());
    state.counters["timeScale"] = double(world.time().timeScale);
}
BENCHMARK(levelFrame)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);

// Level 10 at the wheel: the truck's raycast wheels, its zone sensor and the driving camera.
void drivingFrame(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    playLevel(world, 10);
    TruckCab* cab = world.findFirst<TruckCab>();
    GamePlayReferences* refs = GamePlayReferences::Instance.get();
    if (!cab || !refs || !refs->Player) {
        state.SkipWithError("no truck or player in the play scene");
        return;
    }
    if (Interactor* driver = refs->Player->getComponent<Interactor>()) cab->Interact(*driver);
    world.system<VirtualControls>().press("Accelerate");
    world.step(30);
    const Vec3 start = cab->transform().position();
    int64_t frames = 0;
    for (auto _ : state) {
        world.step();
        // Brake and go again every few seconds, so the truck stays on the road and keeps working.
        if (++frames % 240 == 120) world.system<VirtualControls>().release("Accelerate");
        if (frames % 240 == 0) world.system<VirtualControls>().press("Accelerate");
    }
    state.counters["objects"] = double(world.allObjects().size());
    state.counters["travelled_m"] = double(glm::length(cab->transform().position() - start));
}
BENCHMARK(drivingFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
