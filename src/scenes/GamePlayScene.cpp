/*
 * Assembles the playable level scene in code: the street, the player, the controls, the panels and
 * one object tree per level. buildGamePlayScene creates the objects and hands references to the
 * flow components and to GamePlayReferences, which stays inactive until it is filled. Level texts
 * and goals come from a list built once and shared through gamePlayLevels(). During play, small
 * glue components react to state: an active task writes its caption, an activated time-out object
 * fails the level, and input follows the control canvas. Canvases stack as controls 10, captions
 * 20, panels 30.
 */
#include "scenes/GamePlayScene.h"

#include "core/GameLayers.h"
#include "core/GamePlayReferences.h"
#include "core/GamePrefs.h"
#include "core/GlobalFlags.h"
#include "core/SoundController.h"
#include "flow/GamePlayBtns.h"
#include "flow/GamePlayManager.h"
#include "flow/LoadingScreen.h"
#include "flow/Timer.h"
#include "flow/UIButtons.h"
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
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/FlowUi.h"
#include "story/CutSceneCamera.h"
#include "story/Level.h"
#include "story/LevelDescription.h"
#include "story/ReachGoal.h"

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
        // Written every frame, so a value set elsewhere lasts until the next update at most. A
        // missing canvas, a disabled one or a time scale of 0 all switch input off.
        if (walker) walker->inputEnabled = canvas && canvas->enabled() && world().time().timeScale > 0.0f;
    }
};

// On a task object: shows its text on the HUD's task line while the task is active.
class TaskCaption : public Component {
public:
    Ref<Label> line;
    std::string caption;
    FIELDS(TaskCaption, line, caption)

protected:
    void onEnable() override {
        // Nothing here clears the line when the task is disabled; the text stays until the next
        // active task replaces it.
        if (Label* l = line.get()) l->text = caption;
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

// ---- Levels ------------------------------------------------------------------------------------

LevelTaskDescription task(std::string text, Vec3 goal, float seconds, std::string caption, Vec3 from,
                          Vec3 to) {
    LevelTaskDescription t;
    t.text = std::move(text);
    t.goal = goal;
    t.cutSceneSeconds = seconds;
    t.cutSceneCaption = std::move(caption);
    t.cameraFrom = from;
    t.cameraTo = to;
    // Looks one unit above the goal, which lies on the ground: for {0, 0, 10} the camera aims at
    // {0, 1, 10}.
    t.cameraLooksAt = goal + Vec3(0.0f, 1.0f, 0.0f);
    return t;
}

// Writes two template levels and repeats them in turn, so every number from 1 to kLevelCount has
// an entry and entry i holds level i + 1. The scene builder indexes the list by that rule.
std::vector<LevelDescription> makeLevels() {
    LevelDescription first;
    first.title = "The delivery van";
    first.story =
        "The van with today's stock is parked at the end of the street. Walk over and meet the driver.";
    first.start = {0.0f, 0.0f, -10.0f};
    first.tasks.push_back(task("Walk to the delivery van", {0.0f, 0.0f, 10.0f}, 3.0f,
                               "The driver waves: the boxes are ready for the store.", {-6.0f, 3.0f, 4.0f},
                               {6.0f, 2.5f, 5.0f}));
    LevelDescription second;
    second.title = "Stock run";
    second.story = "Fetch the spare crates from the yard, then take them to the store's back door.";
    second.start = {0.0f, 0.0f, -10.0f};
    second.timeLimit = 120.0f;
    second.tasks.push_back(task("Go to the crates in the yard", {-9.0f, 0.0f, 2.0f}, 2.5f,
                                "You stack the crates on a trolley.", {-3.0f, 2.5f, -3.0f},
                                {-4.0f, 2.0f, 6.0f}));
    second.tasks.push_back(task("Take them to the back door", {9.0f, 0.0f, 6.0f}, 2.5f,
                                "Delivered. The store is ready for the day.", {4.0f, 3.0f, 0.0f},
                                {3.0f, 2.0f, 10.0f}));
    // Until every level has its own content, the later ones replay these two.
    std::vector<LevelDescription> levels;
    for (int n = 1; n <= GamePlayManager::kLevelCount; ++n) {
        // Odd numbers take the first template and even ones the second. It is copied, so the
        // prefix is added to a fresh title each time: level 4 becomes "Level 4: Stock run".
        LevelDescription level = n % 2 == 1 ? first : second;
        level.number = n;
        level.title = "Level " + std::to_string(n) + ": " + level.title;
        levels.push_back(level);
    }
    return levels;
}

// Builds a glowing pillar with a bobbing tip above it. The returned root stands exactly at `at`
// and stays still, since only the Bob child is animated; buildLevel attaches ReachGoal to that
// root.
GameObject& marker(World& world, const std::string& name, Vec3 at, Transform* parent) {
    const Color glow = Color::fromHex(0xffc21a);
    GameObject& root = world.createObject(name, parent);
    root.transform().setPosition(at);
    GameObject& pillar = props::primitive(world, PrimitiveType::Cylinder, "Pillar",
                                          Color{1.0f, 0.8f, 0.1f, 0.45f}, &root.transform());
    pillar.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
    pillar.transform().setLocalScale({1.2f, 2.0f, 1.2f});
    MeshRenderer* renderer = pillar.getComponent<MeshRenderer>();
    renderer->material().renderMode = RenderMode::Transparent;
    renderer->material().setEmission(Color{0.5f, 0.38f, 0.05f, 1.0f});
    // The tween runs on this empty parent, so the tip keeps its own offset and tilt: its height
    // swings between 2.6 and 2.85.
    GameObject& bob = world.createObject("Bob", &root.transform());
    GameObject& tip =
        props::block(world, "Tip", {0.0f, 2.6f, 0.0f}, {0.3f, 0.3f, 0.3f}, glow, &bob.transform());
    tip.transform().setLocalEulerAngles({45.0f, 0.0f, 45.0f});
    tip.getComponent<MeshRenderer>()->material().setEmission(glow);
    world.system<Tweens>()
        .localMove(bob.transform(), {0.0f, 0.25f, 0.0f}, 0.6f)
        .setLoops(-1, Loop::Yoyo)
        .setEase(Ease::InOutSine);
    return root;
}

// Scene parts shared by all levels. buildLevel dereferences each pointer for every task, so none
// may be null.
struct LevelUi {
    Transform* player = nullptr;
    Label* taskLine = nullptr;
    Transform* captions = nullptr; // the canvas cut-scene captions go on
};

// Creates one level as an inactive tree: per task a marker that detects arrival, and a cut-scene
// with its own camera. `tasks`, `cutScenes` and `cutSceneTime` grow together, so index i means the
// same task in all three and none of them may be filled alone.
GameObject& buildLevel(World& world, const LevelDescription& d, const LevelUi& ui) {
    GameObject& root = world.createObject("Level" + std::to_string(d.number));
    root.setActive(false); // the registry activates the level being played
    Level& level = root.addComponent<Level>();
    // The story takes index 0, which shifts the task texts by one: task i has its text at i + 1.
    // Two tasks give three texts.
    level.taskTexts.push_back(d.story);
    for (size_t i = 0; i < d.tasks.size(); ++i) {
        const LevelTaskDescription& t = d.tasks[i];
        GameObject& taskObject = marker(world, "Task" + std::to_string(i), t.goal, &root.transform());
        ReachGoal& goal = taskObject.addComponent<ReachGoal>();
        goal.player = *ui.player;
        goal.radius = t.goalRadius;
        // The root is inactive, so no caption reaches the HUD line while the levels are being
        // built.
        TaskCaption& caption = taskObject.addComponent<TaskCaption>();
        caption.line = *ui.taskLine;
        caption.caption = t.text;
        level.tasks.emplace_back(taskObject);
        level.taskTexts.push_back(t.text);

        GameObject& cut = world.createObject("CutScene" + std::to_string(i), &root.transform());
        GameObject& eye = world.createObject("Camera", &cut.transform());
        Camera& camera = eye.addComponent<Camera>();
        camera.depth = 10.0f; // over the player's camera while it plays
        camera.fieldOfView = 55.0f;
        CutSceneCamera& path = eye.addComponent<CutSceneCamera>();
        path.from = t.cameraFrom;
        path.to = t.cameraTo;
        path.lookAt = t.cameraLooksAt;
        path.seconds = t.cutSceneSeconds;
        // The strip lives on the shared captions canvas, not under the level's root, so hiding the
        // level does not hide it; CutSceneCamera holds the reference for that. Level and task
        // number keep the names apart, as in Caption2_0.
        Image& strip =
            ui::createImage(*ui.captions, "Caption" + std::to_string(d.number) + "_" + std::to_string(i),
                            Color{0.0f, 0.0f, 0.0f, 0.65f});
        rectOf(strip.gameObject()).setAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        rectOf(strip.gameObject()).pivot = {0.5f, 0.0f};
        rectOf(strip.gameObject()).sizeDelta = {0.0f, 120.0f};
        strip.raycastTarget = false;
        Label& line =
            ui::createLabel(strip.transform(), "Text", t.cutSceneCaption, 34.0f, TextAnchor::MiddleCenter);
        rectOf(line.gameObject()).stretch(12.0f);
        strip.gameObject().setActive(false);
        path.caption = strip.gameObject(); // shown and hidden with its cut-scene
        cut.setActive(false);
        level.cutScenes.emplace_back(cut);
        // The same value as path.seconds, so the level and the camera agree on how long the
        // cut-scene lasts.
        level.cutSceneTime.push_back(t.cutSceneSeconds);
    }
    return root;
}

// ---- The place ---------------------------------------------------------------------------------

void buildStreet(World& world) {
    // Positions here belong with the goals in makeLevels: the van's near end is at z 10.75 and the
    // first goal at 10; the back door's near face is at z 7.5 and its goal at 6. Move one and the
    // other has to follow.
    GameObject& street = world.createObject("Street");
    Transform* s = &street.transform();
    GameObject& ground =
        props::block(world, "Ground", {0, -0.1f, 0}, {60.0f, 0.2f, 60.0f}, Color::fromHex(0x5b7a4a), s);
    ground.addComponent<BoxCollider>();
    // Thin layers at rising heights avoid flicker: the ground's top is at 0, the road's at 0.01
    // and the stripes' at 0.017.
    props::block(world, "Road", {0, 0.005f, 0}, {6.0f, 0.01f, 40.0f}, Color::fromHex(0x3a3e44), s);
    for (int i = 0; i < 8; ++i)
        props::block(world, "Stripe" + std::to_string(i), {0, 0.012f, -16.0f + float(i) * 4.6f},
                     {0.15f, 0.01f, 2.0f}, Color::fromHex(0xe8e8e0), s);
    struct House {
        Vec3 at;
        Vec3 size;
        uint32_t colour;
    };
    const House houses[] = {{{-11, 2.0f, -8}, {6, 4, 6}, 0xc97b5a},
                            {{11, 2.5f, -6}, {6, 5, 7}, 0x7a9cc9},
                            {{12, 2.0f, 10}, {5, 4, 6}, 0xd9c27a},
                            {{-12, 1.8f, 12}, {6, 3.6f, 6}, 0x9c7ac9}};
    int n = 0;
    for (const House& h : houses) {
        GameObject& house =
            props::block(world, "House" + std::to_string(n++), h.at, h.size, Color::fromHex(h.colour), s);
        house.addComponent<BoxCollider>();
    }
    // The van at the end of the street and the crates in the yard.
    GameObject& van =
        props::block(world, "Van", {0, 1.1f, 13.0f}, {2.2f, 2.0f, 4.5f}, Color::fromHex(0xf0f0f0), s);
    van.addComponent<BoxCollider>();
    // Larger than the van by 0.02 in width and length, so it stands out 0.01 on each side instead
    // of sharing the van's surfaces.
    props::block(world, "VanStripe", {0, 1.1f, 13.0f}, {2.22f, 0.3f, 4.52f}, Color::fromHex(0xf2a93b), s);
    // Crates 0 and 1 stand side by side, 0.9 apart; crate 2 has i % 2 = 0 and i / 2 = 1, so it
    // sits on crate 0 at height 1.2.
    for (int i = 0; i < 3; ++i)
        props::block(world, "Crate" + std::to_string(i),
                     {-10.5f + float(i % 2) * 0.9f, 0.4f + float(i / 2) * 0.8f, 1.0f}, {0.8f, 0.8f, 0.8f},
                     Color::fromHex(0xc19a6b), s);
    props::block(world, "BackDoor", {9.0f, 1.1f, 7.6f}, {1.4f, 2.2f, 0.2f}, Color::fromHex(0x6b4a2f), s);

    GameObject& sun = world.createObject("Sun", s);
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    Light& light = sun.addComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = 0.85f;
    light.color = Color::fromHex(0xfff1dc);
}

// ---- Panels ------------------------------------------------------------------------------------

Button& panelButton(Transform& card, const std::string& name, const std::string& caption, float x,
                    Color color, std::function<void()> onClick) {
    // Sits in the card's bottom row, `x` units from the middle and 70 units up. At 230 wide,
    // offsets of -130 and 130 leave a 30 unit gap, and three buttons at -245, 0 and 245 leave 15.
    return button(card, name, caption, {0.5f, 0.0f}, {x, 70.0f}, {230.0f, 64.0f}, color, std::move(onClick));
}

} // namespace

// Built on the first call and kept for the rest of the run, so the reference stays valid and every
// rebuild of the scene uses the same list.
const std::vector<LevelDescription>& gamePlayLevels() {
    static const std::vector<LevelDescription> levels = makeLevels();
    return levels;
}

// Fills the world with the whole scene. The order matters: layers are defined before the player is
// put on one, panels exist before they are wired, and the registry is activated when its last
// field is set.
void buildGamePlayScene(World& world) {
    resetGlobalFlags();
    GameLayers::define(world.layers());
    // Time must run from the start, as ControlsFollowCanvas blocks the player while the scale is
    // 0.
    world.time().timeScale = 1.0f;
    world.system<Renderer>().ambientColor = Color{0.32f, 0.33f, 0.36f, 1.0f};
    buildStreet(world);

    // The registry is filled before it wakes up: it places the player and picks the level.
    GameObject& refsObject = world.createObject("GamePlayReferences");
    refsObject.setActive(false);
    GamePlayReferences& refs = refsObject.addComponent<GamePlayReferences>();

    // ---- Sound ------------------------------------------------------------------------------
    ClipBank& clips = world.system<ClipBank>();
    runMusic(world);
    GameObject& soundsObject = world.createObject("Sounds");
    SoundController& sounds = soundsObject.addComponent<SoundController>();
    // Makes one child object for each sound, so the sounds do not share a source and one does not
    // cut off another.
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
    overview.transform().setPosition({0.0f, 14.0f, -20.0f});
    overview.transform().lookAt({0.0f, 0.0f, 4.0f});
    overview.addComponent<Camera>().depth = -10.0f;

    // ---- The player ---------------------------------------------------------------------------
    GameObject& player = world.createObject("Player");
    GameObject& eye = world.createObject("PlayerCamera", &player.transform());
    eye.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    eye.addComponent<Camera>().fieldOfView = 62.0f;
    FirstPersonController& walker = player.addComponent<FirstPersonController>();
    walker.cameraPivot = eye.transform();
    // Done after the camera was attached, because the recursive call reaches only children that
    // already exist.
    player.setLayerRecursively(world.layers().nameToLayer(GameLayers::Player));

    // ---- The controls: stick, look area, pause button, task line, timer -------------------------
    Canvas& controls = ui::createCanvas(world, "Controls", 10);
    Transform& c = controls.transform();
    // Created before the stick: later siblings lie on top, so a touch on the stick goes to the
    // stick and not to the look area behind it.
    ui::createLookArea(c, "LookArea");
    OnScreenJoystick& stick = ui::createJoystick(c, "Joystick", 220.0f);
    rectOf(stick.gameObject()).place({0.0f, 0.0f}, {220.0f, 220.0f}, {150.0f, 150.0f});
    rectOf(stick.gameObject()).pivot = Vec2(0.5f);
    Image& taskPanel = ui::createImage(c, "TaskPanel", Color{0.06f, 0.09f, 0.14f, 0.8f}, {700.0f, 56.0f});
    ui::roundCorners(taskPanel, 14.0f);
    taskPanel.raycastTarget = false;
    rectOf(taskPanel.gameObject()).place({0.5f, 1.0f}, {700.0f, 56.0f}, {0.0f, -52.0f});
    Label& taskLine = ui::createLabel(taskPanel.transform(), "TaskLine", "", 26.0f, TextAnchor::MiddleCenter);
    rectOf(taskLine.gameObject()).stretch(10.0f);
    Label& timeText = ui::createLabel(c, "TimeText", "", 34.0f, TextAnchor::MiddleCenter, {160.0f, 50.0f});
    rectOf(timeText.gameObject()).place({1.0f, 1.0f}, {160.0f, 50.0f}, {-110.0f, -52.0f});
    timeText.bold = true;
    // Separate from the player and the canvas, so that it still updates when either of them is
    // switched off.
    GameObject& controlsGlue = world.createObject("ControlsGlue");
    ControlsFollowCanvas& glue = controlsGlue.addComponent<ControlsFollowCanvas>();
    glue.player = walker;
    glue.controls = controls;

    // ---- Panels ---------------------------------------------------------------------------------
    Canvas& panels = ui::createCanvas(world, "Panels", 30);
    Transform& p = panels.transform();
    GameObject& flow = world.createObject("GameFlow");
    GamePlayManager& manager = flow.addComponent<GamePlayManager>();
    // Button handlers below keep references to this component and the next, so the flow object
    // must live as long as the panels.
    GamePlayBtns& btns = flow.addComponent<GamePlayBtns>();
    UIButtons& uiButtons = flow.addComponent<UIButtons>();
    (void)manager;

    button(c, "PauseButton", "II", {0.0f, 1.0f}, {70.0f, -52.0f}, {72.0f, 64.0f}, kGrey,
           [&btns] { btns.Pause(); });

    // The title is left blank here, because the level played is only worked out near the end of
    // the function; modal() still creates the label.
    GameObject& story = modal(p, "StoryPanel", "", {820.0f, 440.0f});
    Transform& storyCard = cardOf(story);
    // The heading is the first child modal() gives a card, so this line depends on that order.
    Label& storyTitle = *storyCard.child(0)->gameObject().getComponent<Label>();
    Label& storyText = text(storyCard, "TaskText", "", 190.0f, 30.0f);
    // Looks the level up when pressed, not when built: which level is active is not settled yet at
    // this point. With no current level the press does nothing.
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
    text(failedCard, "Text", "Time ran out. Try again?", 140.0f, 28.0f);
    panelButton(failedCard, "RestartButton", "Restart", -130.0f, kAccent,
                [&uiButtons] { uiButtons.Restart(); });
    panelButton(failedCard, "MenuButton", "Main menu", 130.0f, kGrey, [&uiButtons] { uiButtons.MainMenu(); });

    GameObject& objective = modal(p, "ObjectivePanel", "How to play", {760.0f, 400.0f});
    Transform& objectiveCard = cardOf(objective);
    text(objectiveCard, "Text",
         "Walk with the stick (or W A S D) and look by dragging. Go to the glowing marker to finish each "
         "task.",
         160.0f, 28.0f);
    // `objective` is a reference to a world object, so the captured name stays usable after this
    // function returns, for as long as the panel exists.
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
    timeUp.addComponent<TimeUp>();
    // Stays inactive until the timer shows it, since being enabled is what reports the failure.
    timeUp.setActive(false);

    Image& fade = ui::createImage(p, "Fade", Color{0.0f, 0.0f, 0.0f, 1.0f});
    rectOf(fade.gameObject()).stretch();
    fade.gameObject().setActive(false);

    // Restart and next level load the same scene, which picks its level from the saved number; the
    // restart is the one screen that passes no ad.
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

    // ---- The levels -----------------------------------------------------------------------------
    Canvas& captions = ui::createCanvas(world, "Captions", 20);
    LevelUi levelUi{&player.transform(), &taskLine, &captions.transform()};
    const std::vector<LevelDescription>& levels = gamePlayLevels();
    // One pass fills PlayerPos and Levels together, so level n has its start and its tree at index
    // n - 1 in both.
    for (const LevelDescription& d : levels) {
        GameObject& start = world.createObject("PlayerStart" + std::to_string(d.number));
        start.transform().setPosition(d.start);
        start.transform().setEulerAngles({0.0f, d.startYaw, 0.0f});
        refs.PlayerPos.emplace_back(start.transform());
        refs.Levels.emplace_back(buildLevel(world, d, levelUi));
    }

    // The first level is played on foot with the player placed at its start; the others move the
    // player as a whole, so all three schemes use the walking player.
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
    // From here on the registry may wake and read its fields; a reference assigned later would
    // come too late for that.
    refsObject.setActive(true);

    // The level being played (the registry decides the same way when it wakes): its title, its timer.
    const int saved = _GamePrefs::GetCurrentLevelNumber();
    // A saved number of 0, or one past the last level, falls back to level 1, which also keeps the
    // index below in range. Change this rule together with the registry's, or the title and timer
    // belong to another level.
    const int played = saved >= 1 && saved <= int(levels.size()) ? saved : 1;
    const LevelDescription& now = levels[size_t(played - 1)];
    storyTitle.text = now.title;
    if (now.timeLimit > 0.0f) {
        // Added to the shared flow object only for timed levels; when time runs out it shows
        // `timeUp`, whose component fails the level.
        Timer& timer = flow.addComponent<Timer>();
        timer.timeText = timeText;
        timer.levelFailed = timeUp;
        Timer::timeRemaining = now.timeLimit;
    } else {
        // timeRemaining is static and outlives the scene, so a value from an earlier timed level
        // has to be cleared.
        Timer::timeRemaining = 0.0f;
    }
    // Panels over the task line and each other in the order they may stack.
    for (GameObject* top : {&rateUs, &watchAd, &noInternet, &fade.gameObject()})
        top->transform().setAsLastSibling();
    // Has to come after the loop above, which moved the fade to the top. The final order ends with
    // fade, menu, restart, next, so a loading screen covers everything else on this canvas.
    for (LoadingScreen* screen : {&toMenu, &again, &next})
        screen->transform().setAsLastSibling();
}
