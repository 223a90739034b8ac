#include "story/CutSceneCamera.h"

#include "core/PlayerSettings.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <algorithm>

void CutSceneCamera::onEnable() {
    elapsed = 0.0f;
    stillShots = PlayerSettings::get(world(), PlayerSettings::Id::ReducedMotion) == 1.0f;
    place();
    if (GameObject* line = caption.get()) line->setActive(true);
}

void CutSceneCamera::onDisable() {
    if (GameObject* line = caption.get()) line->setActive(false);
}

void CutSceneCamera::update() {
    elapsed += world().time().deltaTime;
    place();
}

void CutSceneCamera::place() {
    const float t = seconds > 0.0f ? std::clamp(elapsed / seconds, 0.0f, 1.0f) : 1.0f;
    const float eased = stillShots ? (t < 0.5f ? 0.0f : 1.0f) : t * t * (3.0f - 2.0f * t);
    transform().setPosition(from + (to - from) * eased);
    transform().lookAt(lookAt);
}
