#include "flow/BugReportReplay.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/replay/ReplayRecorder.h"

#include <ctime>
#include <filesystem>

namespace bugreport {

void saveReplay(World& world, std::function<void(const std::string& line)> show) {
    ReplayRecorder* recorder = world.findSystem<ReplayRecorder>();
    const Prefs* prefs = world.findSystem<Prefs>();
    if (!recorder || !recorder->recording() || !prefs || prefs->dataDir().empty()) {
        show("No replay is kept for this session");
        return;
    }
    // Named by the time it was saved (UTC), so two reports never share a file.
    char stamp[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::error_code ignored;
    const std::filesystem::path path = std::filesystem::absolute(
        prefs->dataDir() / kFolder / (std::string("bug-report-") + stamp + ".skr"), ignored);
    recorder->saveCopy(path.string(), [show = std::move(show), path](bool written, const std::string& error) {
        if (written) {
            Log::info("Replay saved for a bug report: " + path.string());
            show("Saved to " + path.string());
        } else {
            Log::error("The replay for a bug report could not be saved: " + error);
            show("The replay could not be saved: " + error);
        }
    });
}

} // namespace bugreport
