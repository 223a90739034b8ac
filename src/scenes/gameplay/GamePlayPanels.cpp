// The levels scene's panels: the story, pause, result, ad and rating panels, the lake's splash, the
// fade and the loading screens, and the pause button on the controls.
#include "core/PlayerSettings.h"
#include "flow/BackKey.h"
#include "flow/GamePlayBtns.h"
#include "flow/GamePlayManager.h"
#include "flow/LoadingScreen.h"
#include "flow/SettingsMenu.h"
#include "flow/UIButtons.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/FlowUi.h"
#include "scenes/SettingsPanelUi.h"
#include "scenes/gameplay/GamePlayAreas.h"
#include "scenes/gameplay/GamePlayPaths.h"
#include "story/Level.h"
#include "uifx/KeepClear.h"
#include "vehicle/Finish.h"

#include <functional>
#include <string>

using namespace flowui;

namespace {

// The timer's time-out object: when shown, the level fails through the result flow.
class TimeUp : public Component {
public:
    FIELDS(TimeUp)

protected:
    void onEnable() override {
        if (GamePlayManager* manager = GamePlayManager::instance.get()) manager->LevelFailed();
    }
};

Button& panelButton(Transform& card, const std::string& name, const std::string& caption, float x,
                    Color color, std::function<void()> onClick) {
    return button(card, name, caption, {0.5f, 0.0f}, {x, 70.0f}, {230.0f, 64.0f}, color, std::move(onClick));
}

} // namespace

void buildGamePlayPanels(GamePlayContext& ctx) {
    World& world = ctx.world;
    Transform& c = ctx.controls->transform();
    Canvas& panels = ui::createCanvas(world, gameplaypath::kPanels, 30);
    panels.uiRoom = PlayerSettings::kPanelRoom;
    Transform& p = panels.transform();
    GameObject& flow = world.createObject("GameFlow");
    GamePlayManager& manager = flow.addComponent<GamePlayManager>();
    GamePlayBtns& btns = flow.addComponent<GamePlayBtns>();
    UIButtons& uiButtons = flow.addComponent<UIButtons>();
    (void)manager;

    Button& pauseButton = button(c, "PauseButton", "II", {0.0f, 1.0f}, {70.0f, -52.0f}, {72.0f, 64.0f}, kGrey,
                                 [&btns] { btns.Pause(); });
    // On a narrow screen the task line spans the top: it goes under the pause button there.
    if (Transform* task = c.find("TaskPanel")) {
        KeepClear& clear = task->gameObject().addComponent<KeepClear>();
        clear.restTop = 52.0f;
        clear.obstacles.emplace_back(rectOf(pauseButton.gameObject()));
    }

    GameObject& story = modal(p, objectName(gameplaypath::kStoryPanel), "", {820.0f, 440.0f});
    Transform& storyCard = cardOf(story);
    Label& storyTitle = *storyCard.child(0)->gameObject().getComponent<Label>();
    Label& storyText = text(storyCard, "TaskText", "", 190.0f, 30.0f);
    panelButton(storyCard, objectName(gameplaypath::kStoryStart), "Start", 0.0f, kAccent, [] {
        if (Level* level = Level::instance.get()) level->ActivePlayer();
    });

    GameObject& pause = modal(p, objectName(gameplaypath::kPausePanel), "Paused", {560.0f, 500.0f});
    Transform& pauseCard = cardOf(pause);
    button(pauseCard, objectName(gameplaypath::kPauseResume), "Resume", {0.5f, 1.0f}, {0.0f, -140.0f},
           {300.0f, 64.0f}, kGreen, [&btns] { btns.Resume(); });
    button(pauseCard, "RestartButton", "Restart", {0.5f, 1.0f}, {0.0f, -220.0f}, {300.0f, 64.0f}, kBlue,
           [&btns] { btns.Restart(); });
    button(pauseCard, objectName(gameplaypath::kPauseMenu), "Main menu", {0.5f, 1.0f}, {0.0f, -300.0f},
           {300.0f, 64.0f}, kGrey, [&btns] { btns.Menu(); });
    SettingsMenu& settingsMenu = buildSettingsPanel(p, *ctx.backKey, nullptr); // drawn over the pause
    button(pauseCard, "SettingsButton", "Settings", {0.5f, 1.0f}, {0.0f, -380.0f}, {300.0f, 64.0f}, kBlue,
           [&settingsMenu] { settingsMenu.Open(); });

    GameObject& complete =
        modal(p, objectName(gameplaypath::kLevelCompletePanel), "Level complete!", {760.0f, 440.0f});
    Transform& completeCard = cardOf(complete);
    text(completeCard, "RewardCaption", "Reward", 130.0f, 26.0f);
    Label& rewardText = text(completeCard, "RewardText", "1000", 195.0f, 56.0f);
    rewardText.bold = true;
    rewardText.setColor(Color::fromHex(0xf2c230));
    panelButton(completeCard, "MenuButton", "Main menu", -245.0f, kGrey,
                [&uiButtons] { uiButtons.MainMenu(); });
    Button& doubleReward = panelButton(completeCard, "DoubleRewardButton", "Double it (ad)", 0.0f, kGreen,
                                       [&uiButtons] { uiButtons.WatchADConfrm(); });
    panelButton(completeCard, objectName(gameplaypath::kNextLevel), "Next level", 245.0f, kAccent,
                [&uiButtons] { uiButtons.NextLevel(); });

    GameObject& last =
        modal(p, objectName(gameplaypath::kLastLevelCompletePanel), "Every level done!", {700.0f, 380.0f});
    Transform& lastCard = cardOf(last);
    text(lastCard, "Text", "You finished all ten levels. The store is yours to run in free play.", 150.0f,
         28.0f);
    panelButton(lastCard, "MenuButton", "Main menu", 0.0f, kAccent, [&uiButtons] { uiButtons.MainMenu(); });

    GameObject& failed =
        modal(p, objectName(gameplaypath::kLevelFailedPanel), "Level failed", {640.0f, 360.0f});
    Transform& failedCard = cardOf(failed);
    text(failedCard, "Text", "The job is not done. Try again?", 140.0f, 28.0f);
    panelButton(failedCard, "RestartButton", "Restart", -130.0f, kAccent,
                [&uiButtons] { uiButtons.Restart(); });
    panelButton(failedCard, "MenuButton", "Main menu", 130.0f, kGrey, [&uiButtons] { uiButtons.MainMenu(); });

    GameObject& objective =
        modal(p, objectName(gameplaypath::kObjectivePanel), "How to play", {760.0f, 440.0f});
    Transform& objectiveCard = cardOf(objective);
    text(objectiveCard, "Text",
         "Walk with the stick (or W A S D) and look by dragging; Use picks things up. Follow the arrows to "
         "the glowing marker of each task. In the truck, stop on the marked spot and press its button.",
         200.0f, 28.0f); // its four rows under the title

    panelButton(objectiveCard, objectName(gameplaypath::kObjectiveOk), "Got it", 0.0f, kAccent,
                [&objective] { objective.setActive(false); });

    GameObject& watchAd = modal(p, "WatchAdPanel", "Double your reward?", {640.0f, 340.0f});
    Transform& watchCard = cardOf(watchAd);
    text(watchCard, "Text", "Watch a short ad for another 1000 coins.", 140.0f, 28.0f);
    panelButton(watchCard, "WatchButton", "Watch ad", -130.0f, kGreen,
                [&uiButtons] { uiButtons.ShowRewardedAd(); });
    panelButton(watchCard, "CancelButton", "No thanks", 130.0f, kGrey,
                [&watchAd] { watchAd.setActive(false); });

    GameObject& noInternet = modal(p, "NoInternetPanel", "No ad available", {600.0f, 320.0f});
    Transform& noInternetCard = cardOf(noInternet);
    text(noInternetCard, "Text", "Check your connection and try again later.", 140.0f, 26.0f);
    panelButton(noInternetCard, "OkButton", "OK", 0.0f, kBlue, [&uiButtons] { uiButtons.NoInternetOk(); });

    GameObject& rateUs = modal(p, "RateUsPanel", "Enjoying the game?", {600.0f, 320.0f});
    Transform& rateCard = cardOf(rateUs);
    panelButton(rateCard, "RateButton", "Rate us", -130.0f, kAccent, [&btns] { btns.RateUs(); });
    panelButton(rateCard, "LaterButton", "Later", 130.0f, kGrey, [&btns] { btns.RateLater(); });

    GameObject& timeUp = world.createObject("TimeUp");
    timeUp.setActive(false); // before its component, which fails the level as soon as it is shown
    timeUp.addComponent<TimeUp>();

    // The lake's splash: the screen goes under water for whoever falls in.
    Image& splash = ui::createImage(p, objectName(gameplaypath::kSplash), Color{0.15f, 0.4f, 0.7f, 0.55f});
    rectOf(splash.gameObject()).stretch();
    splash.raycastTarget = false;
    Label& splashText = ui::createLabel(splash.transform(), "Text", "Splash!", 72.0f,
                                        TextAnchor::MiddleCenter, {600.0f, 120.0f});
    splashText.bold = true;
    splash.gameObject().setActive(false);
    if (Finish* lake = world.findFirst<Finish>()) lake->waterEffect = splash.gameObject();

    Image& fade = ui::createImage(p, "Fade", Color{0.0f, 0.0f, 0.0f, 1.0f});
    rectOf(fade.gameObject()).stretch();
    fade.gameObject().setActive(false);

    LoadingScreen& toMenu = loadingScreen(p, "MenuLoadScreen", "MainMenu", true);
    LoadingScreen& again = loadingScreen(p, "RestartLoadScreen", "GamePlay", false);
    LoadingScreen& next = loadingScreen(p, "NextLevelLoadScreen", "GamePlay", true);

    // The back key closes each panel as its own button does; the result panels offer more than
    // one way on, so it leaves them to the player's choice.
    BackKey& back = *ctx.backKey;
    back.add(story, [] {
        if (Level* level = Level::instance.get()) level->ActivePlayer();
    });
    back.add(pause, [&btns] { btns.Resume(); });
    back.add(objective);
    back.add(watchAd);
    back.add(noInternet, [&uiButtons] { uiButtons.NoInternetOk(); });
    back.add(rateUs, [&btns] { btns.RateLater(); });
    for (LoadingScreen* cover : {&toMenu, &again, &next})
        back.blockers.emplace_back(cover->gameObject());
    back.blockers.emplace_back(fade.gameObject());

    btns.objectivePanel = objective;
    btns.pausePanel = pause;
    btns.restartLoadScreen = again.gameObject();
    btns.menuLoadScreen = toMenu.gameObject();
    uiButtons.rewardText = rewardText;
    uiButtons.doubleRewardButton.emplace_back(doubleReward);
    uiButtons.watchAd = watchAd;
    uiButtons.noInternet = noInternet;
    uiButtons.pausePanel = pause;
    uiButtons.restartLoadingScreen = again.gameObject();
    uiButtons.mainMenuLoadingScreen = toMenu.gameObject();
    uiButtons.nextLevelLoadingScreen = next.gameObject();

    ctx.panels = &panels;
    ctx.flow = &flow;
    ctx.btns = &btns;
    ctx.uiButtons = &uiButtons;
    ctx.story = &story;
    ctx.storyTitle = &storyTitle;
    ctx.storyText = &storyText;
    ctx.pause = &pause;
    ctx.complete = &complete;
    ctx.last = &last;
    ctx.failed = &failed;
    ctx.watchAd = &watchAd;
    ctx.noInternet = &noInternet;
    ctx.rateUs = &rateUs;
    ctx.timeUp = &timeUp;
    ctx.splash = &splash;
    ctx.fade = &fade;
    ctx.toMenu = &toMenu;
    ctx.again = &again;
    ctx.next = &next;
}
