/*
 * Keeps one process-wide asset folder and builds asset paths under it. The first call to root
 * settles the folder if choose has not run; a later choose replaces it.
 */
#include "platform/AssetPath.h"

#include <optional>
#include <system_error>

#ifndef STOREKEEPER_INSTALLED_ASSETS
#define STOREKEEPER_INSTALLED_ASSETS "../share/storekeeper"
#endif

namespace fs = std::filesystem;

namespace {
// An unset optional means nothing was chosen yet; an empty path means the search ran and found
// nothing, so it is not repeated.
std::optional<fs::path>& chosen() {
    static std::optional<fs::path> dir;
    return dir;
}

bool isDirectory(const fs::path& dir) {
    std::error_code error;
    // The error_code form returns false instead of throwing.
    return fs::is_directory(dir, error);
}
} // namespace

fs::path AssetPath::findFor(const fs::path& executableDir) {
    if (executableDir.empty()) return {};
    for (const fs::path& candidate :
         {executableDir / "assets", executableDir / fs::path(STOREKEEPER_INSTALLED_ASSETS)}) {
        if (isDirectory(candidate)) return candidate.lexically_normal();
    }
    return {};
}

fs::path AssetPath::executableDir() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

void AssetPath::choose(const fs::path& overrideDir) {
    std::error_code error;
    // Made absolute so a later change of working directory cannot move it.
    const fs::path given = overrideDir.empty() ? fs::path() : fs::absolute(overrideDir, error);
    chosen() = overrideDir.empty() ? findFor(executableDir()) : (error ? overrideDir : given);
}

const fs::path& AssetPath::root() {
    if (!chosen()) choose();
    return *chosen();
}

fs::path AssetPath::file(std::string_view relative) {
    return root() / fs::path(relative);
}
