// AssetPath.h — where the game's read-only files are (the goods catalog, and any shader, level or
// sound file added under assets/): one folder chosen at start-up and shared by everything that
// reads an asset. Never a source path compiled into the program, so a moved build tree, an
// installed copy and a package all find their own files.
#pragma once
#include <filesystem>
#include <string_view>

namespace AssetPath {

// The folder of assets for a program in `executableDir`: "assets" beside it (a build tree) when
// that is a directory, else the installed data folder relative to it (bin/../share/storekeeper).
// Empty when neither exists.
std::filesystem::path findFor(const std::filesystem::path& executableDir);

// The directory holding the running program (from /proc/self/exe); empty when it cannot be read.
std::filesystem::path executableDir();

// Chooses the asset folder: `overrideDir` (the --assets option) when not empty, else
// findFor(executableDir()). Called once at start-up; tests may point it anywhere.
void choose(const std::filesystem::path& overrideDir = {});

// The chosen folder; on first use without choose(), the folder found beside the program.
const std::filesystem::path& root();

// The path of an asset given relative to the folder ("catalog.json", "shaders/lit.frag").
std::filesystem::path file(std::string_view relative);

} // namespace AssetPath
