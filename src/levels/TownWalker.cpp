#include "levels/TownWalker.h"

#include "platform/Transform.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

void TownWalker::update() {
    if (round.size() < 2 || speed <= 0.0f) return;
    const float dt = world().time().deltaTime;
    if (dt <= 0.0f) return;
    nextPoint = std::clamp<int32_t>(nextPoint, 0, int32_t(round.size()) - 1);
    Vec3 at = transform().position();
    Vec3 to = round[size_t(nextPoint)] - at;
    to.y = 0.0f;
    if (glm::length(to) < arriveRadius) {
        nextPoint = (nextPoint + 1) % int32_t(round.size());
        to = round[size_t(nextPoint)] - at;
        to.y = 0.0f;
    }
    const float distance = glm::length(to);
    if (distance < 1e-4f) return;
    // Turn towards the point, walking on along the way the body faces: a corner is rounded.
    const float wanted = std::atan2(to.x, to.z) * math::kRadToDeg;
    const float facing = transform().eulerAngles().y;
    float turn = std::remainder(wanted - facing, 360.0f);
    const float most = turnDegreesPerSecond * dt;
    turn = std::clamp(turn, -most, most);
    const float yaw = facing + turn;
    transform().setEulerAngles({0.0f, yaw, 0.0f});
    const float r = yaw * math::kDegToRad;
    const Vec3 ahead{std::sin(r), 0.0f, std::cos(r)};
    at += ahead * std::min(speed * dt, distance);
    transform().setPosition(at);
}
