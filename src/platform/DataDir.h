// DataDir.h — where the game keeps what it saves (preferences, analytics): one private directory
// per user, chosen once at start-up and shared by every service that writes to disk.
#pragma once
#include <filesystem>
#include <string_view>

// The --data-dir value when given, else $XDG_DATA_HOME/storekeeper (when that is an absolute
// path), else ~/.local/share/storekeeper. Empty when no home directory can be found; callers then
// keep their data in memory only.
std::filesystem::path resolveDataDir(std::string_view optionOverride);

// Creates `dir` (and missing parents) so that the directory itself is owner-only (0700). An
// existing directory is used as it is: a --data-dir the user points at keeps its permissions.
// False with a logged error when it cannot be created or is not a directory.
bool ensurePrivateDirectory(const std::filesystem::path& dir);
