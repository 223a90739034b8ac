// SceneOpening.h — a game scene opened in a test world as the game opens it, and the box test the
// framing checks share (is a camera or a start point inside something solid).
#pragma once
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"

// Registers the game's scenes, loads `scene` and runs its first two frames.
inline void openGameScene(World& world, const char* scene) {
    SceneManager& scenes = world.system<SceneManager>();
    registerGameScenes(scenes);
    scenes.load(scene);
    scenes.applyPendingLoads();
    world.step(2);
}

// Whether `p` lies within `margin` metres of the inside of the collider's box.
inline bool insideBox(const BoxCollider& box, Vec3 p, float margin) {
    const Transform& t = box.transform();
    const Vec3 local = t.inverseTransformPoint(p) - box.center;
    const Vec3 half = box.size * 0.5f + margin / glm::max(glm::abs(t.lossyScale()), Vec3(1e-4f));
    return glm::all(glm::lessThan(glm::abs(local), half));
}
