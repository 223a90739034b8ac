// The --drive loop: lines from standard input into the automation driver, its answers to standard
// output, one per line and flushed at once. Only answers may reach standard output, so the
// program's own descriptor 1 is pointed at standard error for the run.
#include "app/Driver.h"
#include "app/Replay.h"

#include "core/Interactor.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/render/Window.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <string>

namespace {

volatile std::sig_atomic_t g_driverStopSignal = 0;
extern "C" void onDriverStopSignal(int signal) {
    g_driverStopSignal = signal;
}

// Reads standard input line by line; with a timeout the caller can do other work between lines.
// Each byte is looked at once, however the lines are cut into reads, and a line longer than
// `maxBytes` is skipped whole (up to its newline) instead of being kept in memory.
class LineReader {
public:
    enum class Result { Line, TooLong, Timeout, Interrupted, End };

    explicit LineReader(size_t maxBytes) : maxBytes_(maxBytes) {}

    // `timeoutMs` < 0 waits for as long as it takes; a signal ends the wait with Interrupted.
    Result next(std::string& line, int timeoutMs) {
        for (;;) {
            if (const size_t newline = buffer_.find('\n', scanned_); newline != std::string::npos) {
                const bool skipped = skipping_;
                if (!skipped) line.assign(buffer_, start_, newline - start_);
                start_ = scanned_ = newline + 1;
                skipping_ = false;
                compact();
                return skipped ? Result::TooLong : Result::Line;
            }
            scanned_ = buffer_.size();
            if (!skipping_ && scanned_ - start_ > maxBytes_) skipping_ = true;
            if (skipping_) start_ = scanned_ = buffer_.size(), compact(); // drop what came so far
            if (ended_) {
                const bool skipped = skipping_;
                const bool empty = start_ == buffer_.size();
                line.assign(buffer_, start_); // a last line without its newline still counts
                buffer_.clear();
                start_ = scanned_ = 0;
                skipping_ = false;
                if (skipped) return Result::TooLong;
                return empty ? Result::End : Result::Line;
            }
            pollfd in{STDIN_FILENO, POLLIN, 0};
            const int ready = ::poll(&in, 1, timeoutMs);
            if (ready == 0) return Result::Timeout;
            if (ready < 0) {
                if (errno == EINTR) return Result::Interrupted;
                ended_ = true;
                continue;
            }
            char chunk[65536];
            const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (got > 0)
                buffer_.append(chunk, size_t(got));
            else if (got < 0 && errno == EINTR)
                return Result::Interrupted;
            else
                ended_ = true;
        }
    }

private:
    // Lines already handed out are dropped once they are most of the buffer: linear overall.
    void compact() {
        if (start_ == 0 || start_ < buffer_.size() / 2) return;
        buffer_.erase(0, start_);
        scanned_ -= start_;
        start_ = 0;
    }

    std::string buffer_;
    size_t start_ = 0;   // where the next line begins
    size_t scanned_ = 0; // bytes from start_ known to hold no newline end here
    size_t maxBytes_;
    bool skipping_ = false; // inside a line that is too long
    bool ended_ = false;
};

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += size_t(wrote);
    }
    return true;
}

} // namespace

DriverWindow driverWindow(Window& window) {
    auto drawn = std::make_shared<bool>(false);
    DriverWindow hooks;
    hooks.beforeFrame = [&window, drawn] {
        if (*drawn) window.present();
        *drawn = false;
        window.pumpEvents();
    };
    hooks.afterFrame = [drawn] { *drawn = true; };
    hooks.idle = [&window] { window.pumpEvents(); };
    hooks.screenshot = [&window, drawn](const std::string& file, std::string& error) {
        if (!*drawn) {
            error = "no frame drawn yet: step first";
            return false;
        }
        if (!window.writeScreenshot(file)) {
            error = "the screenshot could not be written to '" + file + "' (see the log)";
            return false;
        }
        return true;
    };
    return hooks;
}

int runDriver(World& world, SceneManager& scenes, const AppOptions& options, const DriverWindow& window) {
    // A reader that goes away must not kill the program before it has saved.
    std::signal(SIGPIPE, SIG_IGN);
    const int answers = ::dup(STDOUT_FILENO);
    if (answers < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        Log::error("Automation: cannot set up standard output for answers");
        return 1;
    }

    // A stop request (SIGTERM, Ctrl-C) ends the run like a quit, also in the middle of a long
    // step: the frame under way finishes and is saved with the quit callbacks.
    g_driverStopSignal = 0;
    std::signal(SIGINT, onDriverStopSignal);
    std::signal(SIGTERM, onDriverStopSignal);

    AutomationDriver::Hooks hooks;
    hooks.scenes = &scenes;
    hooks.stopRequested = [] { return g_driverStopSignal != 0; };
    hooks.focused = [&world]() -> GameObject* {
        const Interactor* player = world.findFirst<Interactor>();
        return player ? player->lookedAt() : nullptr;
    };
    hooks.beforeFrame = window.beforeFrame;
    hooks.afterFrame = window.afterFrame;
    hooks.screenshot = window.screenshot;
    replayrun::recordCommands(hooks, world);
    AutomationDriver driver(world, std::move(hooks));
    (void)options;

    LineReader reader(AutomationDriver::kMaxLineBytes);
    std::string line;
    // With a window, the system's events are taken while no command comes, so it stays responsive.
    const int timeoutMs = window.idle ? 16 : -1;
    while (!driver.finished() && !g_driverStopSignal) {
        const LineReader::Result result = reader.next(line, timeoutMs);
        if (result == LineReader::Result::End) break;
        if (result == LineReader::Result::Interrupted) continue;
        if (result == LineReader::Result::Timeout) {
            if (window.idle) window.idle();
            if (world.quitRequested()) break; // the window was closed
            continue;
        }
        const std::string answer =
            result == LineReader::Result::TooLong ? driver.refuseLongLine() : driver.handleLine(line);
        if (!writeAll(answers, answer + "\n")) {
            Log::warning("Automation: the reader of the answers went away");
            break;
        }
    }
    if (g_driverStopSignal) Log::info("Automation: stopped by a signal; quitting");
    driver.shutDown();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    ::close(answers);
    return driver.exitStatus();
}

int runDriver(World& world, SceneManager& scenes, const AppOptions& options) {
    return runDriver(world, scenes, options, DriverWindow{});
}
