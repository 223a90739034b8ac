// A level from its story panel to its result, pausing, and the result panels' buttons, on a small
// gameplay fixture: the registry with its panels, the result manager, the in-game buttons and a
// level of one or two tasks.
#include "GameTestWorld.h"

#include "core/GamePlayReferences.h"
#include "core/GamePrefs.h"
#include "flow/GamePlayBtns.h"
#include "flow/GamePlayManager.h"
#include "flow/Timer.h"
#include "flow/UIButtons.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "story/Level.h"

#include <gtest/gtest.h>

namespace {

// Carries a level through its story, tasks, cut-scenes and result by calling the flow components
// directly and letting simulated time pass between the checks. The fixture saves the level numbers
// first, then builds the panels, fills in the registry and the flow components, and activates the
// level last; one step then brings every test to the story panel. A test calls a method, advances
// with run() or step(), and reads panel states, the time scale and the audio pause. The running,
// complete and paused flags are static, so they belong to no single component.
struct Play : GameTestWorld {
    GamePlayReferences* refs = nullptr;
    GamePlayManager* manager = nullptr;
    GamePlayBtns* btns = nullptr;
    UIButtons* buttons = nullptr;
    Level* level = nullptr;
    Canvas* controls = nullptr;
    GameObject *complete, *last, *failed, *pause, *story, *menuScreen, *restartScreen, *nextScreen, *watchAd,
        *noInternet, *objective;
    Label* taskText = nullptr;
    Label* rewardText = nullptr;
    Button* doubleReward = nullptr;

    // Gives an object that starts inactive. Panels use it so that a later active state proves the
    // flow showed them; the registry and the level use it so that their fields are filled before
    // they are activated.
    GameObject& hidden(const std::string& name) {
        GameObject& o = object(name);
        o.setActive(false);
        return o;
    }

    // `cutScenes` gives the length of each task's cut-scene; the level number is the saved one.
    explicit Play(std::vector<float> cutScenes = {2.0f}, int currentLevel = 1, int openLevel = 1) {
        // Saved before any component exists, so whatever reads the numbers at start-up finds the
        // values of this case, such as current 5 with open 8.
        _GamePrefs::SetCurrentLevelNumber(currentLevel);
        _GamePrefs::SetOpenLevelNumber(openLevel);
        complete = &hidden("LevelComplete");
        last = &hidden("LastLevelComplete");
        failed = &hidden("LevelFailed");
        pause = &hidden("Pause");
        story = &hidden("Story");
        menuScreen = &hidden("MenuLoadScreen");
        restartScreen = &hidden("RestartLoadScreen");
        nextScreen = &hidden("NextLoadScreen");
        watchAd = &hidden("WatchAd");
        noInternet = &hidden("NoInternet");
        objective = &hidden("Objective");
        taskText = &object("TaskText").addComponent<Label>();
        rewardText = &object("RewardText").addComponent<Label>();
        // The amount the double reward starts from; the reward test expects it to read 2000
        // afterwards.
        rewardText->text = "1000";
        doubleReward = &object("DoubleReward").addComponent<Button>();
        controls = &object("Controls").addComponent<Canvas>();
        GameObject& fade = hidden("Fade");
        Image& fadeImage = fade.addComponent<Image>();

        // The registry stays inactive while its references are filled and is activated before the
        // flow components are added, so they meet a complete registry.
        GameObject& refsObject = hidden("References");
        refs = &refsObject.addComponent<GamePlayReferences>();
        refs->levelComplete = *complete;
        refs->lastLevelComplete = *last;
        refs->levelFailed = *failed;
        refs->pausePanel = *pause;
        refs->storyPanel = *story;
        refs->watchAd = *watchAd;
        refs->noInternet = *noInternet;
        refs->taskText = *taskText;
        refs->fadeImage = fadeImage;
        refs->currentController = *controls;
        refsObject.setActive(true);

        // This object is active while its components are added, so their fields are empty for a
        // moment. No step may come between here and the last assignment, or an update would run
        // with unset panels.
        GameObject& flow = object("Flow");
        manager = &flow.addComponent<GamePlayManager>();
        btns = &flow.addComponent<GamePlayBtns>();
        btns->pausePanel = *pause;
        btns->objectivePanel = *objective;
        btns->menuLoadScreen = *menuScreen;
        btns->restartLoadScreen = *restartScreen;
        buttons = &flow.addComponent<UIButtons>();
        buttons->rewardText = *rewardText;
        buttons->doubleRewardButton.emplace_back(*doubleReward);
        buttons->watchAd = *watchAd;
        buttons->noInternet = *noInternet;
        buttons->pausePanel = *pause;
        buttons->restartLoadingScreen = *restartScreen;
        buttons->mainMenuLoadingScreen = *menuScreen;
        buttons->nextLevelLoadingScreen = *nextScreen;

        GameObject& levelObject = hidden("Level");
        level = &levelObject.addComponent<Level>();
        // Entry 0 is the text the story panel opens with. A level of one task simply has more
        // texts than it needs.
        level->taskTexts = {"The story", "First task", "Second task"};
        // Tasks, cut-scenes and cut-scene lengths are parallel lists: index i is the same task in
        // all three. The tasks are not switched off here, yet the opening test expects task 0 to
        // be inactive, so that is left to the level.
        for (size_t i = 0; i < cutScenes.size(); ++i) {
            level->tasks.emplace_back(object("Task" + std::to_string(i), &levelObject.transform()));
            GameObject& cut = object("Cut" + std::to_string(i), &levelObject.transform());
            cut.setActive(false);
            level->cutScenes.emplace_back(cut);
            level->cutSceneTime.push_back(cutScenes[i]);
        }
        // Activated only once the lists are complete; the step that follows gives the level its
        // first frame.
        levelObject.setActive(true);
        step();
    }
    // The index must be below the number of lengths passed to the constructor; the same holds for
    // cut().
    GameObject& task(int i) { return *level->tasks[size_t(i)]; }
    GameObject& cut(int i) { return *level->cutScenes[size_t(i)]; }
    float timeScale() { return world.time().timeScale; }
    bool audioPaused() { return world.system<Audio>().listenerPaused(); }
};

// Runs no time of its own, so it sees the state after the constructor's single step. The complete
// flag is static and another test leaves it true, so finding it false also shows that a new level
// clears it.
TEST(Level, opensOnTheStoryPanelWithTheFirstTextAndNoControl) {
    Play p({2.0f, 2.0f});
    EXPECT_TRUE(p.story->activeSelf());
    EXPECT_EQ(p.taskText->text, "The story");
    EXPECT_FALSE(p.controls->enabled());
    EXPECT_FALSE(p.task(0).activeSelf());
    EXPECT_FALSE(LevelShared::levelComplete);
}

// With fades of about half a second, the result is due 0.5 + 2.0 + 0.5 = 3.0 seconds after the
// task is completed. The checks fall at 0.55, 2.55 and 3.1 seconds: in the cut-scene, in the
// second fade and just past the end.
TEST(Level, aLevelWithOneTaskGoesFromItsCutSceneStraightToTheResult) {
    Play p({2.0f});
    p.level->ActivePlayer();
    p.run(0.55f);
    EXPECT_FALSE(p.story->activeSelf());
    EXPECT_TRUE(p.task(0).activeSelf());
    EXPECT_TRUE(p.controls->enabled());
    EXPECT_TRUE(TimerShared::timerIsRunning);

    // No time passes before the next two checks, so control and timer must stop inside the call
    // and not after the fade.
    p.level->taskComplete();
    EXPECT_FALSE(p.controls->enabled());
    EXPECT_FALSE(TimerShared::timerIsRunning);
    p.run(0.55f);
    EXPECT_TRUE(p.cut(0).activeSelf());
    p.run(2.0f);
    EXPECT_FALSE(p.complete->activeSelf()); // still in the second fade
    p.run(0.55f);
    EXPECT_FALSE(p.cut(0).activeSelf());
    EXPECT_TRUE(p.complete->activeSelf());
    EXPECT_TRUE(LevelShared::levelComplete);
    EXPECT_EQ(p.timeScale(), 0.0f);
}

// The second task has control after 0.5 + 1.0 + 0.5 + 0.5 = 2.5 seconds, which the run of 2.6 just
// covers. The task count is used as a zero-based index here: 1 means the second task is being
// played.
TEST(Level, tasksFollowEachOtherAndLaterTasksLeaveTheStoryTextAlone) {
    Play p({1.0f, 1.0f});
    p.level->ActivePlayer();
    p.run(0.6f);
    p.level->taskComplete();
    p.run(2.6f); // fade, cut-scene, fade, then the next task half a second into its fade
    EXPECT_EQ(p.level->taskCount, 1);
    EXPECT_FALSE(p.task(0).activeSelf());
    EXPECT_TRUE(p.task(1).activeSelf());
    EXPECT_TRUE(p.controls->enabled());
    EXPECT_FALSE(p.complete->activeSelf());
    EXPECT_EQ(p.taskText->text, "The story");
}

// The completion comes one second into the two-second grace period. The five seconds after it
// outlast the four the failure needs to show its panel, so a panel that is still hidden means the
// failure was cancelled, not merely late.
TEST(LevelFailed, aCompletionWithinTheGracePeriodCancelsTheFailure) {
    Play p;
    p.manager->LevelFailed();
    p.run(1.0f);
    p.manager->LevelComplete();
    p.run(5.0f); // real time: the failure routine runs on while time stands still
    EXPECT_TRUE(p.complete->activeSelf());
    EXPECT_FALSE(p.failed->activeSelf());
}

// The checks fall at 1.9, 2.1 and 4.1 seconds. The second wait passes while the time scale is 0,
// so it has to be measured in unscaled time; a scaled wait would never end.
TEST(LevelFailed, freezesThePlayAfterTwoSecondsAndShowsThePanelTwoSecondsLater) {
    Play p;
    p.manager->LevelFailed();
    p.run(1.9f);
    EXPECT_EQ(p.timeScale(), 1.0f);
    p.run(0.2f);
    EXPECT_EQ(p.timeScale(), 0.0f);
    EXPECT_FALSE(p.controls->enabled());
    EXPECT_FALSE(p.failed->activeSelf());
    p.run(2.0f);
    EXPECT_TRUE(p.failed->activeSelf());
    EXPECT_TRUE(p.audioPaused());
}

struct Completion {
    int current, open;
    // The saved open level expected after the completion.
    int openAfter;
    // True when the last-level panel is expected in place of the ordinary one; it also adds the
    // suffix to the case name.
    bool lastPanel;
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const Completion& c, std::ostream* os) {
    *os << "level" << c.current << "Of" << c.open << (c.lastPanel ? "Last" : "");
}

// Does not derive from Play, because Play needs the numbers of the case in its constructor; the
// test body builds it from the parameter.
class LevelCompletion : public ::testing::TestWithParam<Completion> {};

// Exactly one of the two panels may be shown. The coin total is the same 2300 in every case, so
// replaying an already open level pays as much as opening a new one.
TEST_P(LevelCompletion, opensOnlyTheLevelAfterTheHighestOpenOneAndAlwaysRewards) {
    const Completion c = GetParam();
    Play p({1.0f}, c.current, c.open);
    p.manager->LevelComplete();
    EXPECT_EQ(_GamePrefs::GetOpenLevelNumber(), c.openAfter);
    EXPECT_EQ(p.last->activeSelf(), c.lastPanel);
    EXPECT_EQ(p.complete->activeSelf(), !c.lastPanel);
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 2300.0f);
}

// The open number rises only when the current level equals it and is not the last: 9 of 9 gives
// 10, while 5 of 8 and 3 of 2 change nothing. Level 10 of 10 stays at 10 and brings the last-level
// panel.
INSTANTIATE_TEST_SUITE_P(OpenLevels, LevelCompletion,
                         ::testing::Values(Completion{1, 1, 2, false}, Completion{9, 9, 10, false},
                                           Completion{5, 8, 8, false}, Completion{3, 2, 2, false},
                                           Completion{10, 10, 10, true}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so the parts are joined without
                             // separators, as in level5Of8.
                             const Completion& c = info.param;
                             return "level" + std::to_string(c.current) + "Of" + std::to_string(c.open) +
                                    (c.lastPanel ? "Last" : "");
                         });

// Completion leaves 2300 coins and one extra reward of 1000 makes 3300; a second one would make
// 4300. The method is called directly, past the disabled button, so the guard has to sit in the
// method itself.
TEST(ResultPanel, theDoubleRewardIsGivenOncePerPanel) {
    Play p;
    p.manager->LevelComplete();
    p.buttons->VideoRewardGiven();
    p.buttons->VideoRewardGiven(); // a second reward from the same panel
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 3300.0f);
    EXPECT_EQ(p.rewardText->text, "2000");
    EXPECT_FALSE(p.doubleReward->interactable);
}

// Level 10 is the one that shows the last-level panel, yet 11 is saved. The time scale is checked
// because the result panel had set it to 0.
TEST(ResultPanel, nextLevelSavesTheFollowingNumberWithoutUpperBound) {
    Play p({1.0f}, 10, 10);
    p.manager->LevelComplete();
    p.buttons->NextLevel();
    EXPECT_EQ(_GamePrefs::GetCurrentLevelNumber(), 11);
    EXPECT_TRUE(p.nextScreen->activeSelf());
    EXPECT_EQ(p.timeScale(), 1.0f);
}

TEST(Pause, freezesTimeAndTheButtonsThatLeaveRestoreItBeforeTheirLoadingScreen) {
    struct Leave {
        const char* name;
        std::function<void(Play&)> press;
        // A pointer to member, because the table is built before the fixture whose screen it
        // names.
        GameObject* Play::*screen;
    };
    const Leave leaves[] = {
        {"menu", [](Play& p) { p.btns->Menu(); }, &Play::menuScreen},
        {"restart", [](Play& p) { p.btns->Restart(); }, &Play::restartScreen},
        {"result menu", [](Play& p) { p.buttons->MainMenu(); }, &Play::menuScreen},
        {"result restart", [](Play& p) { p.buttons->Restart(); }, &Play::restartScreen},
    };
    for (const Leave& leave : leaves) {
        // A new fixture for each row, since the previous press left its loading screen active and
        // time running.
        Play p;
        p.btns->Pause();
        EXPECT_EQ(p.timeScale(), 0.0f) << leave.name;
        EXPECT_TRUE(GamePlayBtns::isPaused) << leave.name;
        EXPECT_TRUE(p.pause->activeSelf()) << leave.name;
        leave.press(p);
        EXPECT_EQ(p.timeScale(), 1.0f) << leave.name;
        EXPECT_TRUE((p.*leave.screen)->activeSelf()) << leave.name;
    }
}

// The timer is stopped by hand first, so finding it running at the end can only come from
// resuming.
TEST(Pause, theBackKeyPausesAndResumesAndResumingRunsTheTimerEvenIfItWasStopped) {
    Play p;
    TimerShared::timerIsRunning = false;
    // A step with the key down and a step with it up make one press. The panel is checked after
    // the release, which shows that letting go does not toggle it again.
    p.world.system<Input>().injectKey(Key::Escape, true);
    p.step();
    p.world.system<Input>().injectKey(Key::Escape, false);
    p.step();
    EXPECT_TRUE(p.pause->activeSelf());
    EXPECT_TRUE(p.audioPaused());
    p.world.system<Input>().injectKey(Key::Escape, true);
    p.step();
    EXPECT_FALSE(p.pause->activeSelf());
    EXPECT_EQ(p.timeScale(), 1.0f);
    EXPECT_TRUE(TimerShared::timerIsRunning);
    EXPECT_FALSE(p.audioPaused());
}

// The panel is due after one second, between the checks at 0.9 and 1.1. A second component in the
// same world then gets 1.2 seconds and stays hidden, so the first showing is remembered outside
// the component.
TEST(ObjectivePanel, isShownOnlyOnTheFirstPlayAfterASecond) {
    Play first;
    first.run(0.9f);
    EXPECT_FALSE(first.objective->activeSelf());
    first.run(0.2f);
    EXPECT_TRUE(first.objective->activeSelf());
    GamePlayBtns& again = first.object("Again").addComponent<GamePlayBtns>();
    GameObject& panel = first.hidden("Objective2");
    again.objectivePanel = panel;
    first.run(1.2f);
    EXPECT_FALSE(panel.activeSelf());
}

// The fraction is dropped, not rounded: 75.5 seconds is one minute and 15. A negative time is
// shown as zero.
TEST(Timer, showsWholeMinutesAndSecondsAndTimesOutWithTheFailedPanel) {
    EXPECT_EQ(Timer::format(75.5f), "01:15");
    EXPECT_EQ(Timer::format(9.2f), "00:09");
    EXPECT_EQ(Timer::format(-3.0f), "00:00");
    GameTestWorld t;
    GameObject& failed = t.object("Failed");
    failed.setActive(false);
    Timer& timer = t.object("Timer").addComponent<Timer>();
    Label& label = t.object("Time").addComponent<Label>();
    timer.timeText = label;
    timer.levelFailed = failed;
    // Both values are static and no level exists here to start the timer, so the test sets them
    // itself.
    Timer::timeRemaining = 1.0f;
    TimerShared::timerIsRunning = true;
    t.step();
    EXPECT_EQ(label.text, "00:01");
    // Runs 0.1 seconds past the limit. The exact comparison with 0 below needs the remaining time
    // to be set to zero, not left slightly negative.
    t.run(1.1f);
    EXPECT_TRUE(failed.activeSelf());
    EXPECT_FALSE(TimerShared::timerIsRunning);
    EXPECT_EQ(Timer::timeRemaining, 0.0f);
}

} // namespace
