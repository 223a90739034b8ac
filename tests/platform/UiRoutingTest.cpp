/*
 * Each test builds UI objects in the fixture's world, injects pointer input through the press,
 * moveTo, release and tap helpers, and lets world steps carry it to the elements. What the
 * listeners and handlers record shows which element took the pointer. The parameterized suite
 * changes one property of two overlapping buttons per case. The later tests cover sibling order,
 * where a release must happen to count, the frame a click lands in, and buttons destroyed while
 * pressed.
 */
#include "UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Two buttons at the same place, one on a canvas above the other.
class OverlappingButtons : public UiWorld {
protected:
    // Members initialize in declaration order, after the base class has built world and canvas.
    // The canvas reference must stay ahead of the button that is parented to it.
    Canvas& top = ui::createCanvas(world, "Top", 1);
    Button& below = ui::createButton(canvas.transform(), "Below", "below");
    Button& above = ui::createButton(top.transform(), "Above", "above");
    std::vector<std::string> clicks;

    // Both listeners append to one list, so a tap that reached both buttons, or one button twice,
    // would show up as extra entries.
    void SetUp() override {
        below.onClick.addListener([this] { clicks.push_back("below"); });
        above.onClick.addListener([this] { clicks.push_back("above"); });
    }
};

// The setUp function gets the canvas and button as arguments because they are protected in the
// fixture, and a free lambda could not reach them through the fixture reference.
struct RoutingCase {
    const char* name;
    std::function<void(OverlappingButtons&, Canvas& top, Button& above)> setUp;
    std::vector<std::string> expected;
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const RoutingCase& c, std::ostream* os) {
    *os << c.name;
}

// GoogleTest builds a new fixture for each parameter, so a canvas disabled in one case is enabled
// again in the next.
class TopMostRouting : public OverlappingButtons, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(TopMostRouting, aTapGoesToTheTopMostElementThatCanTakeIt) {
    GetParam().setUp(*this, top, above);
    // The two buttons cover the same spot, so the centre of the lower one is also inside the upper
    // one, and only the routing rules decide the outcome.
    tap(center(below));
    EXPECT_EQ(clicks, GetParam().expected);
}

// The last argument turns each case name into the test name suffix. Names must therefore be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ui, TopMostRouting,
    ::testing::Values(
        RoutingCase{"higherSortOrderWins", [](auto&, Canvas&, Button&) {}, {"above"}},
        RoutingCase{"sortOrderOutranksCreationOrder",
                    [](auto&, Canvas& top, Button&) { top.sortOrder = -1; },
                    {"below"}},
        RoutingCase{
            "disabledCanvasIsSkipped", [](auto&, Canvas& top, Button&) { top.setEnabled(false); }, {"below"}},
        RoutingCase{"inactiveObjectIsSkipped",
                    [](auto&, Canvas&, Button& above) { above.gameObject().setActive(false); },
                    {"below"}},
        RoutingCase{"groupThatLetsThePointerThroughIsSkipped",
                    [](auto&, Canvas& top, Button&) {
                        // The group sits on the canvas object, so its setting has to reach the
                        // button underneath it in the hierarchy.
                        top.gameObject().addComponent<CanvasGroup>().blocksRaycasts = false;
                    },
                    {"below"}},
        // A greyed-out button stays in front of what it covers: it neither clicks nor passes the tap on.
        RoutingCase{"nonInteractableButtonDoesNotClick",
                    [](auto&, Canvas&, Button& above) { above.interactable = false; },
                    {}},
        RoutingCase{"nonInteractableGroupStopsItsButtons",
                    [](auto&, Canvas& top, Button&) {
                        // Unlike blocksRaycasts, this flag leaves the button in the way of the
                        // pointer: the expected list is empty and not "below".
                        top.gameObject().addComponent<CanvasGroup>().interactable = false;
                    },
                    {}},
        RoutingCase{"imageThatIsNoRaycastTargetIsSkipped",
                    [](auto&, Canvas&, Button& above) {
                        // The image is what the pointer hits, so without it as a target the button
                        // no longer covers the one behind. This relies on createButton putting the
                        // Image on the button's own object.
                        above.gameObject().getComponent<Image>()->raycastTarget = false;
                    },
                    {"below"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiWorld, laterSiblingsAndChildrenAreOnTop) {
    std::vector<std::string> clicks;
    Button& first = ui::createButton(canvas.transform(), "First", "1");
    Button& second = ui::createButton(canvas.transform(), "Second", "2");
    first.onClick.addListener([&] { clicks.push_back("first"); });
    second.onClick.addListener([&] { clicks.push_back("second"); });
    // Both buttons share the default place, so the tap at the first one's centre lands on the
    // second, which was created later.
    tap(center(first));
    EXPECT_EQ(clicks, std::vector<std::string>{"second"});

    // Moving the second button to the front of the sibling list puts it underneath, and the same
    // tap now reaches the first.
    second.transform().setAsFirstSibling();
    tap(center(first));
    EXPECT_EQ(clicks, (std::vector<std::string>{"second", "first"}));

    // The child is smaller than its parent but covers the parent's centre, so it takes the tap
    // there.
    Button& child = ui::createButton(first.transform(), "Child", "c", Vec2(50.0f));
    child.onClick.addListener([&] { clicks.push_back("child"); });
    tap(center(first));
    EXPECT_EQ(clicks.back(), "child");
}

TEST_F(UiWorld, aClickNeedsTheReleaseOverTheElementThatGotThePress) {
    int clicks = 0;
    Button& button = ui::createButton(canvas.transform(), "Button", "ok");
    button.onClick.addListener([&] { ++clicks; });
    // The offset of 400 pixels must be wide enough to leave the button, while the 20 used further
    // down must stay inside it.
    const Vec2 on = center(button), off = on + Vec2(400.0f, 0.0f);

    press(on);
    EXPECT_TRUE(button.isPressed());
    EXPECT_TRUE(input.pointerOverUi());
    moveTo(off);
    release(off);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.isPressed()) << "the release goes to the pressed element wherever it happens";

    // The reverse order: a press on empty canvas followed by a release over the button must not
    // click either.
    press(off);
    EXPECT_FALSE(input.pointerOverUi());
    moveTo(on);
    release(on);
    EXPECT_EQ(clicks, 0);

    press(on);
    moveTo(on + Vec2(20.0f, 0.0f)); // a wobble inside the button still clicks
    release(on + Vec2(20.0f, 0.0f));
    EXPECT_EQ(clicks, 1);

    // Pressed and released between two frames: one click.
    input.injectPointerButton(on, true);
    // Both edges are queued before a single step, so neither may overwrite the other. The count
    // goes from 1 to 2.
    input.injectPointerButton(on, false);
    world.step();
    EXPECT_EQ(clicks, 2);
}

// Reads in its update whether the button was clicked earlier in the same frame.
class SameFrameReader : public Component {
public:
    // Must be set before the first step, because update reads through it without a check.
    bool* clicked = nullptr;
    int64_t seenAtFrame = -1;
    FIELDS(SameFrameReader)

protected:
    void update() override {
        // The flag stays true once set, so the test for a negative value keeps the first frame
        // that saw it.
        if (*clicked && seenAtFrame < 0) seenAtFrame = world().time().frameCount;
    }
};

TEST_F(UiWorld, aClickTakesEffectInTheUpdateOfTheSameFrame) {
    bool clicked = false;
    int64_t clickFrame = -1;
    Button& button = ui::createButton(canvas.transform(), "Button", "ok");
    button.onClick.addListener([&] {
        clicked = true;
        clickFrame = world.time().frameCount;
    });
    auto& reader = world.createObject("Reader").addComponent<SameFrameReader>();
    reader.clicked = &clicked;
    tap(center(button));
    // The release step is the last one tap runs. If updates ran before the click was delivered,
    // seenAtFrame would still be -1 here.
    EXPECT_EQ(reader.seenAtFrame, clickFrame);
}

// A game component that hears the raw pointer events of its object (a press effect, say).
class PointerJournal : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::vector<std::string> events;
    FIELDS(PointerJournal)
    void onPointerDown(const PointerEvent&) override { events.push_back("down"); }
    void onPointerUp(const PointerEvent&) override { events.push_back("up"); }
};

TEST_F(UiWorld, gameComponentsBesideAButtonHearItsPressAndRelease) {
    int clicks = 0;
    Button& button = ui::createButton(canvas.transform(), "Button", "ok");
    button.onClick.addListener([&] { ++clicks; });
    // The journal shares the button's object, and both must receive the event: the button still
    // clicks once while the journal gets one entry per edge.
    auto& journal = button.gameObject().addComponent<PointerJournal>();
    tap(center(button));
    EXPECT_EQ(journal.events, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiWorld, aButtonDestroyedWhileHeldEndsThePressQuietly) {
    Button& button = ui::createButton(canvas.transform(), "Button", "ok");
    // The point is taken while the button exists, since the reference must not be used after the
    // destroy.
    const Vec2 on = center(button);
    press(on);
    world.destroy(button.gameObject());
    // This step runs with the pointer still down and its target destroyed, before the release
    // arrives.
    world.step();
    release(on);
    EXPECT_EQ(world.system<UiSystem>().pressedObject(), nullptr);
}

} // namespace
