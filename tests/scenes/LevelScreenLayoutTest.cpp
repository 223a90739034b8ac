// The level screen at a wide and a narrow shape: every level button whole on the screen, none
// over another, the title or the back button.
#include "SceneOpening.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Screen.h"
#include "platform/TempDir.h"
#include "platform/World.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool overlap(Vec4 a, Vec4 b) {
    return std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x) > 1.0f &&
           std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y) > 1.0f;
}

TEST(LevelScreen, everyLevelShowsWholeAndClearOfTheRestAtEveryShape) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        World world{World::Config{1.0f / 60.0f, 1}};
        TempDir dir;
        world.system<Prefs>().open(dir.path());
        world.system<Screen>().width = width;
        world.system<Screen>().height = height;
        openGameScene(world, "LevelSelection");
        std::vector<std::pair<std::string, Vec4>> pieces;
        for (const char* path : {"LevelCanvas/Title", "LevelCanvas/BackButton"})
            pieces.emplace_back(path, world.find(path)->getComponent<RectTransform>()->screenRect());
        for (int level = 1; level <= 10; ++level) {
            const std::string path = "LevelCanvas/Grid/Level" + std::to_string(level);
            const Vec4 r = world.find(path)->getComponent<RectTransform>()->screenRect();
            EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.z <= width && r.y + r.w <= height) << path;
            pieces.emplace_back(path, r);
        }
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(overlap(pieces[i].second, pieces[j].second))
                    << pieces[i].first << " on " << pieces[j].first;
    }
}

} // namespace

namespace {

TEST(LevelHud, theTaskLineKeepsClearOfThePauseButtonAtEveryShape) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        World world{World::Config{1.0f / 60.0f, 1}};
        TempDir dir;
        world.system<Prefs>().open(dir.path());
        world.system<Screen>().width = width;
        world.system<Screen>().height = height;
        openGameScene(world, "GamePlay");
        GameObject* pause = nullptr;
        GameObject* task = nullptr;
        for (GameObject* o : world.allObjects()) {
            if (o->name() == "PauseButton") pause = o;
            if (o->name() == "TaskPanel") task = o;
        }
        ASSERT_TRUE(pause && task);
        EXPECT_FALSE(overlap(pause->getComponent<RectTransform>()->screenRect(),
                             task->getComponent<RectTransform>()->screenRect()));
    }
}

} // namespace
