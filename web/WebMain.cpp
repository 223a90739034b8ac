// WebMain.cpp — the game in a browser tab. The page (shell.html) mounts the save folder from
// IndexedDB before main() runs; main() opens the window (a WebGL 2 canvas) and hands the frame to
// the browser, which calls frame() once per animation frame.
//
// Saves: the same SQLite store as on the desktop, in /save. Its commits land in the browser's
// memory file system; the page copies them to IndexedDB (WebSave) at most every 2 s and when the
// page is hidden or closed. A tab that does not hold the save's lock (another tab has the game
// open) plays without writing to IndexedDB, and the page says so.
//
// Automation: Module.drive(json) queues one command of the --drive protocol; the answer comes back
// as a Promise. As with --drive, the world then advances only on the commands that run frames, and
// a long step or run is spread over the browser's frames so the page never freezes.
#include "WebSave.h"

#include "app/Driver.h"
#include "catalog/Catalog.h"
#include "core/Interactor.h"
#include "flow/QualitySetting.h"
#include "platform/AssetPath.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/automation/ObjectBrowser.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/Services.h"
#include "scenes/GameScenes.h"
#include "story/StoreStage.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// One command from the page, and how many frames of it are still to run when it is a long one.
struct PendingCommand {
    int id = 0;
    std::string line;
    int64_t framesLeft = -1; // -1: not yet started (or not a frame-spanning command)
};

// The frames a split step or run may take per animation frame: at least one, then up to this
// much time, so the page keeps drawing and answering while a long command runs.
constexpr double kSliceSeconds = 0.012;
constexpr int64_t kMaxFramesPerSlice = 240;
constexpr int64_t kDriverMaxFrames = 1'000'000; // what the driver takes in one command

struct WebGame {
    AppOptions options;
    std::unique_ptr<World> world;
    std::unique_ptr<Window> window;
    AutomationDriver::Hooks driverHooks;
    std::unique_ptr<AutomationDriver> driver; // made by the first command: it fixes the frame time
    std::deque<PendingCommand> commands;
    bool driven = false;      // a command came: frames advance only on commands from now on
    bool lostPointer = false; // the browser released the pointer lock (its own Escape)
};

WebGame* g_game = nullptr;

void answer(int id, const std::string& text) {
    EM_ASM({ Module.driveAnswered($0, UTF8ToString($1)); }, id, text.c_str());
}

// A step or run of more frames than a slice: its frame count, validated as the driver would
// (anything the driver would refuse goes to it whole, so the refusal is its own).
int64_t splitFrames(const std::string& line, const World& world) {
    const Json command = Json::parse(line, nullptr, false);
    if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) return -1;
    const std::string cmd = command["cmd"].get<std::string>();
    if (cmd == "step" && command.contains("frames") && command["frames"].is_number_integer()) {
        const int64_t frames = command["frames"].get<int64_t>();
        return frames > 1 && frames <= kDriverMaxFrames ? frames : -1;
    }
    if (cmd == "run" && command.contains("seconds") && command["seconds"].is_number()) {
        const double seconds = command["seconds"].get<double>();
        // The driver's own count: a hair under a whole frame still counts as that frame.
        const double frames = std::ceil(seconds / world.time().fixedFrameTime - 1e-6);
        return seconds >= 0.0 && frames > 1.0 && frames <= double(kDriverMaxFrames) ? int64_t(frames) : -1;
    }
    return -1;
}

// Works through the queue for one animation frame: short commands all at once, a long one a
// slice at a time (its answer, the driver's answer to its last slice, when it is done).
void runCommands(WebGame& game) {
    const Clock::time_point start = Clock::now();
    while (!game.commands.empty() && !game.driver->finished()) {
        PendingCommand& pending = game.commands.front();
        if (pending.framesLeft < 0) pending.framesLeft = splitFrames(pending.line, *game.world);
        if (pending.framesLeft < 0) {
            const std::string reply = pending.line.size() > AutomationDriver::kMaxLineBytes
                                          ? game.driver->refuseLongLine()
                                          : game.driver->handleLine(pending.line);
            answer(pending.id, reply);
            game.commands.pop_front();
            continue;
        }
        std::string reply;
        int64_t slice = 0;
        while (pending.framesLeft > 0 && slice < kMaxFramesPerSlice &&
               (slice == 0 || std::chrono::duration<double>(Clock::now() - start).count() < kSliceSeconds)) {
            const int64_t frames = std::min<int64_t>(pending.framesLeft, 1);
            reply = game.driver->handleLine(Json{{"cmd", "step"}, {"frames", frames}}.dump());
            pending.framesLeft -= frames;
            ++slice;
            if (game.world->quitRequested()) pending.framesLeft = 0;
        }
        if (pending.framesLeft > 0) return; // the rest next animation frame
        answer(pending.id, reply);
        game.commands.pop_front();
    }
}

void frame() {
    WebGame& game = *g_game;
    Input& input = game.world->system<Input>();
    if (game.lostPointer) {
        // The browser took the first Escape to release the pointer: the game sees its back key.
        game.lostPointer = false;
        input.setMouseCaptured(false);
        input.injectKey(Key::Escape, true);
        input.injectKey(Key::Escape, false);
    }
    if (game.driven) {
        runCommands(game);
        game.window->pumpEvents(); // keep the canvas size and the browser's events current
    } else {
        game.window->pumpEvents();
        game.world->step();
        game.window->present();
        // M switches mouse look: the pointer is locked to the page and moving the mouse looks
        // around, as dragging does. The browser grants the lock at the next click or key.
        if (input.getKeyDown(Key::M)) input.setMouseCaptured(!input.mouseCaptured());
    }
    WebSave::tick();
}

EM_BOOL onPointerLockChange(int, const EmscriptenPointerlockChangeEvent* event, void*) {
    static bool locked = false;
    // Lost while the game still holds the mouse: the browser let it go (its Escape), not the game.
    if (locked && !event->isActive && g_game && g_game->world->system<Input>().mouseCaptured())
        g_game->lostPointer = true;
    locked = event->isActive;
    return EM_FALSE;
}

EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!g_game) return EM_FALSE;
    // Hidden is where a phone's app is paused: the world saves then, and the save reaches
    // IndexedDB at once rather than on the next sync.
    g_game->world->applicationPause(event->hidden != 0);
    if (event->hidden) WebSave::syncNow();
    return EM_FALSE;
}

const char* onBeforeUnload(int, const void*, void*) {
    if (g_game) {
        g_game->world->system<Prefs>().save();
        WebSave::syncNow();
    }
    return nullptr;
}

} // namespace

extern "C" {

// Module.drive(json) queues here; the answer goes to Module.driveAnswered(id, text).
EMSCRIPTEN_KEEPALIVE void storekeeper_drive(int id, const char* line) {
    if (!g_game || !g_game->world) {
        answer(id, R"({"ok":false,"error":"the game has not started"})");
        return;
    }
    if (!g_game->driver)
        g_game->driver = std::make_unique<AutomationDriver>(*g_game->world, g_game->driverHooks);
    g_game->driven = true;
    g_game->commands.push_back(PendingCommand{id, line ? line : "", -1});
}

} // extern "C"

int main() {
    auto* game = new WebGame(); // lives as long as the page
    g_game = game;
    AppOptions& options = game->options;
    options.seed = 1;
    options.dataDir = WebSave::kFolder;
    // The page's address may ask for a quality ("?quality=high"), a scene ("?scene=Store") and
    // driven frames from the start ("?drive=1", as --drive).
    options.quality = WebSave::pageParameter("quality");
    options.scene = WebSave::pageParameter("scene");
    if (WebSave::pageParameter("drive") == "1") game->driven = true;
    if (const std::string ads = WebSave::pageParameter("ads"); ads == "nofill" || ads == "slow")
        options.ads = ads;

    AssetPath::choose("/assets");
    if (Catalog::builtIn().goods.empty()) {
        Log::error("The goods catalog is missing from /assets; the game cannot start");
        EM_ASM({ Module.showFailure("The game's data did not load."); });
        return 1;
    }
    game->world = std::make_unique<World>(World::Config{0.0f, options.seed});
    World& world = *game->world;
    Prefs& prefs = world.system<Prefs>();
    SceneManager& scenes = world.system<SceneManager>();
    registerGameScenes(scenes);
    if (!options.scene.empty() && !scenes.hasScene(options.scene)) {
        Log::warning("No scene called '" + options.scene + "'; starting from the beginning");
        options.scene.clear();
    }
    world.system<Input>();
    world.system<Screen>();
    world.system<UiOverlay>();
    world.system<Renderer>();

    Window::Options windowOptions;
    windowOptions.width = EM_ASM_INT({ return window.innerWidth; });
    windowOptions.height = EM_ASM_INT({ return window.innerHeight; });
    // A browser draws with whatever the machine has, often in software: low until the player
    // chooses otherwise in the settings.
    windowOptions.quality = options.quality.empty() ? "low" : options.quality;
    game->window = Window::open(world, windowOptions);
    if (!game->window) {
        EM_ASM({ Module.showFailure("This browser could not start WebGL 2, which the game needs."); });
        return 1;
    }
    // The rollback journal: the browser's file system has no shared memory for a WAL index.
    prefs.rollbackJournal = true;
    prefs.onCommitted = [] { WebSave::changed(); };
    prefs.open(options.dataDir);
    // "?store=working": the store already bought and cleaned, as the tests of the working store
    // start (a save that is past that stage keeps what it has).
    if (WebSave::pageParameter("store") == "working") skipToWorkingStore(prefs);
    if (options.quality.empty() && QualitySetting::saved()) QualitySetting::applyAtStart(world, "");
    configureServices(world, serviceOptions(options), prefs.dataDir().string());
    // An address the game opens (its store page, the privacy policy) opens in a new tab; OpenUrl
    // has already checked it against its allow-list.
    world.system<OpenUrl>().setSpawner([](const std::string&, const std::vector<std::string>& arguments) {
        if (arguments.empty()) return false;
        return EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') ? 1 : 0; },
                          arguments.front().c_str()) != 0;
    });
    world.system<Audio>().openDevice(); // the page resumes it on the first click
    if (options.scene.empty() ? !scenes.load(0) : !scenes.load(options.scene)) return 1;
    scenes.applyPendingLoads();
    world.system<ObjectBrowser>();

    AutomationDriver::Hooks& hooks = game->driverHooks;
    hooks.scenes = &scenes;
    hooks.focused = [&world]() -> GameObject* {
        const Interactor* player = world.findFirst<Interactor>();
        return player ? player->lookedAt() : nullptr;
    };
    const DriverWindow windowHooks = driverWindow(*game->window);
    hooks.beforeFrame = windowHooks.beforeFrame;
    hooks.afterFrame = windowHooks.afterFrame;
    hooks.screenshot = windowHooks.screenshot;
    if (game->driven) game->driver = std::make_unique<AutomationDriver>(world, hooks);

    emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                              onPointerLockChange);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
    emscripten_set_beforeunload_callback(nullptr, onBeforeUnload);
    EM_ASM({ Module.gameStarted(); });
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
