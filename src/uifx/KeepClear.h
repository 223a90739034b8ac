// KeepClear.h — keeps a top-anchored HUD element at its resting height, or just under whichever
// of `obstacles` it would otherwise cover (the instruction line takes a row of its own on narrow
// screens, the delivery panel comes and goes).
#pragma once
#include "platform/Component.h"

#include <vector>

class RectTransform;

class KeepClear : public Component {
public:
    std::vector<Ref<RectTransform>> obstacles;
    float restTop = 0.0f; // canvas units from the top when nothing is in the way
    float gap = 8.0f;     // canvas units

    FIELDS(KeepClear, obstacles, restTop, gap)

protected:
    void lateUpdate() override;
};
