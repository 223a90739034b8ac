// Display.h — how the player wants the window shown: full screen or not and in which of the
// display's modes, waiting for the display's refresh (vertical sync) and the frame-rate cap. The game sets
// what it wants; the window applies it before the next frame and keeps `swapInterval` at what the driver
// took. Headless runs have no window, so the interval reads as the one asked for.
#pragma once
#include "platform/WorldSystem.h"

#include <vector>

class World;

class Display final : public WorldSystem {
public:
    explicit Display(World&) {}

    // A full-screen mode, in pixels; 0 x 0 is the desktop's own.
    struct Mode {
        int width = 0, height = 0;
        bool operator==(const Mode&) const = default;
    };
    // The display's modes, largest first, each size once (the window lists them; none headless).
    std::vector<Mode> modes;

    // Asked for
    bool fullscreen = false;
    Mode mode; // the full-screen mode; one not in `modes` is taken as the desktop's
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
