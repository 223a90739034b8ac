// The store's cut-scenes (after buying and after the cleaning) film from the open: no point of
// their camera paths lies in a wall, the shelves, the counter or anything else solid, whichever
// stage the scene is in.
#include "GameTestWorld.h"
#include "SceneOpening.h"

#include "core/SavedKeys.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"
#include "scenes/store/StorePaths.h"
#include "story/CutScenePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StoreCutScenes, noCameraPathRunsThroughAWallTheFurnitureOrAnythingSolid) {
    GameTestWorld t;
    openGameScene(t.world, "Store");
    // Built switched off are the working store's furniture and the dirty stage: all of it counts.
    // Not the doors: the reveal flies in through them, and the player came in by them to clean.
    const Transform& doors = t.world.find(storepath::kEntrance)->transform();
    std::vector<BoxCollider*> solids;
    for (BoxCollider* box : t.world.findAll<BoxCollider>(true))
        if (!box->isTrigger && &box->transform() != &doors && !box->transform().isChildOf(doors))
            solids.push_back(box);
    const std::vector<CutScenePath*> paths = t.world.findAll<CutScenePath>(true);
    ASSERT_EQ(paths.size(), 2u) << "the purchase and the reveal";
    for (const CutScenePath* path : paths) {
        std::string hit;
        for (float s = 0.0f; s <= path->length() && hit.empty(); s += 0.05f) {
            const Vec3 eye = path->shotAt(s).position;
            for (const BoxCollider* box : solids)
                if (insideBox(*box, eye, 0.25f)) {
                    const Transform* up = box->transform().parent();
                    hit = box->gameObject().name() + (up ? " of " + up->gameObject().name() : "") + " at " +
                          std::to_string(s) + " s";
                    break;
                }
        }
        EXPECT_EQ(hit, "") << path->gameObject().name();
    }
}

} // namespace

namespace {

// With reduced motion a cut-scene's camera never travels: it holds each leg's first shot and cuts
// to its last halfway through.
TEST(CutScenePath, withReducedMotionTheCameraCutsFromShotToShotInsteadOfFlying) {
    GameTestWorld t;
    t.world.system<Prefs>().setFloat(SavedKeys::ReducedMotion, 1.0f);
    GameObject& camera = t.hidden("CutSceneCamera");
    CutScenePath& path = camera.addComponent<CutScenePath>();
    path.points = {{0, 1, 0}, {10, 1, 0}};
    path.lookAts = {{0, 1, 5}, {10, 1, 5}};
    path.seconds = {2.0f};
    camera.setActive(true);
    ASSERT_TRUE(path.stillShots);
    for (float s : {0.0f, 0.5f, 0.9f})
        EXPECT_EQ(path.shotAt(s).position, Vec3(0, 1, 0)) << s;
    for (float s : {1.1f, 1.9f, 2.0f})
        EXPECT_EQ(path.shotAt(s).position, Vec3(10, 1, 0)) << s;
    t.world.step(30); // half a second: still where it started
    EXPECT_EQ(camera.transform().position(), Vec3(0, 1, 0));
}

} // namespace
