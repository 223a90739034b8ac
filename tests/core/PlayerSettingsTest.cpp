#include "GameTestWorld.h"

#include "core/PlayerSettings.h"
#include "core/SavedKeys.h"
#include "platform/TempDir.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"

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
    };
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
    for (const char* saved : {"flux-capacitor", "escape"}) {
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
