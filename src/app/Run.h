// Run.h — the two ways the program runs a world: headless (tests, automation, benchmarks) and in
// a window with the real clock. Each returns the process exit status.
#pragma once
#include "app/AppOptions.h"

class SceneManager;

int runHeadless(const AppOptions& options);
int runWindowed(const AppOptions& options);

// The one-line refusal of a --scene that is not registered, naming the scenes there are.
void refuseUnknownScene(const SceneManager& scenes, const std::string& asked);
