// The storekeeper program: reads the command line and runs the game in a window or headless.
#include "app/AppOptions.h"
#include "app/Replay.h"
#include "app/Run.h"
#include "catalog/Catalog.h"
#include "platform/AssetPath.h"
#include "platform/Numbers.h"
#include "platform/render/ShaderFiles.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {
// Exit statuses for the shell: 2 is also what runHeadless and runWindowed return for an unknown
// scene, and 1 is what runWindowed returns when no window opens.
constexpr int kBadCommandLine = 2;
constexpr int kMissingAssets = 1;

// CLI11 runs checks on the text before converting it, so each check parses the whole text itself
// and says in one line what it wanted.
template <class T> CLI::Validator number(T lowest, T highest, const char* what) {
    auto show = [](T value) {
        if constexpr (std::is_floating_point_v<T>) {
            return Numbers::shortest(value);
        } else {
            char text[32];
            return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
        }
    };
    const std::string wanted = std::string(what) + " from " + show(lowest) + " to " + show(highest);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            T value{};
            bool read = false;
            if constexpr (std::is_floating_point_v<T>) {
                const std::optional<double> number = Numbers::parseDouble(text);
                read = number.has_value();
                value = T(number.value_or(0.0));
            } else {
                const char* end = text.data() + text.size();
                const auto [ptr, error] = std::from_chars(text.data(), end, value);
                read = error == std::errc() && ptr == end;
            }
            const bool ok = read && !(value < lowest) && !(value > highest);
            return ok ? std::string() : "'" + text + "' is not " + wanted;
        },
        what);
}
// An empty value would silently mean "the default"; a user who typed one wanted something else.
CLI::Validator notEmpty(const char* what) {
    return CLI::Validator(
        [=](std::string& text) {
            return text.empty() ? std::string("an empty value is not ") + what : std::string();
        },
        what);
}

// A directory that is to be created when missing, but not over a file that is there.
CLI::Validator notAFile() {
    return CLI::Validator(
        [](std::string& text) {
            std::error_code error;
            const auto status = std::filesystem::status(text, error);
            return std::filesystem::exists(status) && !std::filesystem::is_directory(status)
                       ? "'" + text + "' is a file, not a directory"
                       : std::string();
        },
        "a directory");
}

void describeOptions(CLI::App& app, AppOptions& o) {
    app.add_flag("--headless", o.headless, "Run without a window or sound device");
    app.add_option("--frames", o.frames, "Run this many frames and exit (default: until quit)")
        ->check(number(0, std::numeric_limits<int>::max(), "a whole number"));
    app.add_option("--fixed-dt", o.fixedDt,
                   "Fixed frame time in seconds (default: real clock; 1/60 headless)")
        ->check(number(0.0f, 1.0f, "a number of seconds"));
    app.add_option("--seed", o.seed, "Seed of the random source")
        ->check(number<uint64_t>(0, std::numeric_limits<uint64_t>::max(), "a whole number"));
    app.add_option("--data-dir", o.dataDir, "Directory for saves (default: $XDG_DATA_HOME/storekeeper)")
        ->check(notEmpty("a directory"))
        ->check(notAFile());
    app.add_option("--assets", o.assets,
                   "Folder of the game's assets (default: beside the program, or installed)")
        ->check(notEmpty("a directory"));
    app.add_option("--scene", o.scene, "Scene to open first, by name")->check(notEmpty("a scene name"));
    app.add_option("--width", o.width, "Window width in pixels")->check(number(1, 16384, "a whole number"));
    app.add_option("--height", o.height, "Window height in pixels")
        ->check(number(1, 16384, "a whole number"));
    app.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    app.add_option("--screenshot", o.screenshot,
                   "Write a PNG of the last frame to this file (with --frames)");
    app.add_flag("--drive", o.drive,
                 "Automation: JSON commands on standard input, answers on standard output");
    app.add_option("--ads", o.ads, "Simulated ad networks")->check(CLI::IsMember({"fill", "nofill", "slow"}));
    app.add_option("--consent", o.consent, "Simulated consent service")
        ->check(CLI::IsMember({"obtained", "required", "refused", "error"}));
    app.add_flag("--offline", o.offline, "Report no network connection");
    app.add_option("--quality", o.quality,
                   "Drawing quality: low, or high with shadows, occlusion and smooth edges "
                   "for this run (default: the Quality setting; without one high, low on a software "
                   "rasteriser)")
        ->check(CLI::IsMember({"low", "high"}));
    app.add_flag("--bench-render", o.benchRender,
                 "Render 2,000 boxes and print frames per second; with --scene, that scene's frame "
                 "time at low and high quality");
    app.add_option("--look-shots", o.lookShots,
                   "Write the pictures the game's look is judged by to this folder, then quit")
        ->check(notEmpty("a directory"));
    app.add_option("--customers", o.benchCustomers,
                   "With --bench-render --scene Store: this many customers walk the aisle in view")
        ->check(number(0, 64, "a whole number"));
    app.add_flag("--autoplay", o.autoplay, "A bot plays the store; one JSON line per day on standard output");
    app.add_option("--days", o.days, "With --autoplay: end after this many days (default: until quit)")
        ->check(number(0, 1000000, "a whole number"));
    app.add_option("--record", o.record,
                   "Record the run (start, saved state, every frame's inputs and commands) to this file")
        ->check(notEmpty("a file"));
    app.add_option("--replay", o.replay,
                   "Replay a recording headless on a copy of its saved state; exit 4 where it diverges")
        ->check(notEmpty("a file"));
    app.add_flag("--watch", o.watch,
                 "With --replay: play it in a window at the recorded speed (Space pauses, F held runs "
                 "eight times as fast)");
}

// Keeps an error on one line: "a\nb\n" becomes "a b". Blanks inside the text stay as they are.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
} // namespace

int main(int argc, char** argv) {
    // A write beyond the file-size limit fails with an error the save handles as a full disk,
    // instead of the signal ending the game on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    AppOptions options;
    CLI::App app("Storekeeper: a first-person store-keeping game", "storekeeper");
    describeOptions(app, options);
    // The version is the project's, handed in by the build.
    app.set_version_flag("--version", std::string("storekeeper ") + STOREKEEPER_VERSION,
                         "Print the version and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion& version) {
        std::printf("%s\n", version.what());
        return 0;
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "storekeeper: %s (see --help)\n", oneLine(error.what()).c_str());
        return kBadCommandLine;
    }
    // Without its catalog the store would open empty and every shelf would look unstocked, so the
    // game refuses to start instead.
    AssetPath::choose(options.assets);
    if (!options.benchRender && Catalog::builtIn().goods.empty()) {
        const std::string where =
            AssetPath::root().empty()
                ? std::string("no asset folder was found beside ") + AssetPath::executableDir().string()
                : "'" + AssetPath::file("catalog.json").string() + "' holds no goods or cannot be read";
        std::fprintf(stderr,
                     "storekeeper: the goods catalog is missing: %s (point --assets at the game's assets)\n",
                     where.c_str());
        return kMissingAssets;
    }
    // Replays run headless, as fast as they go, unless watched.
    if (!options.replay.empty()) options.headless = !options.watch;
    if (options.watch && options.replay.empty()) {
        std::fprintf(stderr, "storekeeper: --watch: there is no --replay to watch\n");
        return kBadCommandLine;
    }
    // A window draws with the shader files; without them it would open black, so it refuses too.
    // Headless runs draw nothing and need none.
    if (!options.headless) {
        if (const std::vector<std::string> missing = ShaderFiles::missing(ShaderFiles::folder());
            !missing.empty()) {
            std::fprintf(
                stderr,
                "storekeeper: the shader file '%s' is missing (point --assets at the game's assets, or run "
                "--headless)\n",
                (ShaderFiles::folder() / missing.front()).string().c_str());
            return kMissingAssets;
        }
    }
    if (const std::optional<int> refused = replayrun::prepare(options)) return *refused;
    return options.headless ? runHeadless(options) : runWindowed(options);
}
