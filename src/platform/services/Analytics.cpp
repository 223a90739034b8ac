#include "platform/services/Analytics.h"

#include "platform/DataDir.h"
#include "platform/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {
int64_t unixMillisecondsNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
} // namespace

Analytics::Analytics(World&) : clock_(unixMillisecondsNow) {}

void Analytics::setDataDirectory(const std::string& directory) {
    file_.close();
    path_.clear();
    if (directory.empty()) return;
    if (!ensurePrivateDirectory(directory)) {
        Log::error("Analytics: no data directory; events are kept in memory only");
        return;
    }
    const std::string path = (std::filesystem::path(directory) / "analytics.jsonl").string();
    // Created owner-only like the rest of the saves; an existing file keeps its permissions.
    if (const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600); fd >= 0)
        ::close(fd);
    file_.open(path, std::ios::app | std::ios::binary);
    if (!file_) {
        Log::error("Analytics: cannot open " + path + " for appending; events are kept in memory only");
        return;
    }
    path_ = path;
}

std::string Analytics::toJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json line;
    line["t"] = event.t;
    line["name"] = event.name;
    // Names come from game data (goods names, totals); invalid UTF-8 is replaced rather than
    // letting one bad name throw away the event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Analytics::record(std::string_view name) {
    if (events_.size() >= kMaxKept) {
        const size_t drop = kMaxKept / 2;
        events_.erase(events_.begin(), events_.begin() + std::ptrdiff_t(drop));
        taken_ = taken_ > drop ? taken_ - drop : 0;
    }
    events_.push_back({clock_(), std::string(name)});
    Log::info("Analytics: " + std::string(name));
    if (!file_.is_open()) return;
    file_ << toJsonLine(events_.back()) << '\n';
    file_.flush(); // a killed process keeps every event it recorded
    if (!file_) {
        Log::error("Analytics: writing " + path_ + " failed; events are kept in memory only");
        file_.close();
        path_.clear();
    }
}

std::vector<AnalyticsEvent> Analytics::takeEvents() {
    std::vector<AnalyticsEvent> out(events_.begin() + std::ptrdiff_t(taken_), events_.end());
    taken_ = events_.size();
    return out;
}
