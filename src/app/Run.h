// Run.h — the two ways the program runs a world: headless (tests, automation, benchmarks) and in
// a window with the real clock. Each returns the process exit status.
#pragma once
#include "app/AppOptions.h"

#include <filesystem>

class SceneManager;
class Window;
class World;

int runHeadless(const AppOptions& options);
int runWindowed(const AppOptions& options);

// --bench-render --scene NAME: the scene's frame time at low and high quality (RenderBench.cpp).
int runSceneRenderBench(World& world, SceneManager& scenes, Window& window, const AppOptions& options);
// --look-shots DIR: the pictures the look of the game is judged by, at the window's quality.
int runLookShots(World& world, SceneManager& scenes, Window& window, const AppOptions& options);

// The exit status of a copy started on a save folder another running copy holds.
constexpr int kSaveFolderInUse = 3;
// Says that `dir` is held by another copy of the game (standard error; a JSON line under --drive;
// the window, when there is one, for a few seconds) and returns kSaveFolderInUse.
int refuseSaveFolderInUse(World& world, const AppOptions& options, const std::filesystem::path& dir,
                          Window* window);

// The one-line refusal of a --scene that is not registered, naming the scenes there are.
void refuseUnknownScene(const SceneManager& scenes, const std::string& asked);
