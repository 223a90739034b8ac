#include "platform/input/VirtualControls.h"
#include "platform/World.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

World::Config fixed() {
    return World::Config{1.0f / 60.0f, 1};
}

// "d" down, "h" held, "u" up, "-" nothing: one letter per frame.
std::string buttonTrace(World& world, std::vector<void (*)(VirtualControls&, Input&)> beforeFrames) {
    VirtualControls& controls = world.system<VirtualControls>();
    Input& input = world.system<Input>();
    std::string trace;
    for (auto before : beforeFrames) {
        // A null entry stands for a frame without new input, which is how a hold or an idle frame
        // is written.
        if (before) before(controls, input);
        world.step();
        // Down and up are tested before held, so an edge wins over the held state in the same
        // frame. Press, two idle frames, release and one more idle frame give "dhhu-".
        trace += controls.getButtonDown("Interact") ? 'd'
                 : controls.getButtonUp("Interact") ? 'u'
                 : controls.getButton("Interact")   ? 'h'
                                                    : '-';
    }
    return trace;
}

TEST(VirtualControls, edgesOfAButtonLastExactlyOneFrame) {
    using Feed = void (*)(VirtualControls&, Input&);
    // These lambdas capture nothing, which lets them convert to the plain function pointers that
    // buttonTrace takes.
    const Feed press = [](VirtualControls& c, Input&) { c.press("Interact"); };
    const Feed release = [](VirtualControls& c, Input&) { c.release("Interact"); };
    // Press and release both come before one step. The expected "du-" means the press is reported
    // in the first frame and the release is held back to the next, so a quick tap is not lost.
    const Feed tap = [](VirtualControls& c, Input&) {
        c.press("Interact");
        c.release("Interact");
    };
    const Feed keyDown = [](VirtualControls&, Input& i) { i.injectKey(Key::I, true); };
    const Feed keyUp = [](VirtualControls&, Input& i) { i.injectKey(Key::I, false); };
    const Feed keyTap = [](VirtualControls&, Input& i) {
        i.injectKey(Key::I, true);
        i.injectKey(Key::I, false);
    };
    const Feed repeatedPress = [](VirtualControls& c, Input&) {
        c.press("Interact");
        c.press("Interact");
        c.press("Interact");
    };
    // The trace has one letter for each entry in frames, so the two must have the same length.
    struct Case {
        const char* what;
        std::vector<Feed> frames;
        const char* trace;
    };
    const Case cases[] = {
        {"press, hold, release", {press, nullptr, nullptr, release, nullptr}, "dhhu-"},
        {"a tap between two frames", {tap, nullptr, nullptr}, "du-"},
        {"the I key stands in", {keyDown, nullptr, keyUp, nullptr}, "dhu-"},
        {"a key tap between two frames", {keyTap, nullptr, nullptr}, "du-"},
        {"a repeated press is one press", {repeatedPress, nullptr, release, nullptr}, "dhu-"},
        {"a release without a press is nothing", {release, nullptr}, "--"},
        {"a press while held adds no edge", {press, press, release, nullptr}, "dhu-"},
    };
    for (const Case& c : cases) {
        // A button left held by one case would otherwise hide the press edge of the next.
        World world(fixed());
        EXPECT_EQ(buttonTrace(world, c.frames), c.trace) << c.what;
    }
}

// Buttons are looked up by name, and asking for one that nothing has ever pressed is allowed and
// gives false for all three queries.
TEST(VirtualControls, unknownButtonsReadAsUntouched) {
    World world(fixed());
    VirtualControls& controls = world.system<VirtualControls>();
    world.step();
    EXPECT_FALSE(controls.getButtonDown("Nope"));
    EXPECT_FALSE(controls.getButton("Nope"));
    EXPECT_FALSE(controls.getButtonUp("Nope"));
}

TEST(VirtualControls, theJoystickAddsKeysAndStickClampedToTheUnitCircle) {
    struct Case {
        const char* what;
        std::vector<Key> keys;
        Vec2 stick;
        Vec2 expected;
    };
    // W and D add up to (1, 1), whose length is about 1.414. Scaled back to length 1, each part
    // becomes the square root of 0.5, about 0.707.
    const float d = std::sqrt(0.5f);
    // The sum is clamped, not each source alone: W with the stick at (1, 0) also makes (1, 1) and
    // ends at (d, d). The dead zone case has a length of about 0.07, below the default threshold.
    const Case cases[] = {
        {"W forward", {Key::W}, Vec2(0), Vec2(0, 1)},
        {"W and D diagonal", {Key::W, Key::D}, Vec2(0), Vec2(d, d)},
        {"A and S diagonal", {Key::A, Key::S}, Vec2(0), Vec2(-d, -d)},
        {"W and S cancel", {Key::W, Key::S}, Vec2(0), Vec2(0, 0)},
        {"arrows as WASD", {Key::Left}, Vec2(0), Vec2(-1, 0)},
        {"stick in the dead zone", {}, Vec2(0.05f, 0.05f), Vec2(0, 0)},
        {"stick at full deflection", {}, Vec2(0, -1), Vec2(0, -1)},
        {"stick past the rim", {}, Vec2(3, 0), Vec2(1, 0)},
        {"stick and key", {Key::W}, Vec2(1, 0), Vec2(d, d)},
        {"stick not a number", {}, Vec2(std::nanf(""), 0), Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world(fixed());
        Input& input = world.system<Input>();
        VirtualControls& controls = world.system<VirtualControls>();
        for (Key k : c.keys)
            input.injectKey(k, true);
        controls.setStick(c.stick);
        world.step();
        // A NaN that got through would fail here, since a comparison with NaN is never true.
        EXPECT_NEAR(controls.joystick().x, c.expected.x, 1e-5f);
        EXPECT_NEAR(controls.joystick().y, c.expected.y, 1e-5f);
        // The tolerance allows for rounding when a vector is scaled to length 1.
        EXPECT_LE(glm::length(controls.joystick()), 1.0f + 1e-5f);
    }
}

TEST(VirtualControls, stickDeflectionGrowsFromZeroPastTheDeadZone) {
    World world(fixed());
    VirtualControls& controls = world.system<VirtualControls>();
    controls.stickDeadZone = 0.2f;
    controls.setStick(Vec2(0.6f, 0));
    world.step();
    // The range past the dead zone is stretched back to 0 to 1: (0.6 - 0.2) / (1 - 0.2) = 0.5.
    // Without the stretch the value would jump straight to 0.2 at the edge.
    EXPECT_NEAR(controls.joystick().x, 0.5f, 1e-5f);
}

TEST(VirtualControls, lookAddsUpOnceAndMouseLookIsScaled) {
    World world(fixed());
    Input& input = world.system<Input>();
    VirtualControls& controls = world.system<VirtualControls>();
    controls.addLook(Vec2(2, 1));
    controls.addLook(Vec2(1, 0));
    input.injectMouseLook(Vec2(10, 20)); // pixels; screen y points down, so pitch goes down
    world.step();
    // The two addLook calls sum to (3, 1), and the mouse pixels are added on top after scaling.
    EXPECT_NEAR(controls.look().x, 3.0f + 10 * controls.lookDegreesPerPixel, 1e-5f);
    EXPECT_NEAR(controls.look().y, 1.0f - 20 * controls.lookDegreesPerPixel, 1e-5f);
    // No look input arrives before this step, so the total must drop to zero and not turn the view
    // a second time.
    world.step();
    EXPECT_EQ(controls.look(), Vec2(0));
}

TEST(Input, keyAndPointerEdgesLastOneFrame) {
    World world(fixed());
    Input& input = world.system<Input>();
    input.injectKey(Key::Escape, true);
    input.injectPointerButton(Vec2(100, 50), true);
    world.step();
    EXPECT_TRUE(input.getKeyDown(Key::Escape));
    // Escape doubles as the back action.
    EXPECT_TRUE(input.backPressed());
    EXPECT_TRUE(input.getKey(Key::Escape));
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), Vec2(100, 50));
    world.step();
    EXPECT_FALSE(input.getKeyDown(Key::Escape));
    EXPECT_TRUE(input.getKey(Key::Escape));
    EXPECT_FALSE(input.pointerPressed());
    EXPECT_TRUE(input.pointerHeld());
    input.injectKey(Key::Escape, false);
    // The move and the release fall in the same frame at different points. The delta spans both,
    // from (100, 50) to (120, 40), which gives (20, -10).
    input.injectPointerMove(Vec2(110, 40));
    input.injectPointerButton(Vec2(120, 40), false);
    world.step();
    EXPECT_TRUE(input.getKeyUp(Key::Escape));
    EXPECT_FALSE(input.getKey(Key::Escape));
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_EQ(input.pointerDelta(), Vec2(20, -10));
    world.step();
    EXPECT_FALSE(input.getKeyUp(Key::Escape));
    EXPECT_FALSE(input.pointerReleased());
    EXPECT_EQ(input.pointerDelta(), Vec2(0));
}

// Keys below and above the valid range are tried for both injecting and reading, so each path has
// to check the range before it uses the key as an index.
TEST(Input, keysOutsideTheTableAndNonFiniteMotionAreIgnored) {
    World world(fixed());
    Input& input = world.system<Input>();
    input.injectKey(Key(-3), true);
    input.injectKey(Key(int(Key::Count) + 7), true);
    input.injectPointerMove(Vec2(INFINITY, 0));
    // One bad component discards the whole vector: the valid 1 in y must not appear in the delta
    // either.
    input.injectMouseLook(Vec2(std::nanf(""), 1));
    world.step();
    EXPECT_FALSE(input.getKey(Key(-3)));
    EXPECT_FALSE(input.getKeyDown(Key(int(Key::Count) + 7)));
    EXPECT_EQ(input.pointerPosition(), Vec2(0));
    EXPECT_EQ(input.mouseLookDelta(), Vec2(0));
}

TEST(Input, touchesKeepTheirIdsAndShowBothEdgesOfAQuickTap) {
    World world(fixed());
    Input& input = world.system<Input>();
    input.injectTouch(7, Vec2(10, 10), true);   // the stick finger
    input.injectTouch(9, Vec2(500, 300), true); // a tap, lifted before the frame
    input.injectTouch(9, Vec2(500, 300), false);
    world.step();
    // Asserted, not just expected, because the lines below index the touches and must not run with
    // fewer than two.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).id, 7);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(1).id, 9);
    // Finger 9 has already lifted, yet it is first shown as Began. Its Ended phase follows in the
    // next frame.
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Began);

    input.injectTouchMove(7, Vec2(30, 5));
    world.step();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Moved);
    // From (10, 10) to (30, 5) is a delta of (20, -5).
    EXPECT_EQ(input.touch(0).delta, Vec2(20, -5));
    EXPECT_EQ(input.touch(1).phase, TouchPhase::Ended);

    // An ended touch is listed for one frame only, so finger 9 is gone now, while finger 7 stays
    // and turns Stationary because it did not move.
    world.step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).id, 7);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Stationary);
    input.injectTouch(7, Vec2(30, 5), false);
    input.injectTouchMove(42, Vec2(1, 1)); // never went down
    world.step();
    // The count of 1 is finger 7 in its Ended frame; the move for the unknown id 42 must not
    // create a touch.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(0).phase, TouchPhase::Ended);
    world.step();
    EXPECT_EQ(input.touchCount(), 0);
}

} // namespace

namespace {

// Automatic: shown until a key, a mouse button or a captured mouse move, and again on a touch;
// Show and Hide hold whatever is used.
TEST(VirtualControls, theOnScreenControlsHideWhileKeysAndMouseAreInUseAndShowOnTouch) {
    struct Case {
        OnScreenControls mode;
        const char* expected; // shown after: nothing, a key, a touch, a mouse look, a mouse button
    };
    for (const Case& c : {Case{OnScreenControls::Automatic, "+-+-+-"}, Case{OnScreenControls::Show, "++++++"},
                          Case{OnScreenControls::Hide, "------"}}) {
        World world(fixed());
        VirtualControls& controls = world.system<VirtualControls>();
        Input& input = world.system<Input>();
        controls.onScreenControls = c.mode;
        std::string trace;
        auto note = [&] {
            world.step();
            trace += controls.onScreenControlsShown() ? '+' : '-';
        };
        note();
        input.injectKey(Key::W, true);
        note();
        input.injectTouch(1, {100.0f, 100.0f}, true);
        note();
        input.injectTouch(1, {100.0f, 100.0f}, false);
        input.injectMouseLook({4.0f, 0.0f});
        note();
        input.injectTouch(2, {100.0f, 100.0f}, true);
        note();
        input.injectMouseButton(MouseButton::Right, true);
        note();
        EXPECT_EQ(trace, c.expected) << int(c.mode);
    }
}

} // namespace
