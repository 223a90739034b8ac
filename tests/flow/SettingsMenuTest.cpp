#include "GameTestWorld.h"

#include "core/PlayerSettings.h"
#include "flow/BackKey.h"
#include "flow/SettingsMenu.h"
#include "platform/input/Input.h"
#include "platform/render/Display.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "scenes/SettingsPanelUi.h"

#include <gtest/gtest.h>

namespace {

struct Panel {
    GameTestWorld t;
    SettingsMenu* menu = nullptr;
    Panel() {
        BackKey& back = addBackKey(t.world);
        Canvas& canvas = ui::createCanvas(t.world, "Canvas");
        menu = &buildSettingsPanel(canvas.transform(), back, nullptr);
        t.world.step();
        menu->Open();
        t.world.step();
    }
    void press(Key key) {
        t.world.system<Input>().injectKey(key, true);
        t.world.step();
        t.world.system<Input>().injectKey(key, false);
        t.world.step();
    }
    std::string keyShown(Action action) { return menu->keys[size_t(action)]->text; }
    bool open() { return menu->panel->activeInHierarchy(); }
};

TEST(SettingsMenu, escapeCancelsTheWaitForAKeyAndLeavesThePanelOpen) {
    Panel p;
    EXPECT_EQ(p.keyShown(Action::Use), "I");
    p.menu->listen(Action::Use);
    EXPECT_EQ(p.keyShown(Action::Use), "Press a key\u2026");
    p.press(Key::Escape);
    EXPECT_TRUE(p.open());
    EXPECT_EQ(p.menu->listeningFor, -1);
    EXPECT_EQ(p.keyShown(Action::Use), "I");
    p.press(Key::Escape); // not waiting: the back key closes the panel
    EXPECT_FALSE(p.open());
}

TEST(SettingsMenu, theNextKeyIsBoundAndASwapIsNoted) {
    Panel p;
    p.menu->listen(Action::Use);
    p.press(Key::T);
    EXPECT_EQ(p.keyShown(Action::Use), "T");
    EXPECT_EQ(p.keyShown(Action::Throw), "I");
    EXPECT_EQ(p.menu->note->text, "T was on Throw: Throw is now on I");
    p.menu->ResetToDefaults();
    EXPECT_EQ(p.keyShown(Action::Use), "I");
    EXPECT_EQ(p.menu->note->text, "");
}

TEST(SettingsMenu, aMouseButtonIsBoundAsAKeyIs) {
    Panel p;
    p.menu->listen(Action::Throw);
    p.t.world.system<Input>().injectMouseButton(MouseButton::Middle, true);
    p.t.world.step();
    EXPECT_EQ(p.keyShown(Action::Throw), "Mouse Middle");
    EXPECT_EQ(p.menu->listeningFor, -1);
}

// A change of the screen's mode asks to be kept: kept it stays, unanswered it goes back after
// 15 seconds, and so does an answer of Go Back or the back key.
TEST(SettingsMenu, aChangeOfModeGoesBackUnlessKept) {
    enum class Answer { Keep, None, GoBack, BackKey };
    for (Answer answer : {Answer::Keep, Answer::None, Answer::GoBack, Answer::BackKey}) {
        SCOPED_TRACE(int(answer));
        Panel p;
        World& w = p.t.world;
        w.system<Display>().modes = {{1920, 1080}, {1280, 720}};
        PlayerSettings::set(w, PlayerSettings::Id::FullScreen, 1.0f);
        p.menu->stepResolution(+1);
        p.menu->stepResolution(+1); // two changes under one question: going back undoes both
        EXPECT_EQ((w.system<Display>().mode), (Display::Mode{1280, 720}));
        EXPECT_TRUE(p.menu->keepPanel->activeInHierarchy());
        EXPECT_EQ(p.menu->keepCountdown->text, "Going back in 15 s");
        EXPECT_EQ(p.menu->resolutionValue->text, "1280x720");
        w.step(60 * 5);
        EXPECT_EQ(p.menu->keepCountdown->text, "Going back in 10 s");
        switch (answer) {
        case Answer::Keep:
            p.menu->KeepSettings();
            break;
        case Answer::GoBack:
            p.menu->RevertSettings();
            break;
        case Answer::BackKey:
            p.press(Key::Escape);
            break;
        case Answer::None:
            break;
        }
        w.step(60 * 11);
        EXPECT_FALSE(p.menu->keepPanel->activeInHierarchy());
        EXPECT_TRUE(p.open()); // the settings stay open under the question
        const Display::Mode expected = answer == Answer::Keep ? Display::Mode{1280, 720} : Display::Mode{};
        EXPECT_EQ((w.system<Display>().mode), expected);
        EXPECT_EQ(p.menu->resolutionValue->text, answer == Answer::Keep ? "1280x720" : "Desktop");
        EXPECT_TRUE(w.system<Display>().fullscreen);
    }
    // Switching full screen itself asks too, and going back leaves the window as it was.
    Panel p;
    p.menu->step(PlayerSettings::Id::FullScreen, +1);
    EXPECT_TRUE(p.t.world.system<Display>().fullscreen);
    EXPECT_TRUE(p.menu->keepPanel->activeInHierarchy());
    p.t.world.step(60 * 16);
    EXPECT_FALSE(p.t.world.system<Display>().fullscreen);
}

} // namespace
