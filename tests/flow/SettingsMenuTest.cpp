#include "GameTestWorld.h"

#include "flow/BackKey.h"
#include "flow/SettingsMenu.h"
#include "platform/input/Input.h"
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

} // namespace
