// The store's cut-scenes (after buying and after the cleaning) film from the open: no point of
// their camera paths lies in a wall, the shelves, the counter or anything else solid, whichever
// stage the scene is in.
#include "GameTestWorld.h"
#include "SceneOpening.h"

#include "core/SavedKeys.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"
#include "scenes/store/StorePaths.h"
#include "story/CutScenePath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Everything solid in the store but its doors: the reveal flies in through them.
std::vector<BoxCollider*> solidsButTheDoors(World& world) {
    const Transform& doors = world.find(storepath::kEntrance)->transform();
    std::vector<BoxCollider*> solids;
    for (BoxCollider* box : world.findAll<BoxCollider>(true))
        if (!box->isTrigger && &box->transform() != &doors && !box->transform().isChildOf(doors))
            solids.push_back(box);
    return solids;
}

TEST(StoreCutScenes, noCameraPathRunsThroughAWallTheFurnitureOrAnythingSolid) {
    GameTestWorld t;
    openGameScene(t.world, "Store");
    // Built switched off are the working store's furniture and the dirty stage: all of it counts.
    // Not the doors: the reveal flies in through them, and the player came in by them to clean.
    const std::vector<BoxCollider*> solids = solidsButTheDoors(t.world);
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

// What the reveal films stays in its picture: on a wide or a narrow screen the sign is whole
// while the camera waits outside, and nothing solid stands between the camera and what it looks at.
TEST(StoreCutScenes, theRevealKeepsTheSignWholeAndFilmsPastNoShelfOrWall) {
    GameTestWorld t;
    openGameScene(t.world, "Store");
    const std::vector<BoxCollider*> solids = solidsButTheDoors(t.world);
    const CutScenePath& reveal =
        *t.world.find("Store/DirtyStore/RevealCutScene")->getComponent<CutScenePath>();
    const BoxCollider& sign = *t.world.find(storepath::kStoreSign)->getComponent<BoxCollider>();
    Camera& probe = t.world.createObject("Probe").addComponent<Camera>();

    std::string blocked;
    for (float s = 0.0f; s <= reveal.length() && blocked.empty(); s += 0.1f) {
        const CutScenePath::Shot shot = reveal.shotAt(s);
        for (float k = 0.05f; k < 0.9f && blocked.empty(); k += 0.02f)
            for (const BoxCollider* box : solids)
                if (insideBox(*box, glm::mix(shot.position, shot.lookAt, k), 0.0f)) {
                    blocked = box->gameObject().name() + " at " + std::to_string(s) + " s";
                    break;
                }
    }
    EXPECT_EQ(blocked, "") << "stands between the camera and what it films";

    for (const Vec2 size : {Vec2(1280.0f, 720.0f), Vec2(720.0f, 1280.0f)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        probe.fieldOfView = reveal.verticalFieldOfView(size.x / size.y);
        const float outside = reveal.seconds.at(0);
        for (float s = 0.0f; s <= outside; s += 0.1f) {
            const CutScenePath::Shot shot = reveal.shotAt(s);
            probe.transform().setPosition(shot.position);
            probe.transform().lookAt(shot.lookAt);
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 local =
                    sign.center +
                    sign.size * 0.5f *
                        Vec3(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f);
                const Vec3 at = probe.worldToScreenPoint(sign.transform().transformPoint(local), size);
                ASSERT_TRUE(at.z > 0.0f && at.x >= 0.0f && at.x <= size.x && at.y >= 0.0f && at.y <= size.y)
                    << "the sign leaves the picture at " << s << " s";
            }
        }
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
