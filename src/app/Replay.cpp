#include "app/Replay.h"

#include "core/SavedKeys.h"
#include "flow/BugReportReplay.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/render/Renderer.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/replay/SavedState.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace replayrun {
namespace {
replay::Recording g_recording;        // the file being replayed
std::filesystem::path g_temporaryDir; // the replay's data folder, removed at the end
bool g_session = false;               // a window's session keeps its recording
constexpr const char* kSessionFile = "session.skr";
// The session's file stays under 20 MB: at 15 to 20 bytes a played frame, about four hours.
constexpr size_t kSessionBytes = size_t(16) << 20;

std::string gameVersion() {
    return STOREKEEPER_VERSION;
}

std::vector<std::pair<std::string, std::string>> recordedOptions(const AppOptions& o) {
    return {{"fixed-dt", Numbers::shortest(double(o.fixedDt))},
            {"frames", std::to_string(o.frames)},
            {"scene", o.scene},
            {"autoplay", o.autoplay ? "1" : "0"},
            {"days", std::to_string(o.days)},
            {"ads", o.ads},
            {"consent", o.consent},
            {"offline", o.offline ? "1" : "0"},
            {"drive", o.drive ? "1" : "0"},
            {"window", o.headless ? "0" : "1"},
            {"width", std::to_string(o.width)},
            {"height", std::to_string(o.height)},
            {"quality", o.quality}};
}

void addGameParts(World& world) {
    auto& recorder = world.system<ReplayRecorder>();
    Prefs& prefs = world.system<Prefs>();
    recorder.addPart("balance", [&prefs] {
        const double coins = prefs.getDouble(SavedKeys::Coins, 0.0);
        return replay::fnv1a(&coins, sizeof coins);
    });
    recorder.addPart("saved state", [&prefs] { return replay::hashSavedState(prefs); });
}

int refuse(const std::string& why) {
    std::fprintf(stderr, "storekeeper: --replay: %s\n", why.c_str());
    return kRefused;
}
} // namespace

std::optional<int> prepare(AppOptions& options) {
    if (options.replay.empty()) return std::nullopt;
    std::string error;
    std::optional<replay::Recording> recording = replay::readFile(options.replay, error);
    if (!recording) return refuse(error);
    if (recording->gameVersion != gameVersion())
        return refuse("the recording was made by version " + recording->gameVersion + "; this is " +
                      gameVersion());
    if (recording->buildOptions != replay::buildOptions())
        return refuse("the recording was made by a build with other options (" + recording->buildOptions +
                      "); this build is " + replay::buildOptions());
    const auto number = [&](const char* name) { return std::atoll(recording->option(name).c_str()); };
    options.seed = recording->seed;
    options.fixedDt = float(Numbers::parseDouble(recording->option("fixed-dt")).value_or(0.0));
    options.frames = int(number("frames"));
    options.scene = recording->option("scene");
    options.autoplay = recording->option("autoplay") == "1";
    options.days = int(number("days"));
    options.ads = recording->option("ads");
    options.consent = recording->option("consent");
    options.offline = recording->option("offline") == "1";
    options.quality = recording->option("quality");
    if (const int width = int(number("width")), height = int(number("height")); width > 0 && height > 0)
        options.width = width, options.height = height;
    // A driven or windowed run is played back from its recorded inputs and commands; the bot
    // plays an autoplay run again, and its inputs are checked against the recording's.
    options.drive = false;
    options.frames = -1;
    options.record.clear();

    std::string pattern = (std::filesystem::temp_directory_path() / "storekeeper-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return refuse(std::string("cannot make a temporary folder: ") + std::strerror(errno));
    g_temporaryDir = pattern;
    options.dataDir = pattern;
    Log::info("Replay: running on a copy of the recorded save in " + pattern);
    g_recording = std::move(*recording);
    return std::nullopt;
}

// A window's own session (not a recording asked for, a replay, a bench or the look shots) keeps
// its recording in the data folder, for a bug report.
bool keepsSession(const AppOptions& o) {
    return !o.headless && o.record.empty() && o.replay.empty() && !o.benchRender && o.lookShots.empty();
}

std::optional<int> begin(World& world, const AppOptions& options) {
    if (keepsSession(options)) {
        const std::filesystem::path folder = world.system<Prefs>().dataDir() / bugreport::kFolder;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
        AppOptions session = options;
        session.record = (folder / kSessionFile).string();
        if (world.system<Prefs>().dataDir().empty() || begin(world, session)) {
            Log::warning("Replay: this session keeps no recording (" + folder.string() +
                         " cannot be written)");
            return std::nullopt;
        }
        world.system<ReplayRecorder>().sizeLimit = kSessionBytes;
        g_session = true;
        return std::nullopt;
    }
    if (options.record.empty() && options.replay.empty()) return std::nullopt;
    addGameParts(world);
    world.system<Renderer>().posesWithoutGraphics = true;
    auto& recorder = world.system<ReplayRecorder>();
    Prefs& prefs = world.system<Prefs>();
    if (!options.replay.empty()) {
        replay::restoreSavedState(prefs, g_recording.saved);
        if (options.autoplay) {
            recorder.check(std::move(g_recording));
        } else {
            // The clock the recorded world ran on: a fixed step, or (0) the real clock, whose
            // readings the recording gives frame by frame.
            world.setFixedFrameTime(options.fixedDt);
            recorder.play(std::move(g_recording));
        }
        return std::nullopt;
    }
    replay::Recording start;
    start.gameVersion = gameVersion();
    start.buildOptions = replay::buildOptions();
    start.seed = options.seed;
    start.options = recordedOptions(options);
    // The step the world runs on, which a headless run without --fixed-dt fixes at 1/60 s.
    start.options[0].second = Numbers::shortest(world.time().fixedFrameTime);
    start.saved = replay::savedState(prefs);
    std::string error;
    if (!recorder.record(options.record, std::move(start), error)) {
        std::fprintf(stderr, "storekeeper: --record: %s\n", error.c_str());
        return kRefused;
    }
    return std::nullopt;
}

bool playing(const AppOptions& options) {
    return !options.replay.empty() && !options.autoplay;
}

int play(World& world, SceneManager& scenes, const DriverWindow& window) {
    AutomationDriver::Hooks hooks;
    hooks.scenes = &scenes;
    const float frameTime = world.time().fixedFrameTime;
    AutomationDriver driver(world, std::move(hooks));
    world.setFixedFrameTime(frameTime); // the recording's clock, not the driver's fixed one
    auto& recorder = world.system<ReplayRecorder>();
    recorder.applyCommand = [&driver](const std::string& line) {
        const Json command = Json::parse(line, nullptr, /*allow_exceptions=*/false);
        const Json answer = driver.applyRecorded(command);
        if (answer.value("ok", false) == false)
            Log::info("Replay: a recorded command was refused again: " +
                      answer.value("error", std::string()));
    };
    while (recorder.beforeFrame()) {
        if (window.beforeFrame) window.beforeFrame();
        world.step();
        if (window.afterFrame) window.afterFrame();
    }
    recorder.applyCommand = nullptr;
    return 0;
}

void recordCommands(AutomationDriver::Hooks& hooks, World& world) {
    hooks.changesWorld = [&world](const Json& command) {
        if (ReplayRecorder* recorder = world.findSystem<ReplayRecorder>())
            recorder->commandApplied(command.dump());
    };
}

int end(World& world, const AppOptions& options, int status) {
    if (options.record.empty() && options.replay.empty() && !g_session) return status;
    auto& recorder = world.system<ReplayRecorder>();
    recorder.finish();
    if (!g_temporaryDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_temporaryDir, ignored);
        g_temporaryDir.clear();
    }
    if (!recorder.divergence().empty()) {
        std::fprintf(stderr, "storekeeper: %s\n", recorder.divergence().c_str());
        return kDiverged;
    }
    if (!options.replay.empty()) Log::info("Replay: every frame matched the recording");
    return status;
}
} // namespace replayrun
