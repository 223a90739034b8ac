#include "app/ReplayWatch.h"

#include "app/Replay.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/replay/ReplayRecorder.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <thread>

namespace {
constexpr float kFastForward = 8.0f; // times the recorded speed while F is held

void rect(DrawList2D& list, float x, float y, float w, float h, Color color) {
    const uint32_t first = uint32_t(list.vertices.size());
    for (const Vec2 corner : {Vec2(x, y), Vec2(x + w, y), Vec2(x + w, y + h), Vec2(x, y + h)})
        list.vertices.push_back(UiVertex{corner, Vec2(0.0f), color});
    UiDrawCommand command;
    command.firstIndex = uint32_t(list.indices.size());
    command.indexCount = 6;
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        list.indices.push_back(first + i);
    list.commands.push_back(command);
}
} // namespace

void ReplayBar::onRender() {
    UiOverlay& overlay = world_.system<UiOverlay>();
    if (!overlay.painted) return;
    const Screen& screen = world_.system<Screen>();
    const float w = float(screen.width), h = float(screen.height);
    const float barHeight = std::max(6.0f, h / 90.0f), margin = barHeight;
    const float y = h - margin - barHeight, width = w - 2.0f * margin;
    rect(overlay.list, margin, y, width, barHeight, Color(0.0f, 0.0f, 0.0f, 0.55f));
    rect(overlay.list, margin, y, width * std::clamp(progress, 0.0f, 1.0f), barHeight,
         fast ? Color(1.0f, 0.75f, 0.2f, 0.95f) : Color(0.35f, 0.8f, 1.0f, 0.95f));
    if (paused) { // two upright bars above the bar's left end
        const float size = barHeight * 3.0f;
        rect(overlay.list, margin, y - size - margin, size / 3.0f, size, Color(1.0f, 1.0f, 1.0f, 0.9f));
        rect(overlay.list, margin + size * 2.0f / 3.0f, y - size - margin, size / 3.0f, size,
             Color(1.0f, 1.0f, 1.0f, 0.9f));
    }
}

namespace replayrun {

int watch(World& world, SceneManager& scenes, Window& window, const std::string& screenshot) {
    using Clock = std::chrono::steady_clock;
    ReplayBar& bar = world.system<ReplayBar>();
    ReplayRecorder& recorder = world.system<ReplayRecorder>();
    Input& input = world.system<Input>();
    double dueSeconds = 0.0; // recorded time of the frames run, at the speeds they were run at
    auto started = Clock::now();
    bool drawn = false;
    std::optional<std::array<size_t, 3>> pausedList; // the UI list's sizes when the pause began
    // The keys of the watcher: taken off the input queue before the recorded inputs replace it.
    auto takeKeys = [&] {
        for (const InputQueue::KeyEvent& k : input.queued().keys) {
            if (k.key == Key::Space && k.down) bar.paused = !bar.paused;
            if (k.key == Key::F) bar.fast = k.down;
        }
        input.queued().keys.clear();
    };
    DriverWindow hooks;
    hooks.beforeFrame = [&] {
        if (drawn) window.present();
        drawn = false;
        for (;;) {
            window.pumpEvents();
            takeKeys();
            if (world.quitRequested()) return;
            if (bar.paused) {
                // Shows the pause mark on the frame as it stands, then waits for Space; the UI's
                // list keeps the last frame's triangles, and the mark is drawn over them once.
                DrawList2D& list = world.system<UiOverlay>().list;
                if (!pausedList)
                    pausedList = std::array<size_t, 3>{list.vertices.size(), list.indices.size(),
                                                       list.commands.size()};
                list.vertices.resize((*pausedList)[0]);
                list.indices.resize((*pausedList)[1]);
                list.commands.resize((*pausedList)[2]);
                bar.onRender();
                world.system<Renderer>().onRender();
                window.present();
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                started = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(dueSeconds));
                continue;
            }
            pausedList.reset();
            const double ahead = dueSeconds - std::chrono::duration<double>(Clock::now() - started).count();
            if (ahead <= 0.0) break;
            std::this_thread::sleep_for(std::chrono::duration<double>(std::min(ahead, 0.03)));
        }
    };
    hooks.afterFrame = [&] {
        drawn = true;
        const float speed = bar.fast ? kFastForward : 1.0f;
        dueSeconds += double(world.rawFrameTime()) / speed;
        bar.progress =
            recorder.framesRecorded() ? float(recorder.framesRun()) / float(recorder.framesRecorded()) : 1.0f;
    };
    int status = play(world, scenes, hooks);
    if (drawn && !screenshot.empty() && !window.writeScreenshot(screenshot)) status = 1;
    if (drawn) window.present();
    return status;
}

} // namespace replayrun
