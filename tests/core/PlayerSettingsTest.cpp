#include "GameTestWorld.h"

#include "core/PlayerSettings.h"
#include "core/SavedKeys.h"
#include "platform/Screen.h"
#include "platform/TempDir.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "story/CutScenePath.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using PlayerSettings::Id;

// A run of the game on a data folder: the settings applied at start as the program applies them,
// and a player whose camera takes the field of view.
struct GameRun {
    GameTestWorld t;
    FirstPersonController* player = nullptr;

    explicit GameRun(const std::filesystem::path& dir) {
        t.world.system<Prefs>().open(dir);
        player = &t.object("Player").addComponent<FirstPersonController>();
        t.world.step();
        PlayerSettings::apply(t.world);
    }
    void quit() { t.world.applicationQuit(); }
    // Degrees turned by a mouse move of 10 pixels right and 10 up.
    Vec2 lookFromMouse() {
        t.world.system<Input>().injectMouseLook(Vec2(10.0f, -10.0f));
        t.world.step();
        return t.world.system<VirtualControls>().look();
    }
    // Degrees turned in one frame with the right stick fully to the right.
    float lookFromPad() {
        Gamepad& pad = t.world.system<Gamepad>();
        pad.setAxis(PadAxis::RightX, 1.0f);
        t.world.step();
        pad.setAxis(PadAxis::RightX, 0.0f);
        return t.world.system<VirtualControls>().look().x;
    }
    // The walk from the left stick a third of the way over.
    float walkFromPad() {
        Gamepad& pad = t.world.system<Gamepad>();
        pad.setAxis(PadAxis::LeftX, 0.3f);
        t.world.step();
        pad.setAxis(PadAxis::LeftX, 0.0f);
        return t.world.system<VirtualControls>().joystick().x;
    }
};

struct Case {
    Id id;
    float value;
    std::function<void(GameRun&)> applied;
};

TEST(PlayerSettings, eachSettingIsThereAndAppliedAfterARestart) {
    AudioSource music, effect;
    music.music = true;
    const Case cases[] = {
        {Id::MouseSensitivity, 2.0f,
         [](GameRun& r) {
             EXPECT_NEAR(r.lookFromMouse().x, 10.0f * 2.0f * PlayerSettings::kDegreesPerPixel, 1e-4f);
         }},
        {Id::InvertLook, 1.0f,
         [](GameRun& r) { EXPECT_LT(r.lookFromMouse().y, 0.0f); }}, // mouse up looks down
        {Id::FieldOfView, 90.0f, [](GameRun& r) { EXPECT_FLOAT_EQ(r.player->camera()->fieldOfView, 90.0f); }},
        {Id::FullScreen, 1.0f, [](GameRun& r) { EXPECT_TRUE(r.t.world.system<Display>().fullscreen); }},
        {Id::VerticalSync, 0.0f,
         [](GameRun& r) { EXPECT_EQ(r.t.world.system<Display>().swapInterval(), 0); }},
        {Id::FrameRateLimit, 30.0f,
         [](GameRun& r) { EXPECT_EQ(r.t.world.system<Display>().frameRateLimit, 30); }},
        {Id::Brightness, 1.25f,
         [](GameRun& r) { EXPECT_FLOAT_EQ(r.t.world.system<Renderer>().brightness, 1.25f); }},
        {Id::MasterVolume, 0.5f,
         [&](GameRun& r) {
             EXPECT_FLOAT_EQ(r.t.world.system<Audio>().gainOf(music), 0.5f);
             EXPECT_FLOAT_EQ(r.t.world.system<Audio>().gainOf(effect), 0.5f);
         }},
        {Id::MusicVolume, 0.3f,
         [&](GameRun& r) {
             EXPECT_FLOAT_EQ(r.t.world.system<Audio>().gainOf(music), 0.3f);
             EXPECT_FLOAT_EQ(r.t.world.system<Audio>().gainOf(effect), 1.0f);
         }},
        {Id::EffectsVolume, 0.2f,
         [&](GameRun& r) {
             EXPECT_FLOAT_EQ(r.t.world.system<Audio>().gainOf(effect), 0.2f);
             EXPECT_FLOAT_EQ(r.t.world.system<Audio>().gainOf(music), 1.0f);
         }},
        {Id::PadSensitivity, 2.0f,
         [](GameRun& r) {
             EXPECT_NEAR(r.lookFromPad(), 2.0f * PlayerSettings::kPadDegreesPerSecond / 60.0f, 1e-3f);
         }},
        {Id::StickDeadZone, 0.4f, [](GameRun& r) { EXPECT_FLOAT_EQ(r.walkFromPad(), 0.0f); }},
        {Id::OnScreenControls, 2.0f,
         [](GameRun& r) { EXPECT_FALSE(r.t.world.system<VirtualControls>().onScreenControlsShown()); }},
        {Id::UiScale, 0.9f,
         [](GameRun& r) {
             Canvas& canvas = ui::createCanvas(r.t.world, "Canvas");
             EXPECT_NEAR(canvas.scaleFactor(), 0.9f, 1e-4f); // 1280 x 720, the layout's own size
         }},
        {Id::HoldToCarry, 1.0f,
         [](GameRun& r) { EXPECT_FLOAT_EQ(PlayerSettings::get(r.t.world, Id::HoldToCarry), 1.0f); }},
        {Id::ReducedMotion, 1.0f,
         [](GameRun& r) {
             CutScenePath& path = r.t.object("CutScene").addComponent<CutScenePath>();
             r.t.world.step();
             EXPECT_TRUE(path.stillShots);
         }},
    };
    // Every setting of the panel is in the table.
    EXPECT_EQ(std::size(cases), size_t(PlayerSettings::kCount));
    for (const Case& c : cases) {
        SCOPED_TRACE(PlayerSettings::of(c.id).label);
        TempDir dir;
        {
            GameRun first(dir.path());
            PlayerSettings::set(first.t.world, c.id, c.value);
            c.applied(first); // at once
            first.quit();
        }
        GameRun again(dir.path());
        EXPECT_FLOAT_EQ(PlayerSettings::get(again.t.world, c.id), c.value);
        c.applied(again);
    }
}

TEST(PlayerSettings, aFreshInstallHasTheDefaultsAndASavedSensitivityOfZeroIsTheDefault) {
    TempDir dir;
    GameRun r(dir.path());
    EXPECT_FLOAT_EQ(r.t.world.system<VirtualControls>().lookDegreesPerPixel,
                    PlayerSettings::kDegreesPerPixel);
    EXPECT_FLOAT_EQ(r.player->camera()->fieldOfView, 60.0f);
    EXPECT_TRUE(r.t.world.system<Display>().vsync);
    EXPECT_EQ(r.t.world.system<Display>().frameRateLimit, 0);
    r.t.world.system<Prefs>().setFloat(SavedKeys::Senstivity, 0.0f); // as older saves hold it
    EXPECT_FLOAT_EQ(PlayerSettings::get(r.t.world, Id::MouseSensitivity), 1.0f);
    for (const LogLine& line : Log::lines())
        EXPECT_EQ(line.text.find("Senstivity"), std::string::npos) << line.text;
}

TEST(PlayerSettings, hostileSavedValuesAreRefusedWithAWarningAndTheDefaultUsed) {
    struct Hostile {
        const char* key;
        float value;
        Id id;
    };
    const Hostile cases[] = {
        {SavedKeys::MasterVolume, 7.0f, Id::MasterVolume},
        {SavedKeys::FieldOfView, -1.0f, Id::FieldOfView},
        {SavedKeys::FrameRateLimit, 45.0f, Id::FrameRateLimit}, // not one of its choices
        {SavedKeys::InvertLook, 0.5f, Id::InvertLook},
        {SavedKeys::Senstivity, -3.0f, Id::MouseSensitivity},
        {SavedKeys::Brightness, 9.0f, Id::Brightness},
        {SavedKeys::UiScale, 7.0f, Id::UiScale},
        {SavedKeys::OnScreenControls, 1.5f, Id::OnScreenControls},
        {SavedKeys::StickDeadZone, -1.0f, Id::StickDeadZone},
        {SavedKeys::PadSensitivity, 1e30f, Id::PadSensitivity},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.key);
        TempDir dir;
        {
            GameTestWorld t;
            t.world.system<Prefs>().open(dir.path());
            t.world.system<Prefs>().setFloat(c.key, c.value);
            t.world.step();
            t.world.applicationQuit();
        }
        GameRun r(dir.path());
        EXPECT_FLOAT_EQ(PlayerSettings::get(r.t.world, c.id), PlayerSettings::of(c.id).defaultValue);
        const std::string warning = std::string("The saved setting ") + c.key + " = ";
        bool warned = false;
        for (const LogLine& line : Log::lines())
            warned |= line.level == LogLevel::Warning && line.text.rfind(warning, 0) == 0;
        EXPECT_TRUE(warned);
    }
}

TEST(PlayerSettings, stepsStayInRangeWalkTheChoicesAndResetRestoresEveryDefault) {
    TempDir dir;
    GameRun r(dir.path());
    World& w = r.t.world;
    for (int i = 0; i < 20; ++i)
        PlayerSettings::stepBy(w, Id::FieldOfView, +1);
    EXPECT_FLOAT_EQ(PlayerSettings::get(w, Id::FieldOfView), 100.0f);
    EXPECT_EQ(PlayerSettings::shown(w, Id::FieldOfView), "100\u00b0");
    for (int i = 0; i < 20; ++i)
        PlayerSettings::stepBy(w, Id::MasterVolume, -1);
    EXPECT_FLOAT_EQ(PlayerSettings::get(w, Id::MasterVolume), 0.0f);
    EXPECT_EQ(PlayerSettings::shown(w, Id::MasterVolume), "0 %");
    // None, 30, 60, 120, None.
    const char* limits[] = {"30", "60", "120", "None"};
    for (const char* limit : limits) {
        PlayerSettings::stepBy(w, Id::FrameRateLimit, +1);
        EXPECT_EQ(PlayerSettings::shown(w, Id::FrameRateLimit), limit);
    }
    PlayerSettings::stepBy(w, Id::VerticalSync, +1);
    EXPECT_EQ(PlayerSettings::shown(w, Id::VerticalSync), "Off");
    PlayerSettings::resetToDefaults(w);
    for (const PlayerSettings::Setting& s : PlayerSettings::all())
        EXPECT_FLOAT_EQ(PlayerSettings::get(w, s.id), s.defaultValue) << s.label;
    EXPECT_FLOAT_EQ(w.system<Audio>().masterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(r.player->camera()->fieldOfView, 60.0f);
}

} // namespace

namespace {

TEST(PlayerSettings, aKeyBoundElsewhereIsSwappedWithANoteAndEscapeStaysTheBackKey) {
    TempDir dir;
    GameRun r(dir.path());
    World& w = r.t.world;
    VirtualControls& controls = w.system<VirtualControls>();
    EXPECT_EQ(PlayerSettings::rebind(w, Action::Use, Key::E), "");
    EXPECT_EQ(controls.keyOf(Action::Use), Key::E);
    EXPECT_EQ(PlayerSettings::rebind(w, Action::Throw, Key::E), "E was on Use: Use is now on T");
    EXPECT_EQ(controls.keyOf(Action::Throw), Key::E);
    EXPECT_EQ(controls.keyOf(Action::Use), Key::T);
    EXPECT_EQ(PlayerSettings::rebind(w, Action::Forward, Key::Escape), "Escape stays the back key");
    EXPECT_EQ(controls.keyOf(Action::Forward), Key::W);
    // The walk keys move the player as bound.
    PlayerSettings::rebind(w, Action::Forward, Key::Up);
    w.system<Input>().injectKey(Key::W, true);
    w.step();
    EXPECT_FLOAT_EQ(controls.joystick().y, 0.0f);
    PlayerSettings::resetToDefaults(w);
    w.step();
    EXPECT_FLOAT_EQ(controls.joystick().y, 1.0f);
    EXPECT_EQ(controls.keyOf(Action::Use), Key::I);
}

TEST(PlayerSettings, aSavedBindingToNoKeyOrToEscapeIsRefusedWithAWarning) {
    for (const char* saved : {"flux-capacitor", "escape", "mouse left"}) {
        SCOPED_TRACE(saved);
        TempDir dir;
        {
            GameTestWorld t;
            t.world.system<Prefs>().open(dir.path());
            t.world.system<Prefs>().setString(SavedKeys::KeyUse, saved);
            t.world.step();
            t.world.applicationQuit();
        }
        GameRun r(dir.path());
        EXPECT_EQ(r.t.world.system<VirtualControls>().keyOf(Action::Use), Key::I);
        bool warned = false;
        for (const LogLine& line : Log::lines())
            warned |= line.level == LogLevel::Warning && line.text.rfind("The saved setting KeyUse", 0) == 0;
        EXPECT_TRUE(warned);
    }
}

} // namespace

namespace {

TEST(PlayerSettings, anActionBoundToAMouseButtonIsWorkedByItAndSavedByName) {
    TempDir dir;
    {
        GameRun r(dir.path());
        EXPECT_EQ(PlayerSettings::rebind(r.t.world, Action::Use, MouseButton::Right), "");
        EXPECT_EQ(PlayerSettings::rebind(r.t.world, Action::Turn, MouseButton::Right),
                  "Mouse Right was on Use: Use is now on R");
        EXPECT_EQ(r.t.world.system<Prefs>().getString(SavedKeys::KeyTurn), "mouse right");
        r.quit();
    }
    GameRun r(dir.path());
    VirtualControls& controls = r.t.world.system<VirtualControls>();
    EXPECT_EQ(controls.keyOf(Action::Turn), Binding(MouseButton::Right));
    EXPECT_EQ(PlayerSettings::keyCaption(controls.keyOf(Action::Turn)), "Mouse Right");
    Input& input = r.t.world.system<Input>();
    input.injectMouseButton(MouseButton::Right, true);
    r.t.world.step();
    EXPECT_TRUE(controls.actionDown(Action::Turn));
    EXPECT_FALSE(controls.actionDown(Action::Use));
    input.injectKey(Key::R, true);
    input.injectMouseButton(MouseButton::Right, false);
    r.t.world.step();
    EXPECT_TRUE(controls.actionDown(Action::Use)); // R, Use's key since the swap
    EXPECT_TRUE(controls.actionUp(Action::Turn));
}

TEST(PlayerSettings, theResolutionIsKeptAsTextAndOneTheDisplayDoesNotListIsRefused) {
    TempDir dir;
    {
        GameRun r(dir.path());
        r.t.world.system<Display>().modes = {{1920, 1080}, {1280, 720}};
        EXPECT_EQ(PlayerSettings::shownResolution(r.t.world), "Desktop");
        PlayerSettings::stepResolution(r.t.world, +1);
        EXPECT_EQ(PlayerSettings::shownResolution(r.t.world), "1920x1080");
        PlayerSettings::stepResolution(r.t.world, +1);
        EXPECT_EQ((r.t.world.system<Display>().mode), (Display::Mode{1280, 720}));
        PlayerSettings::stepResolution(r.t.world, +1); // round to the desktop's again
        EXPECT_EQ(PlayerSettings::shownResolution(r.t.world), "Desktop");
        PlayerSettings::setResolution(r.t.world, {1280, 720});
        r.quit();
    }
    {
        GameRun r(dir.path());
        EXPECT_EQ((r.t.world.system<Display>().mode), (Display::Mode{1280, 720}));
        PlayerSettings::resetToDefaults(r.t.world);
        EXPECT_EQ((r.t.world.system<Display>().mode), (Display::Mode{}));
    }
    for (const char* saved : {"huge", "1280x720; drop", "0x0", "800x600"}) {
        SCOPED_TRACE(saved);
        Log::clear();
        GameRun r(dir.path());
        r.t.world.system<Display>().modes = {{1920, 1080}, {1280, 720}};
        r.t.world.system<Prefs>().setString(SavedKeys::Resolution, saved);
        PlayerSettings::apply(r.t.world);
        EXPECT_EQ((r.t.world.system<Display>().mode), (Display::Mode{}));
        bool warned = false;
        for (const LogLine& line : Log::lines())
            warned |=
                line.level == LogLevel::Warning && line.text.rfind("The saved setting Resolution", 0) == 0;
        EXPECT_TRUE(warned);
    }
}

TEST(PlayerSettings, theUiScaleGoesNoHigherThanTheWindowHoldsForEachCanvasAndShowsWhatItHolds) {
    TempDir dir;
    GameRun r(dir.path());
    World& w = r.t.world;
    Canvas& canvas = ui::createCanvas(w, "Canvas");
    PlayerSettings::set(w, Id::UiScale, 1.5f); // as a larger window may have left it
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
    EXPECT_EQ(PlayerSettings::shown(w, Id::UiScale), "100 %");
    PlayerSettings::stepBy(w, Id::UiScale, -1);
    EXPECT_EQ(PlayerSettings::shown(w, Id::UiScale), "90 %");
    PlayerSettings::stepBy(w, Id::UiScale, +1);
    PlayerSettings::stepBy(w, Id::UiScale, +1);
    EXPECT_FLOAT_EQ(PlayerSettings::get(w, Id::UiScale), 1.0f);
    for (int i = 0; i < 5; ++i)
        PlayerSettings::stepBy(w, Id::UiScale, -1);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.8f);

    // With a menu's canvas about, the menu grows as far as its own room allows and the HUD stays.
    Canvas& menu = ui::createCanvas(w, "Menu");
    menu.uiRoom = PlayerSettings::kPanelRoom;
    for (int i = 0; i < 10; ++i)
        PlayerSettings::stepBy(w, Id::UiScale, +1);
    EXPECT_EQ(PlayerSettings::shown(w, Id::UiScale), "112 %"); // 720 units hold 640 1.125 times
    EXPECT_FLOAT_EQ(menu.scaleFactor(), 1.125f);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
}

} // namespace
