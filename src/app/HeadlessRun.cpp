#include "app/Autoplay.h"
#include "app/Driver.h"
#include "app/Replay.h"
#include "app/Run.h"
#include "core/PlayerSettings.h"

#include "core/SaveNotice.h"
#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/render/DrawList2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "scenes/GameScenes.h"

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void onStopSignal(int signal) {
    g_stopSignal = signal;
}
} // namespace

void refuseUnknownScene(const SceneManager& scenes, const std::string& asked) {
    std::string names;
    for (const std::string& name : scenes.sceneNames())
        names += (names.empty() ? "'" : ", '") + name + "'";
    std::fprintf(stderr, "storekeeper: --scene: unknown scene '%s'; the scenes are %s\n", asked.c_str(),
                 names.c_str());
}

int runHeadless(const AppOptions& options) {
    World world(World::Config{options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f, options.seed});
    Prefs& prefs = world.system<Prefs>();      // first in, last out: it outlives what writes to it
    world.system<UiOverlay>().painted = false; // no frame is shown: the UI is laid out, not painted
    SceneManager& scenes = world.system<SceneManager>();
    registerGameScenes(scenes);
    if (!options.scene.empty() && !scenes.hasScene(options.scene)) {
        refuseUnknownScene(scenes, options.scene);
        return 2;
    }
    const std::filesystem::path dataDir = resolveDataDir(options.dataDir);
    prefs.open(dataDir); // on failure: in memory, logged
    if (prefs.heldByAnotherGame()) return refuseSaveFolderInUse(world, options, dataDir, nullptr);
    SaveNotice::create(world);
    if (const std::optional<int> refused = replayrun::begin(world, options)) return *refused;
    PlayerSettings::apply(world);
    configureServices(world, serviceOptions(options), prefs.dataDir().string());
    if (options.scene.empty() ? !scenes.load(0) : !scenes.load(options.scene)) return 2;
    scenes.applyPendingLoads(); // the first scene is there before the first frame, as in the window

    int status = 0;
    if (replayrun::playing(options)) {
        status = replayrun::play(world, scenes, DriverWindow{});
    } else if (options.autoplay) {
        status = runAutoplay(world, scenes, options, DriverWindow{});
    } else if (options.drive) {
        status = runDriver(world, scenes, options);
    } else {
        // Ctrl-C or a stop request ends the run like a quit, so the quit callbacks and the final
        // preference sync still happen.
        std::signal(SIGINT, onStopSignal);
        std::signal(SIGTERM, onStopSignal);
        for (int frame = 0; (options.frames < 0 || frame < options.frames) && !world.quitRequested();
             ++frame) {
            world.step();
            if (g_stopSignal) world.requestQuit();
        }
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    world.applicationQuit(); // components first, then the systems: the preference store syncs last
    return replayrun::end(world, options, status);
}
