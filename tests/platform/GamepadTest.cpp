// A game controller working the game's controls: sticks walk and look, A uses, B is the back key,
// and the D-pad's pointer reaches on-screen buttons.
#include "UiTestSupport.h"

#include "platform/input/Gamepad.h"
#include "platform/input/VirtualControls.h"
#include "platform/ui/Button.h"

namespace {

class GamepadTest : public UiWorld {
protected:
    Gamepad& pad = world.system<Gamepad>();
    VirtualControls& controls = world.system<VirtualControls>();
};

TEST_F(GamepadTest, theLeftStickWalksPastItsDeadZoneAndTheRightStickLooks) {
    pad.setAxis(PadAxis::LeftY, -0.1f); // inside the dead zone
    world.step();
    EXPECT_EQ(controls.joystick(), Vec2(0.0f));
    pad.setAxis(PadAxis::LeftY, -1.0f); // pushed forward
    pad.setAxis(PadAxis::RightX, 1.0f);
    world.step();
    EXPECT_NEAR(controls.joystick().y, 1.0f, 1e-5f);
    EXPECT_GT(controls.look().x, 0.0f);
    pad.setAxis(PadAxis::LeftY, std::nanf("")); // a broken reading changes nothing
    world.step();
    EXPECT_NEAR(controls.joystick().y, 1.0f, 1e-5f);
}

TEST_F(GamepadTest, aUsesAndBIsTheBackKey) {
    pad.setButton(PadButton::A, true);
    pad.setButton(PadButton::B, true);
    world.step(2);
    EXPECT_TRUE(controls.getButton("Interact"));
    EXPECT_TRUE(input.getKey(Key::Escape));
    pad.setButton(PadButton::A, false);
    pad.setButton(PadButton::B, false);
    world.step(2);
    EXPECT_FALSE(controls.getButton("Interact"));
    EXPECT_FALSE(input.getKey(Key::Escape));
}

TEST_F(GamepadTest, theDpadPointerPressesAnOnScreenButton) {
    Button& button = ui::createButton(canvas.transform(), "Play", "Play");
    button.gameObject().getComponent<RectTransform>()->place({0.5f, 0.5f}, {200.0f, 60.0f}, {0.0f, 0.0f});
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    world.step();
    const Vec2 target = center(button);
    moveTo({0.0f, 0.0f});
    // Right and down until the pointer is over the button.
    for (int frame = 0; frame < 600 && (!pad.pointerInUse() || glm::length(pad.pointer() - target) > 12.0f);
         ++frame) {
        const Vec2 at = pad.pointerInUse() ? pad.pointer() : input.pointerPosition();
        pad.setButton(PadButton::DpadRight, at.x < target.x - 6.0f);
        pad.setButton(PadButton::DpadDown, at.y < target.y - 6.0f);
        world.step();
    }
    pad.setButton(PadButton::DpadRight, false);
    pad.setButton(PadButton::DpadDown, false);
    ASSERT_TRUE(pad.pointerInUse());
    pad.setButton(PadButton::A, true);
    world.step(2);
    pad.setButton(PadButton::A, false);
    world.step(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(controls.getButton("Interact")); // A pressed the pointer, not "Interact"
}

} // namespace
