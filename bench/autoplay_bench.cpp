// autoplay_bench.cpp — the wall time of one simulated store day headless, played by the store bot
// through the automation driver in process: ordering, stocking, opening, serving every customer
// and the next-day transition. The counters say how fast that is against real time and how much
// of it goes to the frames themselves (the rest is the bot's commands: lookups, JSON, UI clicks).
#include "StoreBenchKit.h"

#include "autoplay/StoreBot.h"
#include "platform/Log.h"
#include "platform/automation/AutomationDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void oneStoreDay(benchmark::State& state) {
    Log::setEcho(false);
    double gameSeconds = 0.0, frameSeconds = 0.0, wallSeconds = 0.0;
    int64_t frames = 0, days = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World world(World::Config{1.0f / 60.0f, 1});
        SceneManager& scenes = world.system<SceneManager>();
        registerGameScenes(scenes);
        double inFrames = 0.0;
        AutomationDriver::Hooks hooks;
        hooks.scenes = &scenes;
        auto frameStart = std::make_shared<std::chrono::steady_clock::time_point>();
        hooks.beforeFrame = [frameStart] { *frameStart = std::chrono::steady_clock::now(); };
        hooks.afterFrame = [frameStart, &inFrames] {
            inFrames += std::chrono::duration<double>(std::chrono::steady_clock::now() - *frameStart).count();
        };
        AutomationDriver driver(world, std::move(hooks));
        StoreBot bot([&driver](const Json& c) { return driver.handleCommand(c); });
        bot.begin();
        const int64_t firstFrame = world.time().frameCount;
        const double firstTime = world.time().unscaledTime;
        StoreBot::DayReport report;
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        bot.playDay(report);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.PauseTiming();
        frames += world.time().frameCount - firstFrame;
        gameSeconds += world.time().unscaledTime - firstTime;
        frameSeconds += inFrames;
        ++days;
        state.ResumeTiming();
    }
    state.counters["gameSecondsPerDay"] = gameSeconds / double(days);
    state.counters["framesPerDay"] = double(frames) / double(days);
    state.counters["fasterThanRealTime"] = gameSeconds / wallSeconds;
    state.counters["shareInFrames"] = frameSeconds / wallSeconds;
}
BENCHMARK(oneStoreDay)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
