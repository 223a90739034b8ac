// autoplay_bench.cpp — the wall time of one simulated store day headless, played by the store bot
// through the automation driver in process: ordering, stocking, opening, serving every customer
// and the next-day transition. The counters say how fast that is against real time, how much of it
// goes to the frames themselves (the rest is the bot's commands: lookups, JSON, UI clicks), and
// each phase of the frame's share of the whole (share_physics, share_update, ...).
//
// The argument says which day: 1 is the day `storekeeper --headless --autoplay` plays, with the
// outside services the command sets up (the simulated ad networks fill, so adverts come and are
// closed) and the preferences kept in a fresh data directory; 0 is the same day in a world
// without those services (no adverts) and with the preferences in memory.
#include "StoreBenchKit.h"

#include "autoplay/StoreBot.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/render/DrawList2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "scenes/GameScenes.h"
#include "story/StoreStage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Where a frame's time goes: a system at each end of the frame order stamps the clock at every
// hook, so the time between stamps is the phase of the frame that ran in between (the systems
// of a hook, or the components and routines between two hooks).
struct FrameLedger {
    enum Phase {
        Input,
        Starts,
        Physics,
        FixedUpdate,
        Contacts,
        Update,
        Systems,
        Routines,
        Tweens,
        Late,
        Destroys,
        Render,
        EndOfFrame,
        kPhases
    };
    static constexpr const char* kNames[kPhases] = {
        "input",    "starts", "physics",    "fixedUpdate", "contacts", "update",    "agentsAnimSound",
        "routines", "tweens", "lateUpdate", "destroys",    "render",   "endOfFrame"};
    double seconds[kPhases] = {};
    Clock::time_point last;
    bool running = false;

    void stamp(Phase phase) { // the time since the last stamp belonged to `phase`
        const Clock::time_point now = Clock::now();
        if (running) seconds[phase] += std::chrono::duration<double>(now - last).count();
        last = now;
    }
};

// First in every hook: closes the phase that ran before it (components, routines, destroys).
class PhaseStart : public WorldSystem {
public:
    explicit PhaseStart(FrameLedger& ledger) : ledger_(ledger) {}
    int frameOrder() const override { return std::numeric_limits<int>::min(); }
    void onInput() override {
        ledger_.running = true;
        ledger_.last = Clock::now(); // the frame starts here
    }
    void onPhysicsStep(float) override { ledger_.stamp(FrameLedger::Starts); }
    void onContacts() override { ledger_.stamp(FrameLedger::FixedUpdate); }
    void onUpdate() override { ledger_.stamp(FrameLedger::Update); }
    void onTweens() override { ledger_.stamp(FrameLedger::Routines); }
    void onLateUpdate() override { ledger_.stamp(FrameLedger::Late); }
    void onRender() override { ledger_.stamp(FrameLedger::Destroys); }
    void onEndOfFrame() override { ledger_.stamp(FrameLedger::Destroys); } // end-of-frame routines

private:
    FrameLedger& ledger_;
};

// Last in every hook: closes the systems' own share of it.
class PhaseEnd : public WorldSystem {
public:
    explicit PhaseEnd(FrameLedger& ledger) : ledger_(ledger) {}
    int frameOrder() const override { return std::numeric_limits<int>::max(); }
    void onInput() override { ledger_.stamp(FrameLedger::Input); }
    void onPhysicsStep(float) override { ledger_.stamp(FrameLedger::Physics); }
    void onContacts() override { ledger_.stamp(FrameLedger::Contacts); }
    void onUpdate() override { ledger_.stamp(FrameLedger::Systems); }
    void onTweens() override { ledger_.stamp(FrameLedger::Tweens); }
    void onLateUpdate() override { ledger_.stamp(FrameLedger::Late); }
    void onRender() override { ledger_.stamp(FrameLedger::Render); }
    void onEndOfFrame() override {
        ledger_.stamp(FrameLedger::EndOfFrame);
        ledger_.running = false;
    }

private:
    FrameLedger& ledger_;
};

void oneStoreDay(benchmark::State& state) {
    Log::setEcho(false);
    const bool asTheCommand = state.range(0) != 0;
    double gameSeconds = 0.0, frameSeconds = 0.0, wallSeconds = 0.0;
    int64_t frames = 0, days = 0;
    FrameLedger ledger;
    for (auto _ : state) {
        state.PauseTiming();
        BenchScratchDir dataDir;
        World world(World::Config{1.0f / 60.0f, 1});
        Prefs& prefs = world.system<Prefs>(); // as the headless run: first in, last out
        world.installSystem(std::make_unique<PhaseStart>(ledger));
        world.installSystem(std::make_unique<PhaseEnd>(ledger));
        world.system<UiOverlay>().painted = false; // as in the headless run the bot plays
        SceneManager& scenes = world.system<SceneManager>();
        registerGameScenes(scenes);
        if (asTheCommand) {
            if (dataDir.path.empty()) {
                state.SkipWithError("no scratch directory for the preferences");
                return;
            }
            prefs.open(dataDir.path);
            configureServices(world, ServiceOptions{.headless = true}, dataDir.path.string());
        }
        skipToWorkingStore(prefs); // the bot plays the working store
        double inFrames = 0.0;
        AutomationDriver::Hooks hooks;
        hooks.scenes = &scenes;
        auto frameStart = std::make_shared<Clock::time_point>();
        hooks.beforeFrame = [frameStart] { *frameStart = Clock::now(); };
        hooks.afterFrame = [frameStart, &inFrames] {
            inFrames += std::chrono::duration<double>(Clock::now() - *frameStart).count();
        };
        AutomationDriver driver(world, std::move(hooks));
        StoreBot bot([&driver](const Json& c) { return driver.handleCommand(c); });
        bot.begin();
        const int64_t firstFrame = world.time().frameCount;
        const double firstTime = world.time().unscaledTime;
        StoreBot::DayReport report;
        state.ResumeTiming();
        const auto started = Clock::now();
        bot.playDay(report);
        wallSeconds += std::chrono::duration<double>(Clock::now() - started).count();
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
    // Each phase's share of the whole wall time (the rest is the bot's commands).
    for (int phase = 0; phase < FrameLedger::kPhases; ++phase)
        state.counters[std::string("share_") + FrameLedger::kNames[phase]] =
            ledger.seconds[phase] / wallSeconds;
}
BENCHMARK(oneStoreDay)->ArgName("asTheCommand")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
