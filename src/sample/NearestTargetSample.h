// NearestTargetSample.h — seekers and targets wandering over a square of ground; every frame each
// seeker finds its nearest target (through the grid, or the all-pairs scan to compare) and a debug
// line is drawn from the one to the other.
#pragma once
#include "platform/Component.h"
#include "sample/NearestTargetSearch.h"

#include <vector>

class NearestTargetSample : public Component {
public:
    // Settings (from the scene)
    int seekerCount = 150;    // spawned when it first runs
    int targetCount = 300;    // spawned when it first runs
    float halfExtent = 30.0f; // the ground square is twice this across, world units
    float speed = 2.5f;       // wandering speed, world units per second
    bool useGrid = true;      // false: the all-pairs scan (same answers, for comparison)
    Color seekerColor = Color::fromHex(0xe0533d);
    Color targetColor = Color::fromHex(0x3dbf6e);
    Color lineColor = Color::fromHex(0xffe066);

    // The answers of the last frame: the nearest target of each seeker (-1: none)
    const std::vector<int>& nearest() const { return nearest_; }
    const std::vector<Vec3>& seekerPositions() const { return seekers_; }
    const std::vector<Vec3>& targetPositions() const { return targets_; }

    FIELDS(NearestTargetSample, seekerCount, targetCount, halfExtent, speed, useGrid, seekerColor,
           targetColor, lineColor)

protected:
    void start() override;
    void update() override;

private:
    void spawn(int count, Color color, const char* name, std::vector<Vec3>& positions,
               std::vector<Vec3>& velocities, std::vector<Ref<Transform>>& objects);
    void wander(std::vector<Vec3>& positions, std::vector<Vec3>& velocities, float dt) const;

    std::vector<Vec3> seekers_, targets_;
    std::vector<Vec3> seekerVelocities_, targetVelocities_;
    std::vector<Ref<Transform>> seekerObjects_, targetObjects_;
    std::vector<int> nearest_;
    NearestTargetGrid grid_;
};
