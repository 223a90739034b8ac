// Driver.h — the automation protocol (--drive): one JSON command per line on standard input, one
// JSON answer per line on standard output, driving a headless world until the input ends or a
// command quits. Returns the process exit status.
#pragma once
#include "app/AppOptions.h"

class World;
class SceneManager;

int runDriver(World& world, SceneManager& scenes, const AppOptions& options);
