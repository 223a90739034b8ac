#include "scenes/GamePlayScene.h"

#include "core/GameLayers.h"
#include "core/GamePlayReferences.h"
#include "core/GamePrefs.h"
#include "core/GlobalFlags.h"
#include "core/Interactor.h"
#include "core/PromptTextUI.h"
#include "core/SoundController.h"
#include "flow/GamePlayBtns.h"
#include "flow/GamePlayManager.h"
#include "flow/LoadingScreen.h"
#include "flow/Timer.h"
#include "flow/UIButtons.h"
#include "levels/LevelBook.h"
#include "levels/LevelBuilder.h"
#include "levels/Town.h"
#include "levels/TruckCab.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "platform/physics/BoxCollider.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Props.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LookArea.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/CarController.h"
#include "scenes/FlowUi.h"
#include "scenes/PlayHud.h"
#include "scenes/TruckPrefab.h"
#include "story/Level.h"
#include "story/LevelDescription.h"
#include "vehicle/Finish.h"

#include <string>

using namespace flowui;

namespace {

// ---- Scene glue ---------------------------------------------------------------------------------

// The player walks and looks only while the control canvas is up and time runs.
class ControlsFollowCanvas : public Component {
public:
    Ref<FirstPersonController> player;
    Ref<Canvas> controls;
    FIELDS(ControlsFollowCanvas, player, controls)

protected:
    void update() override {
        FirstPersonController* walker = player.get();
        const Canvas* canvas = controls.get();
        if (walker) walker->inputEnabled = canvas && canvas->enabled() && world().time().timeScale > 0.0f;
    }
};

// The timer's time-out object: when shown, the level fails through the result flow.
class TimeUp : public Component {
public:
    FIELDS(TimeUp)

protected:
    void onEnable() override {
        if (GamePlayManager* manager = GamePlayManager::instance.get()) manager->LevelFailed();
    }
};

// ---- Panels ------------------------------------------------------------------------------------

Button& panelButton(Transform& card, const std::string& name, const std::string& caption, float x,
                    Color color, std::function<void()> onClick) {
    return button(card, name, caption, {0.5f, 0.0f}, {x, 70.0f}, {230.0f, 64.0f}, color, std::move(onClick));
}

} // namespace

const std::vector<LevelDescription>& gamePlayLevels() {
    return levelbook::levels();
}

void buildGamePlayScene(World& world) {
    resetGlobalFlags();
    GameLayers::define(world.layers());
    world.time().timeScale = 1.0f;
    world.system<Renderer>().ambientColor = Color{0.32f, 0.33f, 0.36f, 1.0f};
    town::buildTown(world);

    // The registry is filled before it wakes up: it places the player and picks the level.
    GameObject& refsObject = world.createObject("GamePlayReferences");
    refsObject.setActive(false);
    GamePlayReferences& refs = refsObject.addComponent<GamePlayReferences>();

    // ---- Sound ------------------------------------------------------------------------------
    ClipBank& clips = world.system<ClipBank>();
    runMusic(world);
    GameObject& soundsObject = world.createObject("Sounds");
    SoundController& sounds = soundsObject.addComponent<SoundController>();
    auto source = [&](const char* name, const char* clip) {
        AudioSource& s = world.createObject(name, &soundsObject.transform()).addComponent<AudioSource>();
        s.clip = clips.get(clip);
        return Ref<AudioSource>(s);
    };
    sounds.normalBtnSound = source("Button", "click");
    sounds.levelCompleteSound = source("LevelComplete", "chime");
    sounds.levelFailedSound = source("LevelFailed", "drop");

    // ---- A camera over the street for when the player is away (results) --------------------------
    GameObject& overview = world.createObject("OverviewCamera");
    overview.transform().setPosition({-10.0f, 40.0f, -40.0f});
    overview.transform().lookAt({0.0f, 0.0f, 10.0f});
    overview.addComponent<Camera>().depth = -10.0f;

    // ---- The player ---------------------------------------------------------------------------
    GameObject& player = world.createObject("Player");
    GameObject& eye = world.createObject("PlayerCamera", &player.transform());
    eye.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    eye.addComponent<Camera>().fieldOfView = 62.0f;
    Camera& eyeCamera = *eye.getComponent<Camera>();
    GameObject& hands = world.createObject("PickUpPoint", &eye.transform());
    hands.transform().setLocalPosition({0.0f, -0.3f, 0.8f});
    FirstPersonController& walker = player.addComponent<FirstPersonController>();
    walker.cameraPivot = eye.transform();
    walker.collisionMask = ~Layers::mask(world.layers().nameToLayer(GameLayers::PickedObject));
    player.setLayerRecursively(world.layers().nameToLayer(GameLayers::Player));
    player.setTag("Player"); // the lake fails a level for whoever walks in, as for the truck

    // ---- The controls: stick, look area, pause button, task line, timer -------------------------
    Canvas& controls = ui::createCanvas(world, "Controls", 10);
    Transform& c = controls.transform();
    // On foot: the look area (its taps use what the player looks at), the stick and the use button.
    GameObject& onFoot = world.createObject("OnFoot", &c);
    onFoot.addComponent<RectTransform>().stretch();
    Transform& f = onFoot.transform();
    ui::createLookArea(f, "LookArea", PlayHud::kTapButton);
    OnScreenJoystick& stick = ui::createJoystick(f, "Joystick", 220.0f);
    rectOf(stick.gameObject()).place({0.0f, 0.0f}, {220.0f, 220.0f}, {150.0f, 150.0f});
    rectOf(stick.gameObject()).pivot = Vec2(0.5f);
    OnScreenButton& use =
        ui::createOnScreenButton(f, "InteractButton", "Interact", "Use", 130.0f,
                                 world.system<UiSystem>().sprite(UiSystem::Sprite::TapIcon));
    rectOf(use.gameObject()).place({1.0f, 0.0f}, {130.0f, 130.0f}, {-140.0f, 140.0f});
    rectOf(use.gameObject()).pivot = Vec2(0.5f);
    use.gameObject().setActive(false); // shown while something usable is in sight
    Image& reticle = ui::createImage(f, "Reticle", Color{1, 1, 1, 0.85f}, {10.0f, 10.0f});
    ui::roundCorners(reticle, 5.0f);
    reticle.raycastTarget = false;

    // What the player looks at, under the reticle.
    PromptTextUI& prompt = buildPromptUi(world, c);
    Label& promptText = *prompt.promptText;
    prompt.textParent->setActive(false);

    Interactor& interactor = player.addComponent<Interactor>();
    interactor.tapButton = PlayHud::kTapButton;
    interactor.playerController = onFoot;
    interactor.targetImage = reticle.gameObject();
    interactor.cam = eyeCamera;
    interactor.radius = 3.0f;
    interactor.pickUpPoint = hands.transform();
    interactor.layerToInteract = GameLayers::interactMask(world.layers());
    interactor.promptUI = prompt;

    // The collected-items counter of the trash levels, under the task line.
    Image& counterPanel =
        ui::createImage(c, "CounterPanel", Color{0.06f, 0.09f, 0.14f, 0.8f}, {200.0f, 52.0f});
    ui::roundCorners(counterPanel, 14.0f);
    counterPanel.raycastTarget = false;
    rectOf(counterPanel.gameObject()).place({0.5f, 1.0f}, {200.0f, 52.0f}, {0.0f, -116.0f});
    Label& counterText =
        ui::createLabel(counterPanel.transform(), "Count", "0 / 0", 28.0f, TextAnchor::MiddleCenter);
    rectOf(counterText.gameObject()).stretch(6.0f);
    counterText.bold = true;
    counterPanel.gameObject().setActive(false); // the trash levels' counter shows it
    Image& taskPanel = ui::createImage(c, "TaskPanel", Color{0.06f, 0.09f, 0.14f, 0.8f}, {700.0f, 56.0f});
    ui::roundCorners(taskPanel, 14.0f);
    taskPanel.raycastTarget = false;
    rectOf(taskPanel.gameObject()).place({0.5f, 1.0f}, {700.0f, 56.0f}, {0.0f, -52.0f});
    Label& taskLine = ui::createLabel(taskPanel.transform(), "TaskLine", "", 26.0f, TextAnchor::MiddleCenter);
    rectOf(taskLine.gameObject()).stretch(10.0f);
    Label& timeText = ui::createLabel(c, "TimeText", "", 34.0f, TextAnchor::MiddleCenter, {160.0f, 50.0f});
    rectOf(timeText.gameObject()).place({1.0f, 1.0f}, {160.0f, 50.0f}, {-110.0f, -52.0f});
    timeText.bold = true;
    GameObject& controlsGlue = world.createObject("ControlsGlue");
    ControlsFollowCanvas& glue = controlsGlue.addComponent<ControlsFollowCanvas>();
    glue.player = walker;
    glue.controls = controls;

    // ---- Panels ---------------------------------------------------------------------------------
    Canvas& panels = ui::createCanvas(world, "Panels", 30);
    Transform& p = panels.transform();
    GameObject& flow = world.createObject("GameFlow");
    GamePlayManager& manager = flow.addComponent<GamePlayManager>();
    GamePlayBtns& btns = flow.addComponent<GamePlayBtns>();
    UIButtons& uiButtons = flow.addComponent<UIButtons>();
    (void)manager;

    button(c, "PauseButton", "II", {0.0f, 1.0f}, {70.0f, -52.0f}, {72.0f, 64.0f}, kGrey,
           [&btns] { btns.Pause(); });

    GameObject& story = modal(p, "StoryPanel", "", {820.0f, 440.0f});
    Transform& storyCard = cardOf(story);
    Label& storyTitle = *storyCard.child(0)->gameObject().getComponent<Label>();
    Label& storyText = text(storyCard, "TaskText", "", 190.0f, 30.0f);
    panelButton(storyCard, "StartButton", "Start", 0.0f, kAccent, [] {
        if (Level* level = Level::instance.get()) level->ActivePlayer();
    });

    GameObject& pause = modal(p, "PausePanel", "Paused", {560.0f, 420.0f});
    Transform& pauseCard = cardOf(pause);
    button(pauseCard, "ResumeButton", "Resume", {0.5f, 1.0f}, {0.0f, -140.0f}, {300.0f, 64.0f}, kGreen,
           [&btns] { btns.Resume(); });
    button(pauseCard, "RestartButton", "Restart", {0.5f, 1.0f}, {0.0f, -220.0f}, {300.0f, 64.0f}, kBlue,
           [&btns] { btns.Restart(); });
    button(pauseCard, "MenuButton", "Main menu", {0.5f, 1.0f}, {0.0f, -300.0f}, {300.0f, 64.0f}, kGrey,
           [&btns] { btns.Menu(); });

    GameObject& complete = modal(p, "LevelCompletePanel", "Level complete!", {760.0f, 440.0f});
    Transform& completeCard = cardOf(complete);
    text(completeCard, "RewardCaption", "Reward", 130.0f, 26.0f);
    Label& rewardText = text(completeCard, "RewardText", "1000", 195.0f, 56.0f);
    rewardText.bold = true;
    rewardText.setColor(Color::fromHex(0xf2c230));
    panelButton(completeCard, "MenuButton", "Main menu", -245.0f, kGrey,
                [&uiButtons] { uiButtons.MainMenu(); });
    Button& doubleReward = panelButton(completeCard, "DoubleRewardButton", "Double it (ad)", 0.0f, kGreen,
                                       [&uiButtons] { uiButtons.WatchADConfrm(); });
    panelButton(completeCard, "NextLevelButton", "Next level", 245.0f, kAccent,
                [&uiButtons] { uiButtons.NextLevel(); });

    GameObject& last = modal(p, "LastLevelCompletePanel", "Every level done!", {700.0f, 380.0f});
    Transform& lastCard = cardOf(last);
    text(lastCard, "Text", "You finished all ten levels. The store is yours to run in free play.", 150.0f,
         28.0f);
    panelButton(lastCard, "MenuButton", "Main menu", 0.0f, kAccent, [&uiButtons] { uiButtons.MainMenu(); });

    GameObject& failed = modal(p, "LevelFailedPanel", "Level failed", {640.0f, 360.0f});
    Transform& failedCard = cardOf(failed);
    text(failedCard, "Text", "The job is not done. Try again?", 140.0f, 28.0f);
    panelButton(failedCard, "RestartButton", "Restart", -130.0f, kAccent,
                [&uiButtons] { uiButtons.Restart(); });
    panelButton(failedCard, "MenuButton", "Main menu", 130.0f, kGrey, [&uiButtons] { uiButtons.MainMenu(); });

    GameObject& objective = modal(p, "ObjectivePanel", "How to play", {760.0f, 400.0f});
    Transform& objectiveCard = cardOf(objective);
    text(objectiveCard, "Text",
         "Walk with the stick (or W A S D) and look by dragging; Use picks things up. Follow the arrows to "
         "the glowing marker of each task. In the truck, stop on the marked spot and press its button.",
         160.0f, 28.0f);
    panelButton(objectiveCard, "OkButton", "Got it", 0.0f, kAccent,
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
    Image& splash = ui::createImage(p, "Splash", Color{0.15f, 0.4f, 0.7f, 0.55f});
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

    // ---- The truck: its cab door, the jobs at its stops ----------------------------------------
    TruckParts truck = buildTruck(world, "Truck", town::kDepotParking, 180.0f);
    GameObject& seat = world.createObject("DriverSeat", &truck.truck->transform());
    seat.transform().setLocalPosition({-0.5f, 1.2f, 2.1f});
    TruckCab& cab = truck.truck->addComponent<TruckCab>();
    cab.interactButton = use.gameObject();
    cab.car = *truck.car;
    cab.driveCamera = *truck.rig.camera;
    cab.driveControls = *truck.rig.controls;
    cab.playControls = controls;
    cab.onFootControls = onFoot;
    cab.driverSeat = seat;
    if (Button* getOut = truck.getOut->getComponent<Button>())
        getOut->onClick.addListener([&cab] { cab.GetOut(); });
    auto truckJob = [&](const char* name, const char* caption, float y, Color colour) {
        Button& b = button(c, name, caption, {1.0f, 0.5f}, {-150.0f, y}, {220.0f, 72.0f}, colour);
        TruckJob& job = b.gameObject().addComponent<TruckJob>();
        job.getOut = *truck.getOut;
        b.onClick.addListener([&job] { job.Done(); });
        b.gameObject().setActive(false); // offered while the truck stands at its stop
        return Ref<GameObject>(b.gameObject());
    };
    refs.loadButton = truckJob("LoadButton", "Load", 60.0f, kGreen);
    refs.unLoadButton = truckJob("UnloadButton", "Unload", 60.0f, kBlue);
    refs.refillFuelButton = truckJob("RefillButton", "Refill", 60.0f, Color::fromHex(0xc0392b));
    refs.garbageTruck = truck.truck->transform();
    refs.promptText = promptText;

    // ---- The levels -----------------------------------------------------------------------------
    Canvas& captions = ui::createCanvas(world, "Captions", 20);
    LevelStage stage;
    stage.player = &player.transform();
    stage.hands = &interactor;
    stage.taskLine = &taskLine;
    stage.captions = &captions.transform();
    stage.interactButton = &use.gameObject();
    stage.cab = &cab;
    stage.counter = &counterText;
    const std::vector<LevelDescription>& levels = gamePlayLevels();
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
