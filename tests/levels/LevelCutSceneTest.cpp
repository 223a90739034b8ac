// The cut-scene after each task films from the open: every point of its camera's path keeps clear
// of the town's solid things (walls of the houses and the store, fences, bins, the truck).
#include "GameTestWorld.h"

#include "levels/LevelBook.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whether `p` lies within `margin` of the inside of the collider's box.
bool inside(const BoxCollider& box, Vec3 p, float margin) {
    const Transform& t = box.transform();
    const Vec3 local = t.inverseTransformPoint(p) - box.center;
    const Vec3 half = box.size * 0.5f + margin / glm::max(glm::abs(t.lossyScale()), Vec3(1e-4f));
    return glm::all(glm::lessThan(glm::abs(local), half));
}

TEST(LevelCutScenes, noCameraPathRunsThroughAWallOrAnythingSolid) {
    GameTestWorld t;
    SceneManager& scenes = t.world.system<SceneManager>();
    registerGameScenes(scenes);
    scenes.load("GamePlay");
    scenes.applyPendingLoads();
    t.world.step(2);
    std::vector<BoxCollider*> solids;
    for (BoxCollider* box : t.world.findAll<BoxCollider>())
        if (!box->isTrigger && box->gameObject().activeInHierarchy()) solids.push_back(box);
    ASSERT_GT(solids.size(), 50u) << "the town is built";

    for (const LevelDescription& d : levelbook::levels())
        for (size_t i = 0; i < d.tasks.size(); ++i) {
            const LevelTaskDescription& task = d.tasks[i];
            if (task.cutSceneSeconds <= 0.0f) continue;
            std::string hit; // the first solid thing the path runs through
            for (int k = 0; k <= 20 && hit.empty(); ++k) {
                const Vec3 eye = glm::mix(task.cameraFrom, task.cameraTo, float(k) / 20.0f);
                for (const BoxCollider* box : solids)
                    if (inside(*box, eye, 0.3f)) {
                        const Transform* up = box->transform().parent();
                        hit = box->gameObject().name() + (up ? " of " + up->gameObject().name() : "") +
                              " at (" + std::to_string(eye.x) + ", " + std::to_string(eye.y) + ", " +
                              std::to_string(eye.z) + ")";
                        break;
                    }
            }
            EXPECT_EQ(hit, "") << d.title << ", after \"" << task.text << "\"";
        }
}

} // namespace
