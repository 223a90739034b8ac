// Press effects: the animation on release, the click held back 0.25 s of real time, and the shared
// switch that keeps a second button from taking a press meanwhile.
#include "uifx/PressEffect.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <string>

namespace {

// Four of these steps make exactly 0.25 s, so a test can stand one frame short of the delay (3
// steps, 0.1875 s) or right on it.
constexpr float kDt = 1.0f / 16.0f; // exact in binary: the effects' halves and quarters land on frames

class PressEffectTest : public ::testing::Test {
protected:
    World world{World::Config{kDt, 1}};
    Canvas& canvas = ui::createCanvas(world, "Canvas");

    // The pointers don't own anything: the button and its effect belong to the world. The count
    // goes up through a listener on the button's own click event.
    struct Pressable {
        Button* button;
        PressEffect* effect;
        int clicks = 0;
    };

    // The listener is added to the button before the effect component, so it is already in place
    // when the effect starts up. It captures a reference to the returned entry, which therefore
    // has to stay at one address for the whole test.
    Pressable& pressable(const std::string& name, Effect effect, bool withImage = true) {
        Pressable& p = made_.emplace_back();
        Button& b = ui::createButton(canvas.transform(), name, name);
        if (!withImage) world.destroy(*b.gameObject().getComponent<Image>());
        b.onClick.addListener([&p] { ++p.clicks; });
        p.button = &b;
        p.effect = &b.gameObject().addComponent<PressEffect>();
        p.effect->effect = effect;
        return p;
    }
    // Calls the handler directly with a default event, so no canvas hit test or real pointer takes
    // part.
    void down(Pressable& p) { p.effect->onPointerDown(PointerEvent{}); }
    void up(Pressable& p) { p.effect->onPointerUp(PointerEvent{}); }
    void pressAndRelease(Pressable& p) {
        down(p);
        up(p);
    }

    // A deque, because adding at its end leaves references to earlier elements valid. A vector
    // could move them as it grows, and the click listeners would count into freed memory.
    std::deque<Pressable> made_;
};

TEST_F(PressEffectTest, theClickRunsAQuarterSecondOfRealTimeAfterTheReleaseEvenWhilePaused) {
    for (float timeScale : {1.0f, 0.0f}) {
        Pressable& p = pressable("Play" + std::to_string(int(timeScale)), Effect::ScaleDown);
        world.step(6); // past the first five frames
        world.time().timeScale = timeScale;
        pressAndRelease(p);
        EXPECT_FALSE(PressEffect::canPress);
        // Real time is counted here: 3/16 s is still short of 0.25 s, and the next frame makes
        // 4/16 s. The second pass expects the same frames with the time scale at 0.
        world.step(3); // 0.1875 s
        EXPECT_EQ(p.clicks, 0);
        world.step(1); // 0.25 s
        EXPECT_EQ(p.clicks, 1) << "time scale " << timeScale;
        EXPECT_TRUE(PressEffect::canPress);
        // Another full delay goes by, which shows that one release gives one click and not a
        // repeating one.
        world.step(4);
        EXPECT_EQ(p.clicks, 1);
        world.time().timeScale = 1.0f;
    }
}

TEST_F(PressEffectTest, theButtonItselfNoLongerActsOnAClick) {
    Pressable& p = pressable("Buy", Effect::ScaleDown);
    world.step(1);
    // Clicks the button directly, without a press or release on the effect. The eight frames after
    // it are 0.5 s, twice the delay, so a late click would be counted too.
    p.button->click();
    world.step(8);
    EXPECT_EQ(p.clicks, 0);
    // The listener isn't lost: it is found on the effect's own event, from which the delayed click
    // reaches it.
    EXPECT_EQ(p.effect->buttonClickedEvent.listenerCount(), 1u);
}

TEST_F(PressEffectTest, aPendingClickKeepsOtherButtonsFromRecordingAPress) {
    Pressable& a = pressable("A", Effect::Pulse);
    Pressable& b = pressable("B", Effect::Pulse);
    world.step(6);
    pressAndRelease(a);
    pressAndRelease(b); // b never recorded a press: its release is ignored
    world.step(6);
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.clicks, 0);
    // The field still holds -1, the value that stands for no recorded press, because b was pressed
    // while the shared switch was off.
    EXPECT_EQ(b.effect->_lastPressedFrame, -1.0f);

    // Once a button has recorded a press, its later releases always animate and click.
    pressAndRelease(b);
    pressAndRelease(a); // a's press is not recorded now, but a has recorded one before
    world.step(6);
    EXPECT_EQ(a.clicks, 2);
    EXPECT_EQ(b.clicks, 1);
}

TEST_F(PressEffectTest, aButtonHiddenWhileItsClickIsPendingDoesNotLockTheOthers) {
    Pressable& a = pressable("Close", Effect::ScaleDown);
    Pressable& b = pressable("Other", Effect::ScaleDown);
    world.step(6);
    pressAndRelease(a);
    // No frame runs between hiding the button and the checks below, so the switch has to be given
    // back by the hiding itself and not by the pending delay.
    a.button->gameObject().setActive(false);
    EXPECT_TRUE(PressEffect::canPress);
    pressAndRelease(b);
    world.step(6);
    EXPECT_EQ(b.clicks, 1);
}

struct EffectCase {
    const char* name;
    Effect effect;
    bool withImage;
    std::function<float(PressEffect&)> measure;
    // The peak may lie on either side of rest: 0.75 is below a rest of 1, and 1.2 is above it.
    float rest, peak; // the measure before and at the height of the effect
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.name;
}

float scaleX(PressEffect& e) {
    return e.transform().localScale().x;
}
float turnZ(PressEffect& e) {
    // Euler angles may be reported as 0 to 360, so the remainder brings them to -180 to 180: 345
    // reads as -15, and a rest reported as 360 reads as 0.
    return std::remainder(e.transform().localEulerAngles().z, 360.0f);
}
// White turning red loses green, while its red channel stays at 1 and would show nothing. The
// image is used unchecked, so a case with this measure needs one.
float green(PressEffect& e) {
    return e.gameObject().getComponent<Image>()->color().g;
}
float blue(PressEffect& e) {
    return e.gameObject().getComponent<Image>()->color().b;
}
float alpha(PressEffect& e) {
    return e.gameObject().getComponent<Image>()->color().a;
}

// A case measures a single number, so RotateAndScale is listed twice, once for its turn and once
// for its growth. The names become part of the test names and must be unique, without spaces.
const EffectCase kEffects[] = {
    {"ScaleDown", Effect::ScaleDown, true, scaleX, 1.0f, 0.75f},
    {"ScaleUp", Effect::ScaleUp, true, scaleX, 1.0f, 1.2f},
    {"Pulse", Effect::Pulse, true, scaleX, 1.0f, 1.1f},
    {"Rotate", Effect::Rotate, true, turnZ, 0.0f, 15.0f},
    {"RotateAndScale", Effect::RotateAndScale, true, turnZ, 0.0f, 45.0f},
    {"RotateAndScaleGrows", Effect::RotateAndScale, true, scaleX, 1.0f, 1.2f},
    {"ColorChangeToRed", Effect::ColorChange, true, green, 1.0f, 0.0f},
    {"ColorFlashToYellow", Effect::ColorFlash, true, blue, 1.0f, 0.015686275f},
    {"FadeToHalf", Effect::Fade, true, alpha, 1.0f, 0.5f},
};

class EachEffect : public PressEffectTest, public testing::WithParamInterface<EffectCase> {};

TEST_P(EachEffect, reachesItsHeightAndReturnsToRestWhenTheClickRuns) {
    const EffectCase& c = GetParam();
    Pressable& p = pressable("Button", c.effect, c.withImage);
    // Starting from opaque white gives the green, blue and alpha measures their rest value of 1.
    p.button->gameObject().getComponent<Image>()->setColor(Color::white());
    world.step(6);
    ASSERT_NEAR(c.measure(*p.effect), c.rest, 1e-4f);
    pressAndRelease(p);
    float extreme = c.rest;
    // The four frames cover the whole 0.25 s delay, so after the last one the click must have run
    // and the measure must be back at rest.
    for (int i = 0; i < 4; ++i) {
        world.step(1);
        const float v = c.measure(*p.effect);
        // Distance from rest decides, not size, so one loop serves effects that shrink and effects
        // that grow. With rest 1, a sample of 0.75 (distance 0.25) replaces one of 0.9 (distance
        // 0.1).
        if (std::abs(v - c.rest) > std::abs(extreme - c.rest)) extreme = v;
    }
    EXPECT_NEAR(extreme, c.peak, 1e-3f);
    EXPECT_EQ(p.clicks, 1);
    EXPECT_NEAR(c.measure(*p.effect), c.rest, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Effects, EachEffect, testing::ValuesIn(kEffects),
                         [](const testing::TestParamInfo<EffectCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PressEffectTest, aColourEffectWithoutAnImageOnlyDelaysTheClick) {
    for (Effect effect : {Effect::ColorChange, Effect::Fade, Effect::ColorFlash}) {
        Pressable& p = pressable("Plain", effect, false);
        world.step(6);
        pressAndRelease(p);
        // This also lets the delay run out before the next pass, whose press would be refused
        // while the shared switch is off.
        world.step(4);
        EXPECT_EQ(p.clicks, 1);
    }
}

TEST_F(PressEffectTest, theAnimationWaitsForScaledTimeWhilePaused) {
    Pressable& p = pressable("Resume", Effect::ScaleUp);
    world.step(6);
    world.time().timeScale = 0.0f;
    pressAndRelease(p);
    // Four frames of real time release the click, but with a time scale of 0 they add nothing to
    // the animation. It is still waiting afterwards and moves on the first scaled frame.
    world.step(4);
    EXPECT_EQ(p.clicks, 1);
    EXPECT_FLOAT_EQ(scaleX(*p.effect), 1.0f); // not advanced
    world.time().timeScale = 1.0f;
    world.step(1);
    EXPECT_GT(scaleX(*p.effect), 1.0f);
}

} // namespace
