// ServiceTestWorld.h — a world with a fixed 0.1 s frame and helpers to step it until something
// happens, for the service tests.
#pragma once
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/services/ServicePanels.h"

#include <functional>
#include <string>
#include <vector>

namespace servicetest {

constexpr float kFrame = 0.1f;

// Records the application pause callbacks a component receives.
class PauseProbe : public Component {
public:
    std::vector<bool> pauses;
    FIELDS(PauseProbe)

protected:
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
};

struct ServiceWorld {
    World world{World::Config{kFrame, 1}};
    ServicePanels& panels = world.system<ServicePanels>();

    // Steps until `done` holds; returns the frames stepped, or -1 after `maxFrames`.
    int stepUntil(const std::function<bool()>& done, int maxFrames = 1000) {
        for (int frames = 0; frames <= maxFrames; ++frames) {
            if (done()) return frames;
            world.step();
        }
        return -1;
    }
    const ServicePanel* fullScreen() const { return panels.top(PanelKind::FullScreenAd); }
};

} // namespace servicetest
