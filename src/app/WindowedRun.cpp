#include "app/Autoplay.h"
#include "app/Driver.h"
#include "app/Replay.h"
#include "app/ReplayWatch.h"
#include "app/Run.h"

#include "core/PlayerSettings.h"
#include "core/SaveNotice.h"
#include "flow/QualitySetting.h"
#include "platform/DataDir.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/automation/ObjectBrowser.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "scenes/GameScenes.h"
#include "scenes/RenderBenchScene.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Frames as fast as the renderer can draw them (no vsync), timed after a warm-up.
int runRenderBench(World& world, Window& window, const std::string& screenshot) {
    Camera& camera = buildRenderBenchScene(world, 2000);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    auto frame = [&] {
        window.pumpEvents();
        orbitRenderBenchCamera(camera, float(seconds(Clock::now() - start)));
        world.step();
        window.present();
    };
    while (seconds(Clock::now() - start) < 1.0 && !world.quitRequested())
        frame();
    const auto measured = Clock::now();
    int frames = 0;
    while (seconds(Clock::now() - measured) < 5.0 && !world.quitRequested()) {
        frame();
        ++frames;
    }
    const double elapsed = seconds(Clock::now() - measured);
    if (!screenshot.empty()) {
        // The starting view, whatever the run's length: two runs' screenshots compare pixel for pixel.
        window.pumpEvents();
        orbitRenderBenchCamera(camera, 0.0f);
        world.step();
        window.writeScreenshot(screenshot);
    }
    const Renderer::FrameStats& stats = world.system<Renderer>().lastFrame();
    const Screen& screen = world.system<Screen>();
    std::printf("bench-render: 2000 boxes at %dx%d: %.1f frames per second (%d frames in %.2f s; "
                "%d visible objects, %d batches, %d lights)\n",
                screen.width, screen.height, double(frames) / elapsed, frames, elapsed, stats.visibleObjects,
                stats.batches, stats.lights);
    std::fflush(stdout);
    return 0;
}

// A scratch data folder under the system's temporary folder, removed with what was written to it.
struct BenchDataDir {
    std::filesystem::path path;
    BenchDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "storekeeper-bench-XXXXXX").string();
        if (const char* made = ::mkdtemp(pattern.data())) path = made;
    }
    ~BenchDataDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

volatile std::sig_atomic_t g_stopSignal = 0;
extern "C" void onWindowStopSignal(int signal) {
    g_stopSignal = signal;
}

} // namespace

int runWindowed(const AppOptions& options) {
    // A benchmark keeps off the player's saves unless given a folder: a fresh one, removed after
    // the world is gone.
    std::unique_ptr<BenchDataDir> benchData;
    if ((options.benchRender || !options.lookShots.empty()) && options.dataDir.empty())
        benchData = std::make_unique<BenchDataDir>();
    World world(World::Config{options.fixedDt > 0.0f ? options.fixedDt : 0.0f, options.seed});
    Prefs& prefs = world.system<Prefs>(); // first in, last out: it outlives what writes to it
    SceneManager& scenes = world.system<SceneManager>();
    registerGameScenes(scenes);
    if (!options.scene.empty() && !scenes.hasScene(options.scene)) {
        refuseUnknownScene(scenes, options.scene);
        return 2;
    }
    // Systems the window and the frame rely on exist before any scene object registers.
    world.system<Input>();
    world.system<Screen>();
    world.system<UiOverlay>();
    world.system<Renderer>();

    Window::Options windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.vsync = !options.benchRender;
    windowOptions.quality = options.quality;
    std::unique_ptr<Window> window = Window::open(world, windowOptions);
    if (!window) {
        std::fprintf(stderr, "storekeeper: no window could be opened (is there a display?); --headless runs "
                             "without one\n");
        return 1;
    }
    if (options.benchRender && options.scene.empty())
        return runRenderBench(world, *window, options.screenshot);

    const std::filesystem::path dataDir = benchData ? benchData->path : resolveDataDir(options.dataDir);
    prefs.open(dataDir); // on failure: in memory, logged
    if (prefs.heldByAnotherGame()) return refuseSaveFolderInUse(world, options, dataDir, window.get());
    if (!options.benchRender) SaveNotice::create(world);
    if (const std::optional<int> refused = replayrun::begin(world, options)) return *refused;
    QualitySetting::applyAtStart(world, options.quality);
    PlayerSettings::apply(world);
    if (options.fullscreen) world.system<Display>().fullscreen = true; // --fullscreen wins for this run
    configureServices(world, serviceOptions(options), prefs.dataDir().string());
    world.system<Audio>().openDevice(); // sound through the desktop; silent (logged) without one
    if (options.benchRender) return runSceneRenderBench(world, scenes, *window, options);
    if (!options.lookShots.empty()) return runLookShots(world, scenes, *window, options);
    if (options.scene.empty() ? !scenes.load(0) : !scenes.load(options.scene)) return 2;
    scenes.applyPendingLoads();    // the first scene is there before the first frame
    world.system<ObjectBrowser>(); // F1
    if (replayrun::playing(options)) {
        const int played = replayrun::watch(world, scenes, *window, options.screenshot);
        world.applicationQuit();
        return replayrun::end(world, options, played);
    }
    if (options.autoplay) {
        const int played = runAutoplay(world, scenes, options, driverWindow(*window));
        world.applicationQuit();
        return replayrun::end(world, options, played);
    }
    if (options.drive) {
        const int driven = runDriver(world, scenes, options, driverWindow(*window));
        world.applicationQuit(); // runs the callbacks only if nobody did yet
        return replayrun::end(world, options, driven);
    }

    // Ctrl-C or a stop request ends the run like closing the window.
    std::signal(SIGINT, onWindowStopSignal);
    std::signal(SIGTERM, onWindowStopSignal);
    int status = 0;
    int frames = 0;
    while (!world.quitRequested() && (options.frames < 0 || frames < options.frames)) {
        window->pumpEvents();
        if (world.quitRequested()) break;
        world.step();
        ++frames;
        if (frames == options.frames && !options.screenshot.empty() &&
            !window->writeScreenshot(options.screenshot))
            status = 1;
        window->present();
        if (g_stopSignal) world.requestQuit();
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (!options.screenshot.empty() && frames != options.frames)
        Log::warning("No screenshot: the run ended before frame " + std::to_string(options.frames));
    // Components first, then the systems: the preference store syncs last.
    if (!window->quitCallbacksSent()) world.applicationQuit();
    return replayrun::end(world, options, status);
}
