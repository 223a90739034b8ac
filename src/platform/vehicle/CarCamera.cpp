/*
 * Derives a follow pose from the car's position and flat heading, then jumps to it in snap or
 * eases towards it in lateUpdate.
 */
#include "platform/vehicle/CarCamera.h"

#include "platform/GameObject.h"
#include "platform/World.h"

#include <cmath>

Vec3 CarCamera::desiredPosition() const {
    const Transform& car = *target;
    // Behind along the car's heading on the ground plane, so pitching over bumps does not swing it.
    Vec3 back = -car.forward();
    back.y = 0.0f;
    const float length = glm::length(back);
    // A car pointing straight up or down has no heading on the ground, so a fixed direction
    // replaces the division by zero.
    back = length > 1e-4f ? back / length : Vec3(0, 0, -1);
    return car.position() + back * distance + Vec3(0.0f, height, 0.0f);
}

void CarCamera::snap() {
    if (!target) return;
    transform().setPosition(desiredPosition());
    transform().lookAt(target->position() + Vec3(0.0f, lookHeight, 0.0f));
}

void CarCamera::onEnable() {
    snap();
}

void CarCamera::lateUpdate() {
    if (!target) return;
    const float dt = world().time().deltaTime;
    // Keeps the lag independent of frame rate: sharpness 6 at dt 1/60 gives 1 - e^-0.1, about
    // 0.095 of the gap.
    const float t = followSharpness > 0.0f ? 1.0f - std::exp(-followSharpness * dt) : 1.0f;
    transform().setPosition(math::lerp(transform().position(), desiredPosition(), t));
    transform().lookAt(target->position() + Vec3(0.0f, lookHeight, 0.0f));
}
