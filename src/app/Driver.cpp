// The --drive loop: lines from standard input into the automation driver, its answers to standard
// output, one per line and flushed at once. Only answers may reach standard output, so the
// program's own descriptor 1 is pointed at standard error for the run.
#include "app/Driver.h"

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

// Reads standard input line by line; with a timeout the caller can do other work between lines.
class LineReader {
public:
    enum class Result { Line, Timeout, End };

    // `timeoutMs` < 0 waits for as long as it takes.
    Result next(std::string& line, int timeoutMs) {
        for (;;) {
            if (const size_t newline = buffer_.find('\n'); newline != std::string::npos) {
                line.assign(buffer_, 0, newline);
                buffer_.erase(0, newline + 1);
                return Result::Line;
            }
            if (ended_) {
                if (buffer_.empty()) return Result::End;
                line.swap(buffer_); // a last line without its newline still counts
                buffer_.clear();
                return Result::Line;
            }
            pollfd in{STDIN_FILENO, POLLIN, 0};
            const int ready = ::poll(&in, 1, timeoutMs);
            if (ready == 0) return Result::Timeout;
            if (ready < 0) {
                if (errno == EINTR) continue;
                ended_ = true;
                continue;
            }
            char chunk[4096];
            const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (got > 0)
                buffer_.append(chunk, size_t(got));
            else if (got == 0 || errno != EINTR)
                ended_ = true;
        }
    }

private:
    std::string buffer_;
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

    AutomationDriver::Hooks hooks;
    hooks.scenes = &scenes;
    hooks.beforeFrame = window.beforeFrame;
    hooks.afterFrame = window.afterFrame;
    hooks.screenshot = window.screenshot;
    AutomationDriver driver(world, std::move(hooks));
    (void)options;

    LineReader reader;
    std::string line;
    // With a window, the system's events are taken while no command comes, so it stays responsive.
    const int timeoutMs = window.idle ? 16 : -1;
    while (!driver.finished()) {
        const LineReader::Result result = reader.next(line, timeoutMs);
        if (result == LineReader::Result::End) break;
        if (result == LineReader::Result::Timeout) {
            window.idle();
            if (world.quitRequested()) break; // the window was closed
            continue;
        }
        if (!writeAll(answers, driver.handleLine(line) + "\n")) {
            Log::warning("Automation: the reader of the answers went away");
            break;
        }
    }
    driver.shutDown();
    ::close(answers);
    return driver.exitStatus();
}

int runDriver(World& world, SceneManager& scenes, const AppOptions& options) {
    return runDriver(world, scenes, options, DriverWindow{});
}
