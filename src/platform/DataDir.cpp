/*
 * Picks the save directory from the option, the environment or the user's home, and creates it on
 * request. Resolving touches no save directory; an empty result makes ensurePrivateDirectory
 * return false without logging.
 */
#include "platform/DataDir.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
fs::path homeDirectory() {
    // An unset, empty or relative HOME falls through to the password database.
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    // Services started without a login environment still have a password-database entry.
    std::vector<char> buffer(16384);
    // The strings of this entry live in buffer, so the path must be built before the function
    // returns. A lookup can also succeed with found left null, when the user has no entry.
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}
} // namespace

fs::path resolveDataDir(std::string_view optionOverride) {
    if (!optionOverride.empty()) return fs::path(optionOverride);
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "storekeeper";
    const fs::path home = homeDirectory();
    if (home.empty()) {
        Log::error("No home directory: saves are kept in memory only (pass --data-dir to keep them)");
        return {};
    }
    return home / ".local" / "share" / "storekeeper";
}

bool ensurePrivateDirectory(const fs::path& dir) {
    if (dir.empty()) return false;
    std::error_code error;
    if (fs::is_directory(dir, error)) return true;
    if (dir.has_parent_path()) {
        // create_directories also returns false when there was nothing to create, so only a set
        // error counts as failure.
        const fs::path parent = dir.parent_path();
        // Parents such as ~/.local/share are shared with other programs: ordinary permissions.
        if (!fs::is_directory(parent, error) && !fs::create_directories(parent, error) && error) {
            Log::error("Cannot create the data directory " + parent.string() + ": " + error.message());
            return false;
        }
    }
    // Giving the mode to mkdir means the directory is never open to others, even briefly. EEXIST
    // is accepted because another process may have just made it; the check below still rejects a
    // plain file.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        Log::error("Cannot create the data directory " + dir.string() + ": " + std::strerror(errno));
        return false;
    }
    if (!fs::is_directory(dir, error)) {
        Log::error("The data directory " + dir.string() + " is not a directory");
        return false;
    }
    return true;
}
