// Services.h — sets up the simulated outside services of a run from the command line: ad fill,
// consent, reachability, where analytics are written, the panels drawn with the UI toolkit, and
// the haptic device in a window.
#pragma once
#include "app/AppOptions.h"

#include <string>

class World;

// `dataDirectory` is the resolved data directory (empty: analytics stay in memory). Unknown
// --ads or --consent values are logged and fall back to fill and obtained. Opens no device in a
// headless run.
void configureServices(World& world, const AppOptions& options, const std::string& dataDirectory);
