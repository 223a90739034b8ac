// The small UI animations: pendulum swings, the scale pulse, looping texts, the one-off auto
// scroll, tabs and the slide-in panel.
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "uifx/AutoScroll.h"
#include "uifx/PendulumEffect.h"
#include "uifx/ScaleEffect.h"
#include "uifx/Tabs.h"
#include "uifx/TextLooper.h"
#include "uifx/UISlideIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// 20 frames make a second. The step has no exact binary form, so the timed checks below allow a
// small tolerance or a spare frame.
constexpr float kDt = 1.0f / 20.0f;

class UiAnimationsTest : public ::testing::Test {
protected:
    World world{World::Config{kDt, 1}};
    Canvas& canvas = ui::createCanvas(world, "Canvas");
    // The log is shared by the whole program, so it is emptied first. Otherwise a message from an
    // earlier test could satisfy a check in this one.
    UiAnimationsTest() { Log::clear(); }

    // Brings the angle to -180 to 180, so a swing to the other side reported as 350 reads as -10
    // and doesn't pass for a large positive one.
    float angleX(const Transform& t) const { return std::remainder(t.localEulerAngles().x, 360.0f); }
    // The furthest the swing goes out (positive angles) over `seconds`.
    float furthestOut(Transform& t, float seconds) {
        float furthest = 0.0f;
        // Rounded because the float division may land just under a whole number, and a plain cast
        // would then drop a frame: 2 s must give 40. The world keeps its time between calls, so
        // successive calls measure successive stretches.
        for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) {
            world.step(1);
            furthest = std::max(furthest, angleX(t));
        }
        return furthest;
    }
};

TEST_F(UiAnimationsTest, aPendulumSwingsSmallerEachTimeAndRestsAfterSixSeconds) {
    GameObject& sign = world.createObject("Sign");
    PendulumEffect& pendulum = sign.addComponent<PendulumEffect>();
    EXPECT_NEAR(furthestOut(sign.transform(), 2.0f), 45.0f, 0.5f);
    // This is the stretch from 2 s to 4 s, where the peak has dropped from 45 to 18 degrees. The
    // next call covers 4 s to 6 s, where hardly any outward swing is left.
    EXPECT_NEAR(furthestOut(sign.transform(), 2.0f), 18.0f, 0.5f);
    EXPECT_LT(furthestOut(sign.transform(), 2.0f), 0.5f);
    // Two spare frames carry the clock past 6 s even if the summed steps fall slightly short.
    world.step(2);
    EXPECT_NEAR(angleX(sign.transform()), 0.0f, 1e-3f);
    EXPECT_GE(pendulum.elapsedTime, pendulum.totalDuration);

    // Shown again, it starts over with the full swing.
    sign.setActive(false);
    sign.setActive(true);
    EXPECT_NEAR(furthestOut(sign.transform(), 2.0f), 45.0f, 0.5f);
}

TEST_F(UiAnimationsTest, aScalePulseGoesBackAndForthAndRestsWhenHidden) {
    GameObject& badge = world.createObject("Badge");
    ScaleEffect& pulse = badge.addComponent<ScaleEffect>();
    pulse.targetScale = Vec3(2.0f);
    // The value works as the length of one leg in seconds: 0.25 s is five frames of 0.05 s, so a
    // larger number makes a slower pulse.
    pulse.speed = 0.25f;
    // The component was added to an active object, before its target and speed were set. Hiding
    // and showing it starts the pulse again with the new values.
    badge.setActive(false);
    badge.setActive(true);
    world.step(5); // one leg
    EXPECT_NEAR(badge.transform().localScale().x, 2.0f, 1e-3f);
    world.step(5); // and back
    EXPECT_NEAR(badge.transform().localScale().x, 1.0f, 1e-3f);
    // Two frames into the next leg the scale has left 1 again, so the exact check below depends on
    // the hiding to put it back.
    world.step(2);
    badge.setActive(false);
    EXPECT_EQ(badge.transform().localScale(), Vec3(1.0f));
}

TEST_F(UiAnimationsTest, aTextLooperCyclesItsTextsAndOneTextKeepsShowing) {
    Label& label = ui::createLabel(canvas.transform(), "Hint", "");
    TextLooper& looper = world.createObject("Looper").addComponent<TextLooper>();
    looper.texts = {"Tap a shelf", "Set a price", "Open the store"};
    looper.uiText = label;
    looper.displayDuration = 1.0f;
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // One frame shows the first text, then 20 frames make up one display time of 1 s. The
        // samples fall at frames 1, 21, 41 and 61, and the fourth wraps round to the first text.
        world.step(i == 0 ? 1 : 20);
        seen.push_back(label.text);
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Tap a shelf", "Set a price", "Open the store", "Tap a shelf"}));

    Label& single = ui::createLabel(canvas.transform(), "Single", "");
    TextLooper& one = world.createObject("One").addComponent<TextLooper>();
    one.texts = {"Hello"};
    one.uiText = single;
    world.step(1);
    // Overwritten from outside to show that a single text is written again on each turn, not just
    // once at the start.
    single.text = "changed";
    world.step(41);
    EXPECT_EQ(single.text, "Hello");
}

TEST_F(UiAnimationsTest, aTextLooperWithoutTextsOrLabelSaysSo) {
    world.createObject("Looper").addComponent<TextLooper>();
    world.step(1);
    EXPECT_TRUE(Log::contains("Texts array is empty or UI Text is not assigned."));
}

TEST_F(UiAnimationsTest, autoScrollGoesToTheEndAndBackOnceThenStops) {
    for (ScrollDirection direction : {ScrollDirection::Vertical, ScrollDirection::Horizontal}) {
        const bool vertical = direction == ScrollDirection::Vertical;
        ScrollRect& view = ui::createScrollList(canvas.transform(), "List", vertical);
        AutoScroll& scroll = view.gameObject().addComponent<AutoScroll>();
        scroll.scrollRect = view;
        scroll.scrollDirection = direction;
        // A vertical list starts at 1 and a horizontal one at 0, so the far end is 1 minus this
        // value in both cases.
        const float home = vertical ? 1.0f : 0.0f;
        // -1 means not seen yet. If the scroll doesn't arrive or doesn't stop within 200 frames
        // (10 s), the value stays -1 and the range checks below fail.
        int reachedEnd = -1, stopped = -1;
        for (int frame = 1; frame <= 200 && stopped < 0; ++frame) {
            world.step(1);
            // Compared exactly on purpose: the scroll has to land on the end value itself and not
            // merely close to it. Only the first such frame is kept.
            if (reachedEnd < 0 && scroll.scrollValue == 1.0f - home) reachedEnd = frame;
            if (!scroll.enabled()) stopped = frame;
        }
        EXPECT_NEAR(reachedEnd, 40, 2); // 2 s at 0.5 a second
        EXPECT_NEAR(stopped, 80, 2);    // and 2 s back
        EXPECT_EQ(scroll.scrollValue, home);
        world.step(10);
        EXPECT_EQ(scroll.scrollValue, home);

        // Switched on again it carries on from its target and direction: it is done at once.
        scroll.setEnabled(true);
        world.step(1);
        EXPECT_FALSE(scroll.enabled());
    }
}

TEST_F(UiAnimationsTest, pressingATabShowsOnlyItsContentAndPushesItIn) {
    Tabs& tabs = world.createObject("Tabs").addComponent<Tabs>();
    for (int i = 0; i < 3; ++i) {
        tabs.tabButtons.emplace_back(world.createObject("Tab" + std::to_string(i)));
        tabs.contentTabs.emplace_back(world.createObject("Page" + std::to_string(i)));
    }
    tabs.TabButtonPressed(1);
    // The pushed-in scale is checked after 0.2 s, while the index picks the page: with 1 pressed,
    // page 1 alone is active and tab 1 alone is at 0.9.
    world.step(4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs.contentTabs[size_t(i)]->activeSelf(), i == 1);
        EXPECT_NEAR(tabs.tabButtons[size_t(i)]->transform().localScale().x, i == 1 ? 0.9f : 1.0f, 1e-4f);
    }
    tabs.TabButtonPressed(7); // not a tab: refused, nothing changes
    EXPECT_TRUE(tabs.contentTabs[1]->activeSelf());
}

TEST_F(UiAnimationsTest, aSlideInComesFromItsEdgeAndASmoothOfZeroNeverArrives) {
    struct Case {
        SlideType type;
        float smooth;
    };
    for (Case c : {Case{SlideType::FromBottom, 0.3f}, Case{SlideType::FromLeft, 0.3f},
                   Case{SlideType::FromTop, 0.0f}}) {
        Image& panel = ui::createImage(canvas.transform(), "Panel", Color::white(), {200, 100});
        // This is the resting place that the slide has to return to, so it is set before the slide
        // component exists.
        panel.gameObject().getComponent<RectTransform>()->anchoredPosition = {10.0f, 20.0f};
        // The panel is hidden while the component is added and set up, so the slide begins on the
        // later activation, with its type and smoothing already in place.
        panel.gameObject().setActive(false);
        UISlideIn& slide = panel.gameObject().addComponent<UISlideIn>();
        slide.slideType = c.type;
        slide.smooth = c.smooth;
        world.time().timeScale = 0.0f; // it slides while paused too
        panel.gameObject().setActive(true);
        RectTransform& rect = *panel.gameObject().getComponent<RectTransform>();
        // Read before any frame has run, so the check that follows shows that activation alone has
        // moved the panel away from its resting place.
        const Vec2 start = rect.anchoredPosition;
        EXPECT_NE(start, Vec2(10.0f, 20.0f));
        // 60 frames are 3 s of real time. With a smoothing of 0.3 the panel is then within 0.01 of
        // its place, while with 0 it hasn't moved from the start at all.
        world.step(60);
        if (c.smooth > 0.0f)
            EXPECT_NEAR(glm::length(rect.anchoredPosition - Vec2(10.0f, 20.0f)), 0.0f, 0.01f);
        else
            EXPECT_EQ(rect.anchoredPosition, start);
        // The passes share one world, so the clock is set running again before the next panel is
        // built.
        world.time().timeScale = 1.0f;
    }
}

} // namespace
