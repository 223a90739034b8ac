// The game played from its first screen through the automation protocol, as a player would: the
// start-up hands over to the main menu, Play leads to the mode screen, then level selection, a
// level with a pause, its completion and the next level; and from the menu again free play opens
// the store. The same path holds with ads that never fill and with consent refused.
#include "DrivenCommands.h"

#include "platform/Fields.h"
#include "scenes/LevelSelectionPaths.h"
#include "scenes/MainMenuPaths.h"
#include "scenes/ModeSelectionPaths.h"
#include "scenes/gameplay/GamePlayPaths.h"
#include "scenes/store/StorePaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class FlowPlay : public DrivenCommands {
public:
    FlowPlay(const std::filesystem::path& dataDir, const std::string& ads, const std::string& consent)
        : DrivenCommands(dataDir, {"--ads", ads, "--consent", consent}) {}

    // Menu buttons act a quarter of a second after the release, when their press effect has played.
    void click(const std::string& path) {
        send({{"cmd", "click"}, {"path", path}});
        run(0.3f);
    }
    void escape() {
        send({{"cmd", "key"}, {"key", "escape"}, {"action", "tap"}});
        send({{"cmd", "step"}, {"frames", 3}});
    }
    float timeScale() { return send({{"cmd", "time"}}).value("timeScale", -1.0f); }
    // Waits out and closes every full-screen ad on screen, as a player taps its close control.
    int closeAds() {
        int closed = 0;
        for (int tries = 0; tries < 20 && exists("AdOverlay"); ++tries) {
            run(1.0f);
            if (tryCommand({{"cmd", "click"}, {"path", "AdOverlay/Window/Close"}}).value("ok", false))
                ++closed;
            send({{"cmd", "step"}, {"frames", 2}});
        }
        EXPECT_FALSE(exists("AdOverlay"));
        return closed;
    }
    // Goes through a loading screen: its wait, an ad it may show, and the switch.
    void throughLoading() {
        run(4.2f);
        closeAds();
        send({{"cmd", "step"}, {"frames", 2}});
    }
};

struct Services {
    const char* ads;
    const char* consent;
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const Services& c, std::ostream* os) {
    *os << c.ads << "_" << c.consent;
}

class GameFlow : public ::testing::TestWithParam<Services> {};

TEST_P(GameFlow, fromStartUpThroughALevelToTheNextAndFromTheMenuToTheStore) {
    const Services services = GetParam();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("storekeeper-flow-" + std::string(services.ads) + "-" +
                                                  services.consent + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    FlowPlay play(dir, services.ads, services.consent);

    // Start-up, then the main menu with the first-run welcome.
    EXPECT_TRUE(play.exists("StartupCanvas"));
    play.run(6.5f);
    play.closeAds(); // the app-open ad, when ads are on
    ASSERT_TRUE(play.exists(mainmenupath::kMenuCanvas));
    EXPECT_TRUE(play.active(mainmenupath::kStartBonusPanel));
    play.click(mainmenupath::kStartBonusOk);

    // Play, the levels mode, level selection with only level 1 open.
    play.click(mainmenupath::kPlayButton);
    play.throughLoading();
    ASSERT_TRUE(play.exists(modepath::kModeCanvas));
    play.click(modepath::kLevelsButton);
    play.throughLoading();
    ASSERT_TRUE(play.exists(levelspath::kLevelCanvas));
    EXPECT_FALSE(play.active("LevelCanvas/Grid/Level1/Lock"));
    EXPECT_TRUE(play.active("LevelCanvas/Grid/Level2/Lock"));
    play.click("LevelCanvas/Grid/Level1");
    play.run(0.4f);
    play.throughLoading();

    // Level 1: the how-to-play panel of the first play over the story panel, then the task.
    play.run(1.1f);
    EXPECT_TRUE(play.active(gameplaypath::kObjectivePanel));
    play.click(gameplaypath::kObjectiveOk);
    ASSERT_TRUE(play.active(gameplaypath::kStoryPanel));
    EXPECT_EQ(play.text("Panels/StoryPanel/Card/Title"), "Level 1: New in town");
    play.click(gameplaypath::kStoryStart);
    play.run(1.0f);
    EXPECT_FALSE(play.active(gameplaypath::kStoryPanel));
    EXPECT_TRUE(play.active("Level1/Task0"));

    // Pause on the back key, then resume.
    play.escape();
    EXPECT_TRUE(play.active(gameplaypath::kPausePanel));
    EXPECT_EQ(play.timeScale(), 0.0f);
    play.closeAds(); // pausing shows an interstitial when one is ready
    play.click(gameplaypath::kPauseResume);
    EXPECT_FALSE(play.active(gameplaypath::kPausePanel));
    EXPECT_EQ(play.timeScale(), 1.0f);

    // Both goals reached: a cut-scene after each, then the result with its reward and level 2
    // opened. (Walking there is the levels' own test.)
    play.send({{"cmd", "call"}, {"path", "Level1/Task0"}, {"component", "ReachGoal"}, {"method", "Reach"}});
    play.run(1.0f);
    EXPECT_TRUE(play.active("Level1/CutScene0"));
    play.run(4.5f);
    ASSERT_TRUE(play.active("Level1/Task1"));
    play.send({{"cmd", "call"}, {"path", "Level1/Task1"}, {"component", "ReachGoal"}, {"method", "Reach"}});
    play.run(5.5f);
    EXPECT_TRUE(play.active(gameplaypath::kLevelCompletePanel));
    EXPECT_EQ(play.pref("Level"), 2);
    EXPECT_EQ(play.pref("Coins"), 2300.0);
    play.run(1.2f);
    play.closeAds(); // the result interstitial

    // The next level.
    play.click(gameplaypath::kNextLevel);
    play.throughLoading();
    ASSERT_TRUE(play.active(gameplaypath::kStoryPanel));
    EXPECT_EQ(play.text("Panels/StoryPanel/Card/Title"), "Level 2: The first round");
    EXPECT_EQ(play.pref("CurrentLevel"), 2);
    EXPECT_TRUE(play.exists("Level2"));
    play.run(1.1f);
    EXPECT_FALSE(play.active(gameplaypath::kObjectivePanel));

    // From the pause panel to the main menu, then free play in the store.
    play.click(gameplaypath::kStoryStart);
    play.run(1.0f);
    play.escape();
    play.closeAds();
    play.click(gameplaypath::kPauseMenu);
    EXPECT_EQ(play.timeScale(), 1.0f);
    play.throughLoading();
    ASSERT_TRUE(play.exists(mainmenupath::kMenuCanvas));
    EXPECT_FALSE(play.active(mainmenupath::kStartBonusPanel)); // the welcome is for the first run only
    play.click(mainmenupath::kPlayButton);
    play.throughLoading();
    play.click(modepath::kFreePlayButton);
    play.throughLoading();
    EXPECT_TRUE(play.exists(storepath::kStoreSign));
    EXPECT_EQ(play.pref("Mode"), 2);
    EXPECT_EQ(play.quit(), 0);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Services, GameFlow,
                         ::testing::Values(Services{"fill", "obtained"}, Services{"nofill", "obtained"},
                                           Services{"fill", "refused"}),
                         [](const ::testing::TestParamInfo<Services>& info) {
                             return std::string(info.param.ads) + "_" + info.param.consent;
                         });

} // namespace
