#include "scenes/ShowcaseScene.h"
#include "cleaning/MeshPainter.h"
#include "core/Interactor.h"
#include "core/SavedKeys.h"
#include "daycycle/TimeManager.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "story/tutorial.h"
#include "uifx/AutoScroll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

TEST(ShowcaseScene, theRoomIsLitUntilTheLightsAreSwitchedOff) {
    World world(World::Config{1.0f / 60.0f, 1});
    buildShowcaseScene(world);
    world.step();
    const Renderer& renderer = world.system<Renderer>();
    ASSERT_NE(Camera::main(world), nullptr);
    EXPECT_EQ(Camera::main(world)->gameObject().name(), "MainCamera");
    EXPECT_EQ(renderer.lastFrame().views, 2) << "the monitor's camera draws too";
    EXPECT_GT(renderer.lastFrame().visibleObjects, 20);
    EXPECT_EQ(renderer.lastFrame().lights, 3);

    // L switches all three lights with one press. The release and the second press are injected
    // before a single step and must still count as a new press, bringing the count from 0 back to
    // 3.
    world.system<Input>().injectKey(Key::L, true);
    world.step();
    EXPECT_EQ(renderer.lastFrame().lights, 0);
    world.system<Input>().injectKey(Key::L, false);
    world.system<Input>().injectKey(Key::L, true);
    world.step();
    EXPECT_EQ(renderer.lastFrame().lights, 3);
}

TEST(ShowcaseScene, theButtonCountsItsClicksAndTheSliderSetsTheLamps) {
    World world(World::Config{1.0f / 60.0f, 1});
    buildShowcaseScene(world);
    world.step();
    GameObject* buttonObject = world.find("ShowcaseUi/ClickButton");
    ASSERT_NE(buttonObject, nullptr);
    Button& button = *buttonObject->getComponent<Button>();
    button.click();
    button.click();
    EXPECT_EQ(buttonObject->getComponentInChildren<Label>()->text, "Clicks: 2");

    // Asking for 9 leaves the point lamps at 3, so the value is limited on its way to them. Lights
    // of other types are not checked.
    world.find("ShowcaseUi/LampSlider")->getComponent<Slider>()->setValue(9.0f);
    for (Light* light : world.findAll<Light>())
        if (light->type == LightType::Point) {
            EXPECT_FLOAT_EQ(light->intensity, 3.0f);
        }
}

TEST(ShowcaseScene, theDroppedBoxesFallAndComeToRestOnTheFloor) {
    World world(World::Config{1.0f / 60.0f, 1});
    buildShowcaseScene(world);
    GameObject* boxes = world.find("Room/Boxes");
    ASSERT_NE(boxes, nullptr);
    std::vector<float> startHeights;
    // Heights are stored in child order and matched by index after the fall, so the boxes must
    // keep their order under the parent.
    for (Transform* box : boxes->transform().children())
        startHeights.push_back(box->position().y);
    // Six seconds is the time allowed for falling and settling. After it each box's origin must be
    // below its start and between 0.15 and 1.2 above zero.
    world.runFor(6.0f);
    size_t i = 0;
    for (Transform* box : boxes->transform().children()) {
        EXPECT_LT(box->position().y, startHeights[i++]) << box->gameObject().name();
        EXPECT_GT(box->position().y, 0.15f) << box->gameObject().name() << " sank into the floor";
        EXPECT_LT(box->position().y, 1.2f) << box->gameObject().name() << " is still in the air";
    }
}

// ---- The exhibits: components no game scene has a place for, each working -------------------

namespace {

struct Showcase {
    World world{World::Config{1.0f / 60.0f, 1}};
    explicit Showcase(const std::function<void(World&)>& before = {}) {
        if (before) before(world);
        buildShowcaseScene(world);
        world.step();
    }
    GameObject& at(const std::string& path) {
        GameObject* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return at(path).getComponent<Label>()->text; }
};

TEST(ShowcaseExhibits, theDatePanelShowsTheSavedDayAndTimeOnce) {
    Showcase s([](World& world) {
        world.system<Prefs>().setInt(SavedKeys::CurrentDayIndex, 2);
        world.system<Prefs>().setFloat(SavedKeys::CurrentTime, 125.0f);
    });
    EXPECT_EQ(s.text("ShowcaseUi/DatePanel/DayText"), "Wednesday");
    EXPECT_EQ(s.text("ShowcaseUi/DatePanel/TimeText"), TimeManager::timeOfDayText(10, 125.0f));
    s.world.runFor(120.0f);
    EXPECT_EQ(s.text("ShowcaseUi/DatePanel/TimeText"), TimeManager::timeOfDayText(10, 125.0f))
        << "never again";
}

TEST(ShowcaseExhibits, theNewsListScrollsToItsEndAndBackOnce) {
    Showcase s;
    ScrollRect& list = *s.at("ShowcaseUi/NewsPanel/NewsList").getComponent<ScrollRect>();
    const AutoScroll& scroll = *list.gameObject().getComponent<AutoScroll>();
    float lowest = 1.0f;
    for (int frame = 0; frame < 9 * 60; ++frame) {
        s.world.step();
        lowest = std::min(lowest, list.verticalNormalizedPosition());
    }
    EXPECT_NEAR(lowest, 0.0f, 1e-3f) << "down to its end";
    EXPECT_NEAR(list.verticalNormalizedPosition(), 1.0f, 1e-3f) << "and back";
    EXPECT_FALSE(scroll.enabled()) << "once";
}

TEST(ShowcaseExhibits, theLoadingDisplayAnnouncesAnAdvertOnlyWithANetwork) {
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        Showcase s([offline](World& world) { world.system<Reachability>().setOffline(offline); });
        EXPECT_EQ(s.shown("ShowcaseUi/LoadingPanel/LoadingAd"), !offline);
        EXPECT_EQ(s.shown("ShowcaseUi/LoadingPanel/Loading"), offline);
    }
}

TEST(ShowcaseExhibits, theControlsLessonTeachesFourButtonsInTurnThenShowsTheRest) {
    Showcase s;
    const char* taught[] = {"Walk", "Look", "Use", "Throw"};
    auto button = [&s](const std::string& name) -> GameObject& {
        return s.at("ShowcaseUi/ControlsLesson/" + name + "Button");
    };
    EXPECT_TRUE(button("Walk").activeSelf());
    EXPECT_FALSE(button("Look").activeSelf());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(taught[i]);
        ASSERT_TRUE(button(taught[i]).activeSelf());
        EXPECT_TRUE(s.shown("ShowcaseUi/ControlsLesson/Text" + std::to_string(i)));
        for (int press = 0; press < 2; ++press) { // a second press of one button teaches nothing more
            if (PressEvent* e = button(taught[i]).getComponent<PressEvent>())
                e->onPointerDown(PointerEvent{});
            s.world.step();
        }
        s.world.runFor(tutorial::kStepSeconds);
    }
    EXPECT_TRUE(button("Done").activeSelf());
    EXPECT_TRUE(s.shown("ShowcaseUi/ControlsLesson/Text4"));
    EXPECT_FALSE(s.shown("ShowcaseUi/ControlsLesson/Text3"));
}

TEST(ShowcaseExhibits, holdingThePointerOnTheEaselPaintsIt) {
    Showcase s;
    const MeshPainter& painter = *s.at("Room/Easel/Board").getComponent<MeshPainter>();
    auto painted = [&painter] {
        int n = 0;
        for (const Color32& p : painter.paintTexture->getPixels())
            n += p.b > p.r + 40 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(painted(), 0);
    const Vec3 at =
        Camera::main(s.world)->worldToScreenPoint(s.at("Room/Easel/Board").transform().position());
    Input& input = s.world.system<Input>();
    input.injectPointerButton(Vec2(at.x, at.y), true);
    s.world.step(5);
    input.injectPointerButton(Vec2(at.x, at.y), false);
    s.world.step();
    EXPECT_GT(painted(), 0);
}

TEST(ShowcaseExhibits, theCleaningBenchSwitchesToItsCameraOnlyWithTheBroomCarried) {
    Showcase s;
    auto press = [&s](const char* name) {
        s.at(std::string("ShowcaseUi/") + name).getComponent<Button>()->click();
        s.world.step();
    };
    GameObject& view = s.at("Room/CleaningBench/CleaningCamera");
    press("SweepTile");
    EXPECT_FALSE(view.activeSelf()) << "no broom, no sweeping";
    press("PickUpBroom");
    EXPECT_TRUE(s.world.findFirst<Interactor>()->isPicked);
    press("SweepTile");
    EXPECT_TRUE(view.activeSelf());
    EXPECT_EQ(Camera::main(s.world)->gameObject().name(), "CleaningCamera");
    EXPECT_EQ(s.at("Room/CleaningBench/DirtyTile/Broom").name(), "Broom") << "laid on the tile";
    press("BackToRoom");
    EXPECT_EQ(Camera::main(s.world)->gameObject().name(), "MainCamera");
}

} // namespace
