#include "GameTestWorld.h"

#include "core/GamePlayReferences.h"
#include "core/GamePrefs.h"
#include "core/SavedKeys.h"
#include "platform/minimap/Minimap.h"

#include <gtest/gtest.h>

namespace {

TEST(GamePrefs, aFreshInstallReadsTheDefaults) {
    GameTestWorld t;
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 1300.0f);
    EXPECT_FLOAT_EQ(_GamePrefs::GetSound(), 2.0f);
    EXPECT_FLOAT_EQ(_GamePrefs::GetMusic(), 2.0f);
    EXPECT_EQ(_GamePrefs::GetVibration(), 0);
    EXPECT_EQ(_GamePrefs::GetOpenLevelNumber(), 1);
    EXPECT_EQ(_GamePrefs::GetCurrentLevelNumber(), 1);
    EXPECT_EQ(_GamePrefs::GetMode(), 1);
    EXPECT_EQ(_GamePrefs::GetTutorial(0), 0);
    EXPECT_TRUE(t.world.system<Prefs>().keys().empty()); // reading writes nothing
}

TEST(GamePrefs, setTutorialWritesOneUnderTutorialAndTheStepNumber) {
    GameTestWorld t;
    _GamePrefs::SetTutorial(3);
    EXPECT_TRUE(t.world.system<Prefs>().hasKey("Tutorial3"));
    EXPECT_EQ(t.world.system<Prefs>().getInt("Tutorial3"), 1);
    EXPECT_EQ(_GamePrefs::GetTutorial(3), 1);
    EXPECT_EQ(_GamePrefs::GetTutorial(4), 0);
}

TEST(SavedKeys, everyKeyTheAccessorsWriteIsInTheIndex) {
    GameTestWorld t;
    _GamePrefs::SetOpenLevelNumber(2);
    _GamePrefs::SetCurrentLevelNumber(2);
    _GamePrefs::SetMode(2);
    _GamePrefs::SetPolicy(1);
    _GamePrefs::SetRateUs(1);
    _GamePrefs::SetVibration(2);
    _GamePrefs::SetSound(1);
    _GamePrefs::SetMusic(1);
    _GamePrefs::SetQuality(2);
    _GamePrefs::setPlayer(1);
    _GamePrefs::setPlayer1();
    _GamePrefs::setPlayer2();
    _GamePrefs::setPlayer3();
    _GamePrefs::setPlayer4();
    _GamePrefs::SetCoins(5);
    _GamePrefs::SetSenstivity(0.5f);
    _GamePrefs::SetTutorial(6);
    t.player().FirstTime();
    const std::vector<std::string> keys = t.world.system<Prefs>().keys();
    EXPECT_EQ(keys.size(), 18u);
    for (const std::string& key : keys)
        EXPECT_TRUE(SavedKeys::isKnown(key)) << key;
    EXPECT_FALSE(SavedKeys::isKnown("Tutorial"));
    EXPECT_FALSE(SavedKeys::isKnown("TutorialX"));
    EXPECT_TRUE(SavedKeys::isKnown("StoreShelf1", {"StoreShelf1"}));
}

struct Placement : GameTestWorld {
    GamePlayReferences* refs = nullptr;
    GameObject* players[3]{};
    GameObject* cameras[3]{};
    GameObject* levels[2]{};
    Transform* starts[3]{};

    // Builds the registry inactive so the test can set the saved level first.
    void build(int selectedLevel, bool withSchemes = true) {
        GameObject& root = object("GamePlay");
        // The schemes, start points and levels are added while the object is inactive, because the
        // component uses them as soon as it is activated at the end.
        root.setActive(false);
        refs = &root.addComponent<GamePlayReferences>();
        refs->selectedLevel = selectedLevel;
        for (int i = 0; i < 3; ++i) {
            players[i] = &object("Player" + std::to_string(i));
            players[i]->setActive(false);
            cameras[i] = &object("Camera" + std::to_string(i));
            cameras[i]->setActive(false);
            if (withSchemes)
                refs->controller.push_back({Ref<GameObject>(*players[i]), Ref<GameObject>(*cameras[i]), {}});
            // The starts lie at x = 0, 10 and 20 with z = 5. The 90 degree turn makes +x their
            // forward direction, which is why "ahead" shows up in x in the tests.
            starts[i] = &object("Start" + std::to_string(i), nullptr, {float(i) * 10.0f, 0, 5}).transform();
            starts[i]->setEulerAngles({0, 90, 0});
            refs->PlayerPos.emplace_back(*starts[i]);
        }
        for (int i = 0; i < 2; ++i) {
            levels[i] = &object("Level" + std::to_string(i + 1));
            levels[i]->setActive(false);
            refs->Levels.emplace_back(*levels[i]);
        }
        root.setActive(true);
    }
};

TEST(GamePlayReferences, levelOnePlacesThePlayerAndItsCameraTwoUnitsAhead) {
    Placement p;
    // A selectedLevel of 0 leaves the choice to the saved level, which is 1 in a new world.
    p.build(0);
    EXPECT_EQ(p.refs->currentLevel, 1);
    EXPECT_EQ(p.refs->Player.get(), p.players[0]);
    EXPECT_TRUE(p.players[0]->activeSelf());
    EXPECT_NEAR(glm::length(p.players[0]->transform().position() - Vec3(0, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(p.cameras[0]->transform().position() - Vec3(2, 0, 5)), 0.0f, 1e-4f);
    EXPECT_TRUE(p.levels[0]->activeSelf());
    EXPECT_EQ(p.world.system<Minimap>().target(), p.players[0]);
}

TEST(GamePlayReferences, laterLevelsUseTheThirdSchemeAndPlaceOnlyItsCamera) {
    Placement p;
    _GamePrefs::SetCurrentLevelNumber(3);
    p.build(0);
    EXPECT_EQ(p.refs->currentLevel, 3);
    EXPECT_EQ(p.refs->playerCamera.get(), p.cameras[2]);
    EXPECT_TRUE(p.cameras[2]->activeSelf());
    EXPECT_FALSE(p.players[2]->activeSelf());
    // The third start is at x = 2 * 10 = 20. The camera stands exactly on it, without the two
    // units that level 1 adds.
    EXPECT_NEAR(glm::length(p.cameras[2]->transform().position() - Vec3(20, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(p.cameras[2]->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(p.levels[0]->activeSelf() || p.levels[1]->activeSelf()); // level 3 has no object here
}

TEST(GamePlayReferences, anEmptySchemeListOnlyDecidesTheLevel) {
    Placement p;
    // The non-zero selectedLevel wins over the saved level 1, but with no scheme to apply even the
    // level object stays inactive.
    p.build(2, false);
    EXPECT_EQ(p.refs->currentLevel, 2);
    EXPECT_FALSE(p.refs->Player);
    EXPECT_FALSE(p.levels[1]->activeSelf());
    EXPECT_EQ(p.world.system<Minimap>().target(), nullptr);
}

} // namespace
