// StoreDrive.h — the store scene played over days and driven as a player would: the clock run out
// and the next day started, and the car driven with the on-screen pedals and steering.
#pragma once
#include "daycycle/TimeManager.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/VirtualControls.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <vector>

// The clock runs out and the day-end button is pressed; returns once the next day has begun.
inline void startNextStoreDay(World& world) {
    TimeManager& clock = *world.findFirst<TimeManager>();
    clock.currentTime = float(clock.totalInGameMinutes);
    world.step(2);
    clock.EndDay();
    world.runFor(2.5f);
}

// Drives towards each waypoint in turn with the on-screen pedals and steering until `arrived`
// holds; false when it does not within `seconds`.
template <class F>
bool driveThrough(World& world, Transform& car, const std::vector<Vec3>& waypoints, F arrived,
                  float seconds) {
    VirtualControls& controls = world.system<VirtualControls>();
    auto hold = [&](const char* button, bool held) {
        if (held)
            controls.press(button);
        else
            controls.release(button);
    };
    size_t next = 0;
    for (int frame = 0; frame < int(seconds * 60.0f); ++frame) {
        if (arrived()) break;
        Vec3 to = waypoints[next] - car.position();
        to.y = 0.0f;
        if (glm::length(to) < 3.0f && next + 1 < waypoints.size()) ++next;
        const float wanted = std::atan2(to.x, to.z) * math::kRadToDeg;
        float error = std::fmod(wanted - car.eulerAngles().y + 540.0f, 360.0f) - 180.0f;
        hold("SteerRight", error > 4.0f);
        hold("SteerLeft", error < -4.0f);
        const float speed = glm::length(car.gameObject().getComponent<Rigidbody>()->velocity);
        hold("Accelerate", speed < 5.0f);
        world.step();
    }
    for (const char* b : {"SteerRight", "SteerLeft", "Accelerate"})
        hold(b, false);
    world.step();
    return arrived();
}
