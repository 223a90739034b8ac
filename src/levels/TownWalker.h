// TownWalker.h — a person of the town walking a round of points on the pavements at their own
// pace, turning smoothly at each corner and back to the first point after the last. The figure on
// the same object measures the pace and steps in time with it.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

#include <cstdint>
#include <vector>

class TownWalker : public Component {
public:
    // Settings (from the level)
    std::vector<Vec3> round;             // the points walked, on the ground, in order
    float speed = 1.3f;                  // m/s along the round
    float turnDegreesPerSecond = 220.0f; // how fast the body turns towards the next point
    float arriveRadius = 0.3f;           // a point this close is reached, m

    // State
    int32_t nextPoint = 0; // index into `round`

    FIELDS(TownWalker, round, speed, turnDegreesPerSecond, arriveRadius, nextPoint)

protected:
    void update() override;
};
