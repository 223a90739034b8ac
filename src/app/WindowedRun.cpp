#include "app/Run.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "scenes/RenderBenchScene.h"
#include "scenes/ShowcaseScene.h"

#include <chrono>
#include <cstdio>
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
        window.pumpEvents();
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

// Until the scene manager is on main, the window opens the showcase (the only scene so far).
bool buildScene(World& world, const std::string& name) {
    if (name.empty() || name == "Showcase") {
        buildShowcaseScene(world);
        return true;
    }
    Log::error("Unknown scene: " + name);
    return false;
}

} // namespace

int runWindowed(const AppOptions& options) {
    World world(World::Config{options.fixedDt > 0.0f ? options.fixedDt : 0.0f, options.seed});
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
    std::unique_ptr<Window> window = Window::open(world, windowOptions);
    if (!window) {
        Log::error("No window could be opened (is there a display?); use --headless to run without one");
        return 1;
    }
    if (options.benchRender) return runRenderBench(world, *window, options.screenshot);
    if (!buildScene(world, options.scene)) return 2;

    int frames = 0;
    while (!world.quitRequested() && (options.frames < 0 || frames < options.frames)) {
        window->pumpEvents();
        if (world.quitRequested()) break;
        world.step();
        ++frames;
        if (frames == options.frames && !options.screenshot.empty() &&
            !window->writeScreenshot(options.screenshot))
            return 1;
        window->present();
    }
    if (!options.screenshot.empty() && frames != options.frames)
        Log::warning("No screenshot: the run ended before frame " + std::to_string(options.frames));
    if (!window->quitCallbacksSent()) world.applicationQuit();
    return 0;
}
