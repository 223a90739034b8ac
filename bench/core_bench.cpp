// core_bench.cpp — cost of the engine core per frame: idle components, waiting routines, running
// tweens, and components of a few kinds doing small work each (beside the idle ones, whose update is
// empty and inlined into a plain loop). Each case reports the heap allocations per frame next to its time.
#include "platform/World.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

// Counting every allocation through the global operator new; GCC takes the free inside the replaced
// delete for a mismatch with its own new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<uint64_t> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kCount = 10000;

class Idle : public Component {
public:
    FIELDS(Idle)

protected:
    void update() override {}
};

// Carries no frame hook at all, as most of a scene's components (colliders, renderers, labels).
class Hookless : public Component {
public:
    FIELDS(Hookless)
};

class Ticker : public Component {
public:
    int ticks = 0;
    FIELDS(Ticker, ticks)

    Routine tick() {
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    }

protected:
    void start() override { startRoutine(tick()); }
};

// Four kinds with small updates of their own, as a scene's gameplay components have: a clock, a
// blinker, a follower and a spring. They are created in turn (A B C D A B ...), so no two
// neighbours in the call list share a kind and each component pays its own dispatch.
class Clock : public Component {
public:
    float seconds = 0.0f;
    FIELDS(Clock, seconds)

protected:
    void update() override { seconds += world().time().deltaTime; }
};

class Blinker : public Component {
public:
    float period = 0.5f;
    float left = 0.5f;
    bool lit = false;
    FIELDS(Blinker, period, left, lit)

protected:
    void update() override {
        left -= world().time().deltaTime;
        if (left <= 0.0f) {
            left += period;
            lit = !lit;
        }
    }
};

class Follower : public Component {
public:
    Vec3 at{0.0f};
    Vec3 goal{3.0f, 0.0f, 4.0f};
    FIELDS(Follower, at, goal)

protected:
    void update() override { at += (goal - at) * std::min(1.0f, 4.0f * world().time().deltaTime); }
};

class Spring : public Component {
public:
    float offset = 1.0f;
    float speed = 0.0f;
    FIELDS(Spring, offset, speed)

protected:
    void lateUpdate() override {
        const float dt = world().time().deltaTime;
        speed += (-40.0f * offset - 2.0f * speed) * dt;
        offset += speed * dt;
    }
};

// Steps the world once per iteration, after a few frames that start everything.
void runFrames(benchmark::State& state, World& world) {
    world.step(3);
    const uint64_t before = g_allocations.load();
    for (auto _ : state)
        world.step();
    state.counters["allocs/frame"] =
        benchmark::Counter(double(g_allocations.load() - before) / double(state.iterations()));
}

void frameWithIdleComponents(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    for (int i = 0; i < kCount; ++i)
        world.createObject("Idle").addComponent<Idle>();
    runFrames(state, world);
}
BENCHMARK(frameWithIdleComponents)->Unit(benchmark::kMicrosecond);

void frameWithMixedComponents(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    for (int i = 0; i < kCount; ++i) {
        GameObject& o = world.createObject("Mixed");
        switch (i % 4) {
        case 0:
            o.addComponent<Clock>();
            break;
        case 1:
            o.addComponent<Blinker>();
            break;
        case 2:
            o.addComponent<Follower>();
            break;
        default:
            o.addComponent<Spring>();
            break;
        }
    }
    runFrames(state, world);
    state.counters["perComponent"] = benchmark::Counter(
        double(kCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(frameWithMixedComponents)->Unit(benchmark::kMicrosecond);

void frameWithHooklessComponents(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    for (int i = 0; i < kCount; ++i)
        world.createObject("Hookless").addComponent<Hookless>();
    runFrames(state, world);
}
BENCHMARK(frameWithHooklessComponents)->Unit(benchmark::kMicrosecond);

void frameWithWaitingRoutines(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    for (int i = 0; i < kCount; ++i)
        world.createObject("Ticker").addComponent<Ticker>();
    runFrames(state, world);
}
BENCHMARK(frameWithWaitingRoutines)->Unit(benchmark::kMicrosecond);

void frameWithRunningTweens(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    Tweens& tweens = world.system<Tweens>();
    for (int i = 0; i < kCount; ++i) {
        Transform& t = world.createObject("Box").transform();
        tweens.localMove(t, Vec3(float(i % 100), 1.0f, 2.0f), 0.5f).setLoops(-1, Loop::Yoyo);
    }
    runFrames(state, world);
}
BENCHMARK(frameWithRunningTweens)->Unit(benchmark::kMicrosecond);

// The same objects without any component, routine or tween: what the frame costs on its own.
void frameWithBareObjects(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    for (int i = 0; i < kCount; ++i)
        world.createObject("Bare");
    runFrames(state, world);
}
BENCHMARK(frameWithBareObjects)->Unit(benchmark::kMicrosecond);

// Unloading a scene of bare objects: the cost a scene change pays for its objects alone.
void unloadSceneOfBareObjects(benchmark::State& state) {
    World world(World::Config{1.0f / 60.0f, 1});
    for (auto _ : state) {
        state.PauseTiming();
        const int scene = world.beginScene();
        for (int i = 0; i < int(state.range(0)); ++i)
            world.createObject("Bare");
        state.ResumeTiming();
        world.unloadScene(scene);
    }
}
BENCHMARK(unloadSceneOfBareObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
