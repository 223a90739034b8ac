#include "app/Replay.h"

#include "core/SavedKeys.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/Prefs.h"
#include "platform/World.h"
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
            {"offline", o.offline ? "1" : "0"}};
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
    if (!options.record.empty() && options.drive)
        return std::fprintf(stderr, "storekeeper: --record: a driven run cannot be recorded yet\n"), kRefused;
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
    options.drive = false;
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

std::optional<int> begin(World& world, const AppOptions& options) {
    if (options.record.empty() && options.replay.empty()) return std::nullopt;
    addGameParts(world);
    auto& recorder = world.system<ReplayRecorder>();
    Prefs& prefs = world.system<Prefs>();
    if (!options.replay.empty()) {
        for (const replay::SavedValue& v : g_recording.saved) {
            if (const auto* i = std::get_if<int32_t>(&v.value))
                prefs.setInt(v.key, *i);
            else if (const auto* d = std::get_if<double>(&v.value))
                prefs.setDouble(v.key, *d);
            else
                prefs.setString(v.key, std::get<std::string>(v.value));
        }
        recorder.check(std::move(g_recording));
        return std::nullopt;
    }
    replay::Recording start;
    start.gameVersion = gameVersion();
    start.buildOptions = replay::buildOptions();
    start.seed = options.seed;
    start.options = recordedOptions(options);
    start.saved = replay::savedState(prefs);
    std::string error;
    if (!recorder.record(options.record, std::move(start), error)) {
        std::fprintf(stderr, "storekeeper: --record: %s\n", error.c_str());
        return kRefused;
    }
    return std::nullopt;
}

int end(World& world, const AppOptions& options, int status) {
    if (options.record.empty() && options.replay.empty()) return status;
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
