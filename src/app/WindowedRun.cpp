#include "app/Run.h"

#include "platform/Log.h"

// Replaced by the windowed loop (SDL2 window and OpenGL renderer).
int runWindowed(const AppOptions& options) {
    Log::warning("This build has no window yet; running headless");
    return runHeadless(options);
}
