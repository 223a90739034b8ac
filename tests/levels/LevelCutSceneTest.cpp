// The cut-scene after each task films from the open: every point of its camera's path keeps clear
// of the town's solid things (walls of the houses and the store, fences, bins, the truck). On the
// trash levels the walk there ends on a shot of the litter, which lies about from the start; a
// truck task ends on a shot of the truck at its stop.
#include "GameTestWorld.h"
#include "SceneOpening.h"

#include "levels/LevelBook.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(LevelCutScenes, noCameraPathRunsThroughAWallOrAnythingSolid) {
    GameTestWorld t;
    openGameScene(t.world, "GamePlay");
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
                    if (insideBox(*box, eye, 0.3f)) {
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

// Degrees between where the camera looks and the direction of `target` from `eye`.
float offAxis(Vec3 eye, Vec3 looksAt, Vec3 target) {
    const float c = glm::dot(glm::normalize(looksAt - eye), glm::normalize(target - eye));
    return std::acos(glm::clamp(c, -1.0f, 1.0f)) * math::kRadToDeg;
}

TEST(LevelCutScenes, theWalkToATrashFieldEndsOnAShotOfTheLitterAlreadyLyingThere) {
    int fields = 0;
    for (const LevelDescription& d : levelbook::levels())
        for (size_t i = 0; i + 1 < d.tasks.size(); ++i) {
            const LevelTaskDescription& walk = d.tasks[i];
            const LevelTaskDescription& field = d.tasks[i + 1];
            if (walk.kind != TaskKind::Reach || field.kind != TaskKind::CollectTrash) continue;
            SCOPED_TRACE(d.title);
            ++fields;
            for (Vec3 eye : {walk.cameraFrom, walk.cameraTo})
                EXPECT_LT(offAxis(eye, walk.cameraLooksAt, field.goal), 15.0f) << "the litter is in the shot";

            GameTestWorld t;
            t.world.system<Prefs>().setInt("CurrentLevel", d.number);
            openGameScene(t.world, "GamePlay");
            const std::string level = "Level" + std::to_string(d.number);
            const std::string task = level + "/Task" + std::to_string(i + 1);
            ASSERT_NE(t.world.find(task), nullptr);
            EXPECT_FALSE(t.world.find(task)->activeInHierarchy()) << "its task has not begun";
            GameObject* litter = t.world.find(task + "Trash");
            ASSERT_NE(litter, nullptr);
            EXPECT_TRUE(litter->activeInHierarchy());
            EXPECT_EQ(litter->transform().childCount(), size_t(field.trashPieces));
        }
    EXPECT_EQ(fields, 3) << "levels 4, 7 and 9";
}

TEST(LevelCutScenes, aTruckTasksCutSceneKeepsItsStopInTheMiddleOfThePicture) {
    for (const LevelDescription& d : levelbook::levels())
        for (size_t i = 0; i < d.tasks.size(); ++i) {
            const LevelTaskDescription& t = d.tasks[i];
            if (t.kind == TaskKind::Reach || t.kind == TaskKind::CollectTrash || t.kind == TaskKind::DropBags)
                continue;
            const Vec3 truck = t.goal + Vec3(0.0f, 1.0f, 0.0f);
            for (Vec3 eye : {t.cameraFrom, t.cameraTo})
                EXPECT_LT(offAxis(eye, t.cameraLooksAt, truck), 15.0f)
                    << d.title << ", after \"" << t.text << "\"";
        }
}

TEST(LevelStarts, everyLevelStartsThePlayerInTheOpenWithRoomToTurn) {
    GameTestWorld t;
    openGameScene(t.world, "GamePlay");
    // The town's solid things; not the truck, which is moved to each level's start in turn.
    const Transform* truck = t.world.find("Truck") ? &t.world.find("Truck")->transform() : nullptr;
    std::vector<BoxCollider*> solids;
    for (BoxCollider* box : t.world.findAll<BoxCollider>())
        if (!box->isTrigger && box->gameObject().activeInHierarchy() &&
            !(truck && (&box->transform() == truck || box->transform().isChildOf(*truck))))
            solids.push_back(box);
    for (const LevelDescription& d : levelbook::levels())
        for (float height : {0.5f, 1.0f, 1.6f}) // knees, middle and eyes
            for (const BoxCollider* box : solids)
                EXPECT_FALSE(insideBox(*box, d.start + Vec3(0.0f, height, 0.0f), 0.4f))
                    << d.title << ": " << box->gameObject().name() << " at " << height << " m";
}

// Whether the point (x, z) lies on a rectangle of `size` (x across, z along) centred on `at` and
// turned `yaw` degrees.
bool onRectangle(Vec2 point, Vec3 at, float yaw, Vec2 size) {
    const float r = yaw * math::kDegToRad;
    const Vec2 d{point.x - at.x, point.y - at.z};
    const float along = d.x * std::sin(r) + d.y * std::cos(r);
    const float across = d.x * std::cos(r) - d.y * std::sin(r);
    return std::abs(across) <= size.x * 0.5f && std::abs(along) <= size.y * 0.5f;
}

TEST(LevelStarts, theParkedTruckStandsInNoneOfItsLevelsStops) {
    const Vec2 truck{2.3f, 6.0f}; // the chassis, across and along
    for (const LevelDescription& d : levelbook::levels())
        for (const LevelTaskDescription& t : d.tasks) {
            if (t.kind != TaskKind::LoadTruck && t.kind != TaskKind::UnloadTruck &&
                t.kind != TaskKind::RefillTruck)
                continue;
            const float r = d.truckYaw * math::kDegToRad;
            const Vec2 ahead{std::sin(r), std::cos(r)}, right{ahead.y, -ahead.x};
            bool inside = false;
            for (float a = -0.5f; a <= 0.5f; a += 0.1f)
                for (float c = -0.5f; c <= 0.5f; c += 0.25f) {
                    const Vec2 p =
                        Vec2(d.truckStart.x, d.truckStart.z) + ahead * (a * truck.y) + right * (c * truck.x);
                    inside = inside || onRectangle(p, t.goal, t.goalYaw, {5.0f, t.goalRadius * 2.0f});
                }
            EXPECT_FALSE(inside) << d.title << ": already at \"" << t.text << "\"";
        }
}

} // namespace
