// Log.h — the engine log: info, warning and error lines with the exact texts callers give.
// Lines go to standard error when echo is on (the game) and are always kept in memory for tests
// and the automation protocol.
#pragma once
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // Lines recorded since the last take (or clear), oldest first.
    static std::vector<LogLine> take();
    // Every line kept in memory, oldest first (at most the last kMaxKept).
    static const std::vector<LogLine>& lines();
    static void clear();
    // True when some kept line has exactly this text.
    static bool contains(std::string_view text);
    // Whether lines are echoed to standard error; on by default, off in tests that want quiet.
    static void setEcho(bool echo);

    static const char* levelName(LogLevel level);

    static constexpr size_t kMaxKept = 10000;
};
