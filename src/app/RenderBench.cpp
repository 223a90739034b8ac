// --bench-render --scene NAME: a scene's frame time as drawn in the window, at low and at high
// quality (or at the one --quality asks for), frames as fast as the renderer draws them. The store
// is measured from its entrance, looking down the aisle at the island shelves. Each quality reports
// the time on the clock and the processor time of all the program's threads.
#include "app/Run.h"

#include "platform/Prefs.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneManager.h"
#include "story/StoreStage.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Every thread's time on a processor, the software rasteriser's included: the work a frame takes,
// which a machine shared with other programs keeps steadier than the time on the clock.
double processCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace

int runSceneRenderBench(World& world, SceneManager& scenes, Window& window, const AppOptions& options) {
    Renderer& renderer = world.system<Renderer>();
    std::vector<RenderQuality> qualities;
    if (options.quality != "low") qualities.push_back(RenderQuality::High);
    if (options.quality != "high") qualities.push_back(RenderQuality::Low);
    // High first: the scene is built at high quality so that what high adds (the baked ground
    // occlusion) is there; low draws without it.
    renderer.quality = qualities.front();
    AutomationDriver::Hooks hooks;
    hooks.scenes = &scenes;
    hooks.beforeFrame = [&window] { window.pumpEvents(); };
    hooks.afterFrame = [&window] { window.present(); };
    AutomationDriver driver(world, hooks);
    auto command = [&](const Json& c) {
        const Json answer = driver.handleCommand(c);
        if (!answer.value("ok", false)) {
            std::fprintf(stderr, "storekeeper: bench-render: %s failed: %s\n", c.dump().c_str(),
                         answer.dump().c_str());
            return false;
        }
        return true;
    };
    // The store as it is played once bought and cleaned.
    if (options.scene == "Store") skipToWorkingStore(world.system<Prefs>());
    if (!command({{"cmd", "load"}, {"scene", options.scene}}) || !command({{"cmd", "step"}, {"frames", 30}}))
        return 2;
    if (options.scene == "Store" &&
        (!command({{"cmd", "aim"}, {"path", "Store/Entrance"}, {"distance", 1.0}}) ||
         !command({{"cmd", "aim"}, {"path", "Store/Island/ShoeShelf"}, {"distance", 5.5}})))
        return 2;

    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const Screen& screen = world.system<Screen>();
    std::string line = "bench-render: " + options.scene + " at " + std::to_string(screen.width) + "x" +
                       std::to_string(screen.height) + ":";
    for (RenderQuality quality : qualities) {
        renderer.quality = quality;
        // The world stands still (no time passes for it) so both qualities draw the same frame.
        auto frame = [&] {
            window.pumpEvents();
            world.step();
            window.present();
        };
        const auto warm = Clock::now();
        while (seconds(Clock::now() - warm) < 1.0 && !world.quitRequested())
            frame();
        const auto start = Clock::now();
        const double cpuStart = processCpuSeconds();
        int frames = 0;
        while (seconds(Clock::now() - start) < 4.0 && !world.quitRequested()) {
            frame();
            ++frames;
        }
        const double ms = seconds(Clock::now() - start) * 1000.0 / double(std::max(frames, 1));
        const double cpuMs = (processCpuSeconds() - cpuStart) * 1000.0 / double(std::max(frames, 1));
        if (!options.screenshot.empty()) {
            // shot.png: shot-low.png and shot-high.png
            std::string file = options.screenshot;
            const size_t dot = file.rfind('.');
            const std::string suffix = quality == RenderQuality::High ? "-high" : "-low";
            file.insert(dot == std::string::npos ? file.size() : dot, suffix);
            window.pumpEvents();
            world.step();
            window.writeScreenshot(file);
            window.present();
        }
        char part[160];
        std::snprintf(part, sizeof part,
                      " %s %.2f ms a frame (%.1f fps, %d frames, %d visible objects, %.1f ms of processor "
                      "time a frame)",
                      quality == RenderQuality::High ? "high" : "low", ms, 1000.0 / ms, frames,
                      renderer.lastFrame().visibleObjects, cpuMs);
        line += part;
        if (quality != qualities.back()) line += ";";
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}
