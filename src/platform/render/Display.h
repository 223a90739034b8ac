// Display.h — how the player wants the window shown: full screen or not, waiting for the display's
// refresh (vertical sync) and the frame-rate cap. The game sets what it wants; the window applies
// it before the next frame and keeps `swapInterval` at what the driver took. Headless runs have no
// window, so the interval reads as the one asked for.
#pragma once
#include "platform/WorldSystem.h"

class World;

class Display final : public WorldSystem {
public:
    explicit Display(World&) {}

    // Asked for
    bool fullscreen = false;
    bool vsync = true;
    int frameRateLimit = 0; // frames per second, 0 for none

    // Applied: 1 (or -1, adaptive) waits for the refresh, 0 does not.
    int swapInterval() const { return applied_ ? swapInterval_ : (vsync ? 1 : 0); }
    void setApplied(int swapInterval) {
        swapInterval_ = swapInterval;
        applied_ = true;
    }

private:
    int swapInterval_ = 1;
    bool applied_ = false;
};
