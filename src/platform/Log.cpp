/*
 * Keeps log lines in one process-wide buffer and optionally echoes them to standard error. The
 * level helpers all funnel into write, which trims the buffer before appending. A read position
 * marks what take has already handed out, so trimming and clearing must move it too.
 */
#include "platform/Log.h"

#include <cstdio>

namespace {
struct LogState {
    std::vector<LogLine> lines;
    size_t taken = 0;
    bool echo = true;
};
LogState& state() {
    static LogState s;
    return s;
}
} // namespace

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    // The precision argument bounds the print, since a string_view need not end in a null.
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
    if (s.lines.size() >= kMaxKept) {
        const size_t drop = kMaxKept / 2;
        s.lines.erase(s.lines.begin(), s.lines.begin() + drop);
        // The read position shifts with the lines: 7000 taken becomes 2000 after 5000 are dropped.
        // With 3000 taken it becomes 0, and 2000 unread lines are gone.
        s.taken = s.taken > drop ? s.taken - drop : 0;
    }
    s.lines.push_back({level, std::string(text)});
}

std::vector<LogLine> Log::take() {
    LogState& s = state();
    std::vector<LogLine> out(s.lines.begin() + std::ptrdiff_t(s.taken), s.lines.end());
    s.taken = s.lines.size();
    return out;
}

const std::vector<LogLine>& Log::lines() {
    return state().lines;
}

void Log::clear() {
    state().lines.clear();
    state().taken = 0;
}

bool Log::contains(std::string_view text) {
    for (const LogLine& line : state().lines)
        if (line.text == text) return true;
    return false;
}

void Log::setEcho(bool echo) {
    state().echo = echo;
}

const char* Log::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}
