// The levels scene's levels: each level's start places and objects, the registry's wiring, and
// the level being played with its title and timer.
#include "core/GamePlayReferences.h"
#include "core/GamePrefs.h"
#include "core/Interactor.h"
#include "flow/LoadingScreen.h"
#include "flow/Timer.h"
#include "levels/LevelBook.h"
#include "levels/LevelBuilder.h"
#include "levels/TruckCab.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/UiFactory.h"
#include "scenes/gameplay/GamePlayAreas.h"
#include "story/LevelDescription.h"

#include <string>
#include <vector>

void buildGamePlayLevels(GamePlayContext& ctx) {
    World& world = ctx.world;
    GamePlayReferences& refs = *ctx.refs;
    GameObject& refsObject = *ctx.refsObject;
    GameObject& player = *ctx.player;
    Interactor& interactor = *ctx.interactor;
    Canvas& controls = *ctx.controls;
    OnScreenButton& use = *ctx.use;
    Label& taskLine = *ctx.taskLine;
    Label& counterText = *ctx.counterText;
    Label& timeText = *ctx.timeText;
    TruckCab& cab = *ctx.cab;
    Canvas& panels = *ctx.panels;
    GameObject& flow = *ctx.flow;
    GameObject& story = *ctx.story;
    Label& storyTitle = *ctx.storyTitle;
    Label& storyText = *ctx.storyText;
    GameObject& pause = *ctx.pause;
    GameObject& complete = *ctx.complete;
    GameObject& last = *ctx.last;
    GameObject& failed = *ctx.failed;
    GameObject& watchAd = *ctx.watchAd;
    GameObject& noInternet = *ctx.noInternet;
    GameObject& rateUs = *ctx.rateUs;
    GameObject& timeUp = *ctx.timeUp;
    Image& splash = *ctx.splash;
    Image& fade = *ctx.fade;
    LoadingScreen& toMenu = *ctx.toMenu;
    LoadingScreen& again = *ctx.again;
    LoadingScreen& next = *ctx.next;
    Canvas& captions = ui::createCanvas(world, "Captions", 20);
    LevelStage stage;
    stage.player = &player.transform();
    stage.hands = &interactor;
    stage.taskLine = &taskLine;
    stage.captions = &captions.transform();
    stage.interactButton = &use.gameObject();
    stage.cab = &cab;
    stage.counter = &counterText;
    const std::vector<LevelDescription>& levels = levelbook::levels();
    for (const LevelDescription& d : levels) {
        GameObject& start = world.createObject("PlayerStart" + std::to_string(d.number));
        start.transform().setPosition(d.start);
        start.transform().setEulerAngles({0.0f, d.startYaw, 0.0f});
        refs.PlayerPos.emplace_back(start.transform());
        GameObject& truckStart = world.createObject("TruckStart" + std::to_string(d.number));
        truckStart.transform().setPosition(d.truckStart);
        truckStart.transform().setEulerAngles({0.0f, d.truckYaw, 0.0f});
        refs.truckPositions.emplace_back(truckStart.transform());
        refs.Levels.emplace_back(buildLevel(world, d, stage));
    }

    // Every level starts on foot: the first with the player placed at its start, the others with
    // the player moved as a whole (the scheme's camera is the player itself).
    Controller walking;
    walking.Player = player;
    walking.controller = controls;
    Controller whole = walking;
    whole.playerCamera = player;
    refs.controller = {walking, walking, whole};
    refs.mainCanvas = panels;
    refs.levelComplete = complete;
    refs.lastLevelComplete = last;
    refs.levelFailed = failed;
    refs.pausePanel = pause;
    refs.rateUsPanel = rateUs;
    refs.watchAd = watchAd;
    refs.noInternet = noInternet;
    refs.storyPanel = story;
    refs.menuLoadScreen = toMenu.gameObject();
    refs.restartLoadScreen = again.gameObject();
    refs.NextLevelLoadScreen = next.gameObject();
    refs.taskText = storyText;
    refs.fadeImage = fade;
    refsObject.setActive(true);

    // The level being played (the registry decides the same way when it wakes): its title, its timer.
    const int saved = _GamePrefs::GetCurrentLevelNumber();
    const int played = saved >= 1 && saved <= int(levels.size()) ? saved : 1;
    const LevelDescription& now = levels[size_t(played - 1)];
    storyTitle.text = now.title;
    if (now.timeLimit > 0.0f) {
        Timer& timer = flow.addComponent<Timer>();
        timer.timeText = timeText;
        timer.levelFailed = timeUp;
        Timer::timeRemaining = now.timeLimit;
    } else {
        Timer::timeRemaining = 0.0f;
    }
    // Panels over the task line and each other in the order they may stack. The splash goes under
    // them all: the failed panel that follows it must not be veiled by it.
    splash.transform().setAsFirstSibling();
    for (GameObject* top : {&rateUs, &watchAd, &noInternet, &fade.gameObject()})
        top->transform().setAsLastSibling();
    for (LoadingScreen* screen : {&toMenu, &again, &next})
        screen->transform().setAsLastSibling();
}
