#include "vehicle/TipperBody.h"

#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {
// Eased 0..1: a ram starts and stops gently.
float ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

void TipperBody::start() {
    if (Transform* carriage = liftCarriage.get()) carriageRest_ = carriage->localPosition();
    pose(0.0f);
}

void TipperBody::Unload() {
    if (!unloading()) unloadSeconds = 0.0f;
}

void TipperBody::update() {
    if (!unloading()) return;
    unloadSeconds += world().time().deltaTime;
    const float t = unloadSeconds;
    float share = 1.0f;
    if (t < raiseSeconds)
        share = ease(t / std::max(raiseSeconds, 1e-3f));
    else if (t > raiseSeconds + holdSeconds)
        share = 1.0f - ease((t - raiseSeconds - holdSeconds) / std::max(lowerSeconds, 1e-3f));
    if (t >= unloadLength()) {
        share = 0.0f;
        unloadSeconds = -1.0f;
    }
    pose(share);
}

// `share` of the full tip: the body on its hinge, the ram from its foot to the bed, the carriage.
void TipperBody::pose(float share) {
    tipAngle = tipDegrees * share;
    Transform* hinge = body.get();
    if (!hinge) return;
    // The bed runs forward (+Z) from the hinge at its back: its front rises as it turns nose up.
    hinge->setLocalEulerAngles({-tipAngle, 0.0f, 0.0f});
    if (Transform* cylinder = ram.get()) {
        const Vec3 top = hinge->localPosition() + hinge->localRotation() * ramTop;
        const Vec3 along = top - ramBase;
        const float length = std::max(glm::length(along), 0.02f);
        cylinder->setLocalPosition((ramBase + top) * 0.5f);
        cylinder->setLocalRotation(glm::rotation(Vec3(0.0f, 1.0f, 0.0f), along / length));
        cylinder->setLocalScale({ramThickness, length * 0.5f, ramThickness});
    }
    if (Transform* carriage = liftCarriage.get())
        carriage->setLocalPosition(carriageRest_ + Vec3(0.0f, liftMetres * share, 0.0f));
}
