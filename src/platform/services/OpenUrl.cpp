#include "platform/services/OpenUrl.h"

#include "platform/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#endif
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace {
constexpr size_t kMaxAddressLength = 2048;

// Characters a shell would act on. Nothing here goes through a shell; refusing them anyway keeps
// an address that would be dangerous one step further on (a wrapper script, a log pasted into a
// terminal) from ever leaving the game. Our own addresses need none of them.
constexpr std::string_view kShellCharacters = " \t`$;|&<>()\\\"'{}*!^";

std::string lowerScheme(std::string_view address) {
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return scheme;
}
} // namespace

OpenUrl::OpenUrl(World&) {
    spawner_ = [this](const std::string& program, const std::vector<std::string>& arguments) {
        return spawnDetached(program, arguments);
    };
}

OpenUrl::~OpenUrl() {
    reapChildren(false); // whoever asked may be gone with the world
}

std::string OpenUrl::refusal(std::string_view address) {
    if (address.empty()) return "the address is empty";
    if (address.size() > kMaxAddressLength) return "the address is too long";
    // Reading bytes as unsigned lets UTF-8 bytes from 0x80 up pass; as negative chars they would
    // count as below 0x20.
    for (unsigned char c : address)
        if (c < 0x20 || c == 0x7f) return "the address contains a control character";
    for (char c : address)
        if (kShellCharacters.find(c) != std::string_view::npos)
            return std::string("the address contains '") + c + "'";
    const std::string scheme = lowerScheme(address);
    if (scheme != "http" && scheme != "https" && scheme != "market")
        return scheme.empty() ? "the address has no scheme" : "the scheme '" + scheme + "' is not allowed";
    const std::string_view rest = address.substr(scheme.size() + 1);
    if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') return "the address has no host";
    return {};
}

bool OpenUrl::open(std::string_view address, Failed onFailed) {
    if (const std::string why = refusal(address); !why.empty()) {
        Log::error("Open address refused: " + why);
        if (onFailed) onFailed();
        return false;
    }
    Log::info("Open address: " + std::string(address));
    lastSpawned_ = 0;
    if (!spawner_ || !spawner_("xdg-open", {std::string(address)})) {
        Log::error("Open address: xdg-open could not be started");
        if (onFailed) onFailed();
        return false;
    }
    if (lastSpawned_ != 0) children_.push_back(Opener{lastSpawned_, std::move(onFailed)});
    return true;
}

bool OpenUrl::spawnDetached(const std::string& program, const std::vector<std::string>& arguments) {
#ifdef __EMSCRIPTEN__
    // A browser starts no programs: the web build sets a spawner that opens a tab instead.
    (void)arguments;
    Log::error("Open address: " + program + " cannot be started in a browser");
    return false;
#else
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::error("Open address: " + program + ": " + std::strerror(error));
        return false;
    }
    lastSpawned_ = pid;
    return true;
#endif
}

void OpenUrl::reapChildren(bool report) {
    std::vector<Failed> failed;
    std::erase_if(children_, [&failed](Opener& child) {
        int status = 0;
        const pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            Log::error("Open address: xdg-open found nothing to open it with (status " +
                       std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
            if (child.onFailed) failed.push_back(std::move(child.onFailed));
        }
        return done == child.pid || (done < 0 && errno == ECHILD);
    });
    if (report)
        for (Failed& f : failed)
            f(); // after the list is settled: a callback may open another address
}

void OpenUrl::onUpdate() {
    if (!children_.empty()) reapChildren(true);
}
