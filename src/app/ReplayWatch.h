// ReplayWatch.h — --replay FILE --watch: a recording played back in a window at the speed it was
// recorded, with a progress bar along the foot of the window. Space pauses and resumes, F held
// runs eight times as fast; what the devices send goes to these keys only, never to the game.
#pragma once
#include "platform/WorldSystem.h"

#include <string>

class SceneManager;
class Window;
class World;

// The progress bar: drawn over the game's own UI, under nothing.
class ReplayBar final : public WorldSystem {
public:
    explicit ReplayBar(World& world) : world_(world) {}
    float progress = 0.0f; // 0..1 of the recording's frames run
    bool paused = false;
    bool fast = false;

    void onRender() override;
    int frameOrder() const override { return 999; } // after the UI painted, before the renderer draws

private:
    World& world_;
};

namespace replayrun {
// Plays the recording begun by begin() in the window; the exit status. With `screenshot`, the last
// frame shown is written there as a PNG.
int watch(World& world, SceneManager& scenes, Window& window, const std::string& screenshot);
} // namespace replayrun
