// Autoplay.h — --autoplay: the store bot plays the store mode (headless, or in a window as a demo),
// one JSON line per day on standard output and a summary line at the end.
#pragma once
#include "app/AppOptions.h"
#include "app/Driver.h"

class SceneManager;
class World;

int runAutoplay(World& world, SceneManager& scenes, const AppOptions& options, const DriverWindow& window);
