// Analytics.h — the analytics client: records named gameplay events. Each event is appended as
// one JSON line {"t":<unix ms>,"name":...} to analytics.jsonl in the data directory and kept in
// memory, in order, for tests and the automation protocol: the last kMaxKept of them, so a game
// left running for weeks does not grow without end (the file keeps them all).
#pragma once
#include "platform/WorldSystem.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class World;

struct AnalyticsEvent {
    int64_t t = 0; // milliseconds since the Unix epoch
    std::string name;
};

class Analytics final : public WorldSystem {
public:
    explicit Analytics(World& world);

    // Where analytics.jsonl goes; empty keeps events in memory only. The directory is created.
    void setDataDirectory(const std::string& directory);
    const std::string& filePath() const { return path_; }

    void record(std::string_view name);

    // The events of this run still kept in memory (every one, up to kMaxKept), oldest first.
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    // When this many are kept, the older half goes before the next is recorded.
    static constexpr size_t kMaxKept = 10000;
    // Events recorded since the last take, oldest first.
    std::vector<AnalyticsEvent> takeEvents();
    // The clock that stamps events; tests replace it.
    void setClock(std::function<int64_t()> unixMilliseconds) { clock_ = std::move(unixMilliseconds); }

    static std::string toJsonLine(const AnalyticsEvent& event);

private:
    std::vector<AnalyticsEvent> events_;
    size_t taken_ = 0;
    std::string path_;
    std::ofstream file_;
    std::function<int64_t()> clock_;
};
