// --bench-render --scene NAME: a scene's frame time as drawn in the window, at low and at high
// quality (or at the one --quality asks for), frames as fast as the renderer draws them. The store
// is measured from its entrance, looking down the aisle at the island shelves. Each quality reports
// the time on the clock and the processor time of all the program's threads.
#include "app/Run.h"

#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/anim/Animator.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneManager.h"
#include "scenes/store/StorePaths.h"
#include "store/Customer.h"
#include "store/CustomerManger.h"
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

// A customer of the pool's looks walking to and fro across the view, without shopping.
struct BenchWalker {
    NavMeshAgent* agent = nullptr;
    Vec3 ends[2];
    int heading = 0;
};

// `count` customers cloned from the spawner's looks walk lanes across the aisle in front of the
// camera, at two to seven metres, so the figures' drawing and posing is what the frame adds.
std::vector<BenchWalker> benchWalkers(World& world, int count) {
    std::vector<BenchWalker> walkers;
    const CustomerManger* spawner = world.findFirst<CustomerManger>(true);
    const Camera* eye = Camera::main(world);
    if (!spawner || spawner->customerTemplates.empty() || !eye) {
        std::fprintf(stderr,
                     "storekeeper: bench-render: --customers needs the store's customers and camera\n");
        return walkers;
    }
    Vec3 forward = eye->transform().forward(), right = eye->transform().right();
    forward.y = right.y = 0.0f;
    forward = glm::normalize(forward);
    right = glm::normalize(right);
    Vec3 from = eye->transform().position();
    from.y = 0.0f;
    GameObject& root = world.createObject("BenchCustomers");
    for (int i = 0; i < count; ++i) {
        GameObject* look = spawner->customerTemplates[size_t(i) % spawner->customerTemplates.size()].get();
        if (!look) continue;
        GameObject& walker = world.instantiate(*look, &root.transform());
        if (Customer* shopper = walker.getComponent<Customer>()) world.destroy(*shopper);
        const float depth = 2.0f + 5.0f * float(i) / float(std::max(count - 1, 1));
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * 1.6f;
        BenchWalker w;
        w.ends[0] = from + forward * depth - right * side;
        w.ends[1] = from + forward * depth + right * side;
        walker.transform().setPosition(w.ends[0]);
        walker.setActive(true);
        w.agent = walker.getComponent<NavMeshAgent>();
        if (Animator* body = walker.getComponent<Animator>()) body->setBool("isWalking", true);
        if (w.agent) {
            w.agent->warp(w.ends[0]);
            w.agent->setDestination(w.ends[1]);
            w.heading = 1;
        }
        walkers.push_back(w);
    }
    return walkers;
}

void turnWalkers(std::vector<BenchWalker>& walkers) {
    for (BenchWalker& w : walkers)
        if (w.agent && !w.agent->pathPending() && w.agent->remainingDistance() <= 0.3f) {
            w.heading = 1 - w.heading;
            w.agent->setDestination(w.ends[w.heading]);
        }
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
        (!command({{"cmd", "aim"}, {"path", storepath::kEntrance}, {"distance", 1.0}}) ||
         !command({{"cmd", "aim"}, {"path", "Store/Island/ShoeShelf"}, {"distance", 5.5}})))
        return 2;
    std::vector<BenchWalker> walkers;
    if (options.benchCustomers > 0) {
        if (options.scene != "Store") {
            std::fprintf(stderr, "storekeeper: bench-render: --customers needs --scene Store\n");
            return 2;
        }
        walkers = benchWalkers(world, options.benchCustomers);
        if (walkers.empty()) return 2;
        // The walkers' time passes in even steps, so every run and quality poses the same walk.
        world.setFixedFrameTime(1.0f / 60.0f);
    }

    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    const Screen& screen = world.system<Screen>();
    std::string line =
        "bench-render: " + options.scene +
        (walkers.empty() ? "" : " with " + std::to_string(walkers.size()) + " customers walking") + " at " +
        std::to_string(screen.width) + "x" + std::to_string(screen.height) + ":";
    for (RenderQuality quality : qualities) {
        renderer.quality = quality;
        // The world stands still (no time passes for it) so both qualities draw the same frame.
        auto frame = [&] {
            window.pumpEvents();
            turnWalkers(walkers);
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
