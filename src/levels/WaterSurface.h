// WaterSurface.h — keeps a lake's surface moving: a rippled texture made once, drifting across the
// water, and a slow swell of its colour; no second drawing pass.
#pragma once
#include "platform/Component.h"

class MeshRenderer;

class WaterSurface : public Component {
public:
    // Settings (from the scene)
    Ref<MeshRenderer> surface; // the water; found on the same object when it first runs
    Vec2 flow{0.035f, 0.02f};  // drift of the ripples, texture repeats a second
    float swellSeconds = 5.0f; // one rise and fall of the light on the water, s

    FIELDS(WaterSurface, surface, flow, swellSeconds)

protected:
    void start() override;
    void update() override;

private:
    float seconds_ = 0.0f;
    Color emission_{0.0f, 0.0f, 0.0f, 1.0f}; // the water's own light, before the swell
};
