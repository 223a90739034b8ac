#include "app/Run.h"

#include "platform/World.h"

// Replaced by the command line (CLI11) and the headless loop.
int runHeadless(const AppOptions& options) {
    World world(World::Config{options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f, options.seed});
    world.step(options.frames < 0 ? 1 : options.frames);
    return 0;
}

int main() { return runWindowed(AppOptions{}); }
