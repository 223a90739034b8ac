#include "UiTestSupport.h"

#include "platform/Log.h"
#include "platform/input/VirtualControls.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LookArea.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include <vector>

namespace {

// ---- Slider -------------------------------------------------------------------------------------

struct SliderCase {
    float min, max;
    bool wholeNumbers;
    float set;
    float expected;
};
// Test lists and failures name the case, not its bytes.
// A case's printed form as a test name: letters and digits, the rest as underscores.
template <class Case> std::string caseName(const Case& c) {
    std::ostringstream text;
    PrintTo(c, &text);
    std::string name = text.str();
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // have.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.min << ".." << c.max << (c.wholeNumbers ? " whole" : "") << " set " << c.set;
}

class SliderValues : public UiWorld, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValues, theValueIsClampedAndRoundedAndReported) {
    const SliderCase c = GetParam();
    // Starts at the minimum, so a case that ends up at the minimum is no change and must stay
    // silent.
    Slider& slider = ui::createSlider(canvas.transform(), "Slider", c.min, c.max, c.min);
    slider.wholeNumbers = c.wholeNumbers;
    std::vector<float> heard;
    slider.onValueChanged.addListener([&](float v) { heard.push_back(v); });
    slider.setValue(c.set);
    EXPECT_FLOAT_EQ(slider.value, c.expected);
    if (c.expected == c.min)
        EXPECT_TRUE(heard.empty()) << "no change, no notice";
    else
        EXPECT_EQ(heard, std::vector<float>{c.expected});
    // Goes through clamping and rounding a second time. With 250 in a range up to 100 the result
    // is again 100, so the comparison has to be made with the final value and not with the
    // argument.
    slider.setValue(c.set);
    EXPECT_LE(heard.size(), 1u) << "setting the same value again is no change";
}

// Halves round up: 42.5 becomes 43, not the even 42. In the last case 10.6 is clamped to 10.5, and
// plain rounding would then give 11, above the maximum; the expected 10 is the largest whole
// number inside the range.
INSTANTIATE_TEST_SUITE_P(
    Ui, SliderValues,
    ::testing::Values(SliderCase{0, 100, false, 42.5f, 42.5f}, SliderCase{0, 100, false, 250, 100},
                      SliderCase{0, 100, false, -5, 0}, SliderCase{0, 100, true, 42.5f, 43},
                      SliderCase{0, 100, true, 42.4f, 42}, SliderCase{-50, 50, true, 1e9f, 50},
                      SliderCase{0, 10.5f, true, 10.6f, 10}),
    [](const auto& info) { return caseName(info.param); });

TEST_F(UiWorld, draggingASliderFollowsThePointerAndMovesItsHandle) {
    Slider& slider = ui::createSlider(canvas.transform(), "Slider", 0, 100, 0, Vec2(400.0f, 30.0f));
    slider.wholeNumbers = true;
    std::vector<float> heard;
    slider.onValueChanged.addListener([&](float v) { heard.push_back(v); });
    const Vec4 track = slider.gameObject().getComponent<RectTransform>()->screenRect();
    const float y = track.y + track.w * 0.5f;
    // A press on the track sets the value at once, without a drag: a quarter of the width is 25 of
    // 100.
    press({track.x + track.z * 0.25f, y});
    EXPECT_FLOAT_EQ(slider.value, 25.0f);
    moveTo({track.x + track.z * 0.75f, y});
    EXPECT_FLOAT_EQ(slider.value, 75.0f);
    moveTo({track.x + track.z + 100.0f, y + 80.0f}); // dragged past the end and off the slider
    EXPECT_FLOAT_EQ(slider.value, 100.0f);
    release({track.x + track.z + 100.0f, y + 80.0f});
    // One notice for each change and none for the release, which leaves the value at 100.
    EXPECT_EQ(heard, (std::vector<float>{25.0f, 75.0f, 100.0f}));

    // The handle is placed during the step, so its rectangle is read only after it.
    world.step();
    const Vec4 handle = slider.handleRect->screenRect();
    EXPECT_NEAR(handle.x + handle.z * 0.5f, track.x + track.z, 0.5f);
}

// ---- Bindings by method name ------------------------------------------------------------------------

class Counter : public Component {
public:
    int total = 0;
    float lastValue = 0.0f;
    // Adds the argument, so the total shows both how often the method ran and with what. The tests
    // bind it by a name string, so a rename has to be made there and in BINDABLE as well.
    void QuantityChanged(int value) { total += value; }
    void OnSliderValueChanged(float value) { lastValue = value; }
    FIELDS(Counter, total, lastValue)
    BINDABLE(Counter, QuantityChanged, OnSliderValueChanged)
};

TEST_F(UiWorld, aButtonBoundByMethodNameCallsItWithItsArguments) {
    auto& counter = world.createObject("Counter").addComponent<Counter>();
    Button& plus = ui::createButton(canvas.transform(), "Plus", "+");
    // The arguments are a JSON array with one entry for each parameter, fixed when the binding is
    // made; each tap adds the same 1.
    plus.onClick.bind(counter, "QuantityChanged", Json::array({1}));
    tap(center(plus));
    tap(center(plus));
    EXPECT_EQ(counter.total, 2);

    Slider& slider = ui::createSlider(canvas.transform(), "Slider", 0, 50, 0);
    // Passes on the value the event carries in place of a stored argument list.
    slider.onValueChanged.bindWithValue(counter, "OnSliderValueChanged");
    slider.setValue(20);
    EXPECT_FLOAT_EQ(counter.lastValue, 20.0f);
}

TEST_F(UiWorld, aBrokenBindingIsLoggedAndTheOthersStillRun) {
    auto& counter = world.createObject("Counter").addComponent<Counter>();
    Button& button = ui::createButton(canvas.transform(), "Button", "?");
    // Three bindings fail in different ways: an unknown method, an argument of the wrong type and
    // text that is not valid JSON. The working one comes last, so it runs only if no failure stops
    // the loop.
    button.onClick.bind(counter, "NoSuchMethod");
    button.onClick.bind(counter, "QuantityChanged", Json::array({"not a number"}));
    // Stored directly because bind takes a Json value, which cannot hold the broken text "[1".
    button.onClick.bindings.push_back({Ref<Component>(counter), "QuantityChanged", "[1", false});
    button.onClick.bind(counter, "QuantityChanged", Json::array({5}));
    // Cleared just before the click, so the count below is one line for each broken binding and
    // nothing older.
    Log::clear();
    button.click();
    EXPECT_EQ(counter.total, 5);
    EXPECT_EQ(Log::take().size(), 3u);
}

TEST_F(UiWorld, aClonedRowsButtonsCallTheClonedRow) {
    // A shop row template: the row's own plus button is bound to the row's component.
    GameObject& row = ui::createElement(canvas.transform(), "Row", Vec2(300.0f, 60.0f)).gameObject();
    auto& rowCounter = row.addComponent<Counter>();
    Button& plus = ui::createButton(row.transform(), "Plus", "+", Vec2(60.0f));
    plus.onClick.bind(rowCounter, "QuantityChanged", Json::array({1}));
    int codeHandlerCalls = 0;
    plus.onClick.addListener([&] { ++codeHandlerCalls; });
    // The template is hidden, and the copy is switched on separately before it is used.
    row.setActive(false);

    GameObject& copy = world.instantiate(row, &canvas.transform());
    copy.setActive(true);
    world.step();
    tap(center(*copy.transform().find("Plus")->gameObject().getComponent<Button>()));
    // The copied binding has to point at the counter in the copy. Had it kept the original
    // reference, the tap would have raised rowCounter.
    EXPECT_EQ(copy.getComponent<Counter>()->total, 1);
    EXPECT_EQ(rowCounter.total, 0);
    EXPECT_EQ(codeHandlerCalls, 0) << "handlers added in code stay with the original";
}

// ---- Graphics -------------------------------------------------------------------------------------

TEST_F(UiWorld, labelTextAndImageAlphaAreWhatTheCodeSetAndWhatIsDrawn) {
    Image& image = ui::createImage(canvas.transform(), "Image", Color::white(), Vec2(100.0f));
    image.setColor({1.0f, 0.5f, 0.25f, 0.4f});
    Label& label = ui::createLabel(canvas.transform(), "Label", "Price $50", 24.0f);
    label.setAlpha(0.75f);
    Button& button = image.gameObject().addComponent<Button>();
    press(center(image)); // the pressed tint must not leak into the image's own colour
    EXPECT_FLOAT_EQ(image.color().a, 0.4f);
    EXPECT_FLOAT_EQ(image.color().g, 0.5f);
    EXPECT_EQ(label.text, "Price $50");
    EXPECT_TRUE(button.isPressed());

    const DrawList2D& list = world.system<UiOverlay>().list;
    ASSERT_GE(list.commands.size(), 2u);
    // The image was created first and is drawn first, the label last, so they are the front and
    // back of the command list.
    const UiDrawCommand& imageDraw = list.commands.front();
    EXPECT_EQ(imageDraw.texture, nullptr);
    // Six indices are two triangles, one plain quad.
    EXPECT_EQ(imageDraw.indexCount, 6u);
    // The vertex is looked up through the index buffer, as drawing does. The pressed tint is
    // multiplied in here only, which is how the image can keep 0.4 as its own alpha.
    EXPECT_FLOAT_EQ(list.vertices[list.indices[imageDraw.firstIndex]].color.a, 0.4f * button.pressedColor.a);
    const UiDrawCommand& text = list.commands.back();
    EXPECT_TRUE(text.alphaTexture);
    EXPECT_NE(text.texture, nullptr);
    // The text has nine characters, but the space draws nothing, which leaves eight quads.
    EXPECT_EQ(text.indexCount, 6u * 8u) << "one quad per visible glyph of 'Price $50'";
    EXPECT_FLOAT_EQ(list.vertices[list.indices[text.firstIndex]].color.a, 0.75f);
}

TEST_F(UiWorld, aFilledImageDrawsOnlyItsShare) {
    Image& bar = ui::createImage(canvas.transform(), "Bar", Color::white(), Vec2(200.0f, 20.0f));
    bar.filled = true;
    bar.fillAmount = 0.25f;
    world.step();
    // Held by reference, so after the next step it shows the newly built frame.
    const DrawList2D& list = world.system<UiOverlay>().list;
    ASSERT_EQ(list.vertices.size(), 4u);
    // Starts with the limits reversed so that the first vertex sets both. The width is taken from
    // the extremes and does not depend on vertex order: 0.25 x 200 = 50.
    float minX = 1e9f, maxX = -1e9f;
    for (const UiVertex& v : list.vertices)
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
    EXPECT_NEAR(maxX - minX, 50.0f, 1e-3f);
    bar.fillAmount = 0.0f;
    world.step();
    // An empty bar adds no vertices at all, not a quad of zero width.
    EXPECT_TRUE(list.vertices.empty());
}

TEST_F(UiWorld, aSlicedImageKeepsItsCornersWhateverItsSize) {
    Image& panel = ui::createImage(canvas.transform(), "Panel", Color::white(), Vec2(300.0f, 100.0f));
    ui::roundCorners(panel, 24.0f); // the 12 px sprite border shown at 24 units
    world.step();
    const DrawList2D& list = world.system<UiOverlay>().list;
    // Nine patches of four vertices: four corners, four edges and the middle. The count is
    // asserted because the indexing below relies on it.
    ASSERT_EQ(list.vertices.size(), 9u * 4u);
    const Vec4 r = panel.gameObject().getComponent<RectTransform>()->screenRect();
    // The first quad is the bottom-left corner: 24 x 24 units showing the sprite's 12 px corner.
    const UiVertex& topLeft = list.vertices[0];
    // Vertices 0 and 2 of a quad are opposite corners, so their difference is its size.
    const UiVertex& bottomRight = list.vertices[2];
    EXPECT_NEAR(bottomRight.position.x - topLeft.position.x, 24.0f, 1e-3f);
    EXPECT_NEAR(bottomRight.position.y - topLeft.position.y, 24.0f, 1e-3f);
    EXPECT_NEAR(bottomRight.position.y, r.y + r.w, 1e-3f);
    // The corner shows 12 of the sprite's 32 pixels whatever size it is drawn at; only the
    // position is scaled to 24.
    EXPECT_NEAR(bottomRight.uv.x, 12.0f / 32.0f, 1e-5f);

    // Too small for its corners: they shrink evenly and nothing is drawn inside out.
    panel.gameObject().getComponent<RectTransform>()->sizeDelta = Vec2(30.0f, 30.0f);
    world.step();
    // Walks from quad to quad. A left edge beyond the right edge would mean that corners overlap
    // and a patch is turned over.
    for (size_t q = 0; q < list.vertices.size(); q += 4)
        EXPECT_LE(list.vertices[q].position.x, list.vertices[q + 2].position.x);
    // Two corners of 24 do not fit into 30, so each is cut to half of it, 15.
    EXPECT_NEAR(list.vertices[2].position.x - list.vertices[0].position.x, 15.0f, 1e-3f);
}

// A rounded panel's middle is plain white, so it draws as the panel's colour with no texture to
// sample; a sprite with something in the middle keeps it there.
TEST_F(UiWorld, aSlicedImageDrawsAPlainMiddleWithoutItsSprite) {
    Image& panel = ui::createImage(canvas.transform(), "Panel", Color::white(), Vec2(300.0f, 100.0f));
    ui::roundCorners(panel, 24.0f);
    const DrawList2D& list = world.system<UiOverlay>().list;
    // The texture of each of the nine quads, in the order they are drawn.
    auto textures = [&] {
        std::vector<const Texture2D*> perQuad;
        for (const UiDrawCommand& c : list.commands)
            for (uint32_t i = 0; i < c.indexCount; i += 6)
                perQuad.push_back(c.texture);
        return perQuad;
    };
    world.step();
    std::vector<const Texture2D*> drawn = textures();
    ASSERT_EQ(drawn.size(), 9u);
    for (size_t q = 0; q < drawn.size(); ++q)
        EXPECT_EQ(drawn[q], q == 4 ? nullptr : panel.sprite) << "quad " << q;

    Texture2D badge(32, 32, Color32{255, 255, 255, 255});
    badge.setPixel(16, 16, Color32{200, 40, 40, 255});
    badge.apply();
    panel.sprite = &badge;
    world.step();
    drawn = textures();
    ASSERT_EQ(drawn.size(), 9u);
    for (const Texture2D* t : drawn)
        EXPECT_EQ(t, &badge);
}

// ---- Layout -------------------------------------------------------------------------------------

struct ScreenCase {
    int width, height;
    float match;
    float scale; // expected pixels per canvas unit
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " match " << c.match;
}

class LayoutAtScreenSizes : public UiWorld, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LayoutAtScreenSizes, anchorsAndPivotPlaceElementsTheSameOnEveryScreen) {
    const ScreenCase c = GetParam();
    Screen& screen = world.system<Screen>();
    // The size is set before any rectangle is read, since the canvas scale follows from it and
    // every expected number below is multiplied by that scale.
    screen.width = c.width;
    screen.height = c.height;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
    const float W = float(c.width), H = float(c.height), s = c.scale;

    // A panel in the top-right corner, 10 units in from both edges.
    RectTransform& corner = ui::createElement(canvas.transform(), "Corner", Vec2(200.0f, 100.0f));
    // With anchor and pivot both at the top-right, the offset runs from the screen corner to the
    // corner of the panel. The left edge is then 10 + 200 = 210 units from the right side.
    corner.anchorMin = corner.anchorMax = corner.pivot = Vec2(1.0f, 1.0f);
    corner.anchoredPosition = Vec2(-10.0f, -10.0f);
    const Vec4 r = corner.screenRect();
    EXPECT_NEAR(r.x, W - 210.0f * s, 1e-2f);
    EXPECT_NEAR(r.y, 10.0f * s, 1e-2f);
    EXPECT_NEAR(r.z, 200.0f * s, 1e-2f);
    EXPECT_NEAR(r.w, 100.0f * s, 1e-2f);

    // A bar stretched along the bottom with 20 units of margin, and a child centred in it.
    RectTransform& bar = ui::createElement(canvas.transform(), "Bar");
    bar.anchorMin = Vec2(0.0f, 0.0f);
    bar.anchorMax = Vec2(1.0f, 0.0f);
    bar.pivot = Vec2(0.5f, 0.0f);
    // Between stretched anchors sizeDelta is added to the anchored span, so -40 makes the bar 40
    // units narrower than the screen. The centred pivot splits that into 20 on each side.
    bar.sizeDelta = Vec2(-40.0f, 80.0f);
    bar.anchoredPosition = Vec2(0.0f, 20.0f);
    const Vec4 b = bar.screenRect();
    EXPECT_NEAR(b.x, 20.0f * s, 1e-2f);
    EXPECT_NEAR(b.z, W - 40.0f * s, 1e-2f);
    EXPECT_NEAR(b.y + b.w, H - 20.0f * s, 1e-2f);
    RectTransform& knob = ui::createElement(bar.transform(), "Knob", Vec2(40.0f));
    const Vec4 k = knob.screenRect();
    EXPECT_NEAR(k.x + k.z * 0.5f, W * 0.5f, 1e-2f);
    // The bar begins 20 units above the bottom and is 80 high, so its middle is at 20 + 40 = 60.
    EXPECT_NEAR(k.y + k.w * 0.5f, H - 60.0f * s, 1e-2f);

    // Scale from the Transform (a press effect) shrinks about the pivot.
    knob.transform().setLocalScale(Vec3(0.5f));
    const Vec4 shrunk = knob.screenRect();
    // Half of 40 units, while the centre checked next has not moved.
    EXPECT_NEAR(shrunk.z, 20.0f * s, 1e-2f);
    EXPECT_NEAR(shrunk.x + shrunk.z * 0.5f, W * 0.5f, 1e-2f);
}

// At match 0 only the width counts: 720 / 1280 = 0.5625. At 0.5 the two ratios are mixed as a
// geometric mean, so 2560 x 720, with ratios 2 and 1, gives the square root of 2 and not 1.5.
INSTANTIATE_TEST_SUITE_P(Ui, LayoutAtScreenSizes,
                         ::testing::Values(ScreenCase{1280, 720, 0.5f, 1.0f},
                                           ScreenCase{640, 360, 0.5f, 0.5f},
                                           ScreenCase{2560, 1440, 0.5f, 2.0f},
                                           ScreenCase{720, 1280, 0.0f, 0.5625f},
                                           ScreenCase{2560, 720, 0.5f, 1.41421356f}),
                         [](const auto& info) { return caseName(info.param); });

TEST_F(UiWorld, aLayoutGroupStacksRowsAndGrowsToHoldThem) {
    ScrollRect& list = ui::createScrollList(canvas.transform(), "List", true, Vec2(400.0f, 300.0f), 10.0f);
    // The rows are made with a width of 0 and have to get theirs from the layout group.
    for (int i = 0; i < 3; ++i)
        ui::createElement(list.content->transform(), "Row", Vec2(0.0f, 50.0f));
    list.content->transform().child(1)->gameObject().setActive(false); // hidden rows leave no gap
    world.step();
    const Vec4 first =
        list.content->transform().child(0)->gameObject().getComponent<RectTransform>()->screenRect();
    const Vec4 third =
        list.content->transform().child(2)->gameObject().getComponent<RectTransform>()->screenRect();
    // One row of 50 plus one gap of 10. If the hidden row kept its place, the distance would be
    // 120.
    EXPECT_NEAR(third.y - first.y, 60.0f, 1e-3f);
    EXPECT_NEAR(first.z, list.viewport->screenRect().z, 1e-3f) << "rows span the list";
    // Two visible rows and the gap between them: 50 + 10 + 50.
    EXPECT_NEAR(list.content->sizeDelta.y, 110.0f, 1e-3f);
}

// A run that shows no frame paints nothing, yet its layout places every element and the pointer
// clicks exactly as in a painted run: game code and the automation read those rectangles.
TEST(UiUnpainted, layoutAndClicksMatchAPaintedRun) {
    struct Seen {
        std::vector<Vec4> rects;
        int clicks = 0;
        size_t vertices = 0;
    };
    auto run = [](bool painted) {
        World world{World::Config{1.0f / 60.0f, 1}};
        world.system<UiOverlay>().painted = painted;
        Input& input = world.system<Input>();
        Canvas& canvas = ui::createCanvas(world, "Canvas");
        ScrollRect& list =
            ui::createScrollList(canvas.transform(), "List", true, Vec2(400.0f, 300.0f), 10.0f);
        Seen seen;
        std::vector<Button*> rows;
        for (int i = 0; i < 3; ++i) {
            Button& b = ui::createButton(list.content->transform(), "Row", "row " + std::to_string(i),
                                         Vec2(0.0f, 50.0f));
            b.onClick.addListener([&seen] { ++seen.clicks; });
            rows.push_back(&b);
        }
        world.step();
        rows[0]->gameObject().getComponent<RectTransform>()->sizeDelta.y = 80.0f; // the group restacks
        world.step();
        for (const Button* b : rows)
            seen.rects.push_back(b->gameObject().getComponent<RectTransform>()->screenRect());
        const Vec4 r = seen.rects.back();
        const Vec2 at(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
        input.injectPointerButton(at, true);
        world.step();
        input.injectPointerButton(at, false);
        world.step();
        seen.vertices = world.system<UiOverlay>().list.vertices.size();
        return seen;
    };
    const Seen painted = run(true), unpainted = run(false);
    EXPECT_GT(painted.vertices, 0u);
    EXPECT_EQ(unpainted.vertices, 0u);
    ASSERT_EQ(unpainted.rects.size(), painted.rects.size());
    for (size_t i = 0; i < painted.rects.size(); ++i)
        EXPECT_EQ(unpainted.rects[i], painted.rects[i]) << "row " << i;
    EXPECT_NEAR(painted.rects[2].y - painted.rects[0].y, 150.0f, 1e-3f)
        << "the layout group restacked the rows";
    EXPECT_EQ(painted.clicks, 1);
    EXPECT_EQ(unpainted.clicks, 1);
}

// ---- Scrolling ------------------------------------------------------------------------------------

class ScrollingList : public UiWorld {
protected:
    // Built after the UiWorld base, whose canvas it needs, and before SetUp fills it.
    ScrollRect& list = ui::createScrollList(canvas.transform(), "List", true, Vec2(400.0f, 300.0f), 0.0f);
    std::vector<Button*> rows;
    int clicks = 0;

    void SetUp() override {
        // Without inertia the content stays where a drag leaves it, so positions can be compared
        // exactly.
        list.inertia = false;
        for (int i = 0; i < 20; ++i) {
            Button& b = ui::createButton(list.content->transform(), "Row", "row", Vec2(0.0f, 50.0f));
            // All rows share one counter, so a click on any wrong row is noticed as well.
            b.onClick.addListener([this] { ++clicks; });
            rows.push_back(&b);
        }
        world.step(); // the content has grown to 20 rows: 1000 units in a 292 unit viewport
    }
    // On-screen y of the content's top edge. It gets smaller as the list scrolls towards later
    // rows.
    float contentTop() const { return list.content->screenRect().y; }
};

TEST_F(ScrollingList, normalisedPositionsMoveTheContent) {
    const float viewTop = list.viewport->screenRect().y;
    EXPECT_NEAR(list.verticalNormalizedPosition(), 1.0f, 1e-4f);
    EXPECT_NEAR(contentTop(), viewTop, 1e-3f);
    list.setVerticalNormalizedPosition(0.0f);
    // Position 1 is the top and 0 the bottom. At the bottom the content has moved up by the part
    // that does not fit, 1000 - 292 = 708.
    EXPECT_NEAR(contentTop(), viewTop - (1000.0f - 292.0f), 1e-2f);
    list.setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(list.verticalNormalizedPosition(), 0.5f, 1e-4f);
    // Out of range on purpose: the position is clamped to 1, the top.
    list.setVerticalNormalizedPosition(7.0f);
    EXPECT_NEAR(list.verticalNormalizedPosition(), 1.0f, 1e-4f);
}

TEST_F(ScrollingList, dragScrollsWithinTheEndsAndCancelsTheRowsClick) {
    const Vec4 view = list.viewport->screenRect();
    const Vec2 start(view.x + 100.0f, view.y + 250.0f);
    press(start);
    moveTo(start - Vec2(0.0f, 30.0f));
    // The content follows the whole 200 from the press, including the 30 of the first move, so
    // none of the way is lost when the drag begins.
    moveTo(start - Vec2(0.0f, 200.0f));
    release(start - Vec2(0.0f, 200.0f));
    EXPECT_EQ(clicks, 0) << "a drag is not a tap on the row it began on";
    EXPECT_NEAR(contentTop(), view.y - 200.0f, 1e-2f);
    EXPECT_FALSE(rows[0]->isPressed());

    // Dragging far past the top end stops at it.
    press(start);
    moveTo(start + Vec2(0.0f, 150.0f));
    // The list is 200 below its top, so a drag of 400 would pull the content 200 past it without
    // the limit.
    moveTo(start + Vec2(0.0f, 400.0f));
    release(start + Vec2(0.0f, 400.0f));
    EXPECT_NEAR(list.verticalNormalizedPosition(), 1.0f, 1e-4f);

    // The wheel acts on what lies under the pointer, so the pointer is put over the list first. It
    // starts from the top, which makes the expected offset just two wheel steps.
    input.injectPointerMove(start);
    input.injectScroll(-2.0f); // wheel down shows what is below
    world.step();
    EXPECT_NEAR(contentTop(), view.y - 2.0f * list.scrollSensitivity, 1e-2f);
}

TEST_F(ScrollingList, rowsOutsideTheViewportAreClippedAndCannotBeHit) {
    const Vec4 view = list.viewport->screenRect();
    // Row 7 lies below the viewport; its rectangle is on screen but hidden by the mask.
    const Vec2 hidden = center(*rows[7]);
    // The point has to be below the viewport yet on the 720 high screen. Only then does a missing
    // click prove that the mask rejected it.
    ASSERT_GT(hidden.y, view.y + view.w);
    ASSERT_LT(hidden.y, 720.0f);
    tap(hidden);
    EXPECT_EQ(clicks, 0);
    // The same kind of tap on a visible row does count, so the zero above is not due to tapping
    // that fails altogether.
    tap(center(*rows[1]));
    EXPECT_EQ(clicks, 1);

    bool clippedToView = false;
    // It is enough that one command carries the viewport as its clip rectangle, since the list's
    // own background may be drawn with another.
    for (const UiDrawCommand& c : world.system<UiOverlay>().list.commands)
        clippedToView =
            clippedToView || (std::abs(c.clip.x - view.x) < 1e-3f && std::abs(c.clip.y - view.y) < 1e-3f &&
                              std::abs(c.clip.z - view.z) < 1e-3f && std::abs(c.clip.w - view.w) < 1e-3f);
    EXPECT_TRUE(clippedToView);
}

// ---- On-screen controls -----------------------------------------------------------------------------

TEST_F(UiWorld, anOnScreenButtonFeedsTheVirtualButtonForExactlyOneFrame) {
    auto& controls = world.system<VirtualControls>();
    RectTransform& area = ui::createElement(canvas.transform(), "Interact", Vec2(120.0f));
    area.gameObject().addComponent<OnScreenButton>().buttonName = "Interact";
    const Vec2 on = center(area);

    press(on);
    // Down and up are edges that last one frame, while getButton holds for the whole press. Game
    // code that polls once a frame thus sees each press exactly once.
    EXPECT_TRUE(controls.getButtonDown("Interact"));
    EXPECT_TRUE(controls.getButton("Interact"));
    world.step();
    EXPECT_FALSE(controls.getButtonDown("Interact"));
    EXPECT_TRUE(controls.getButton("Interact"));
    moveTo(on + Vec2(300.0f, 0.0f)); // sliding off keeps it held, as a thumb would
    EXPECT_TRUE(controls.getButton("Interact"));
    release(on + Vec2(300.0f, 0.0f));
    EXPECT_TRUE(controls.getButtonUp("Interact"));
    EXPECT_FALSE(controls.getButton("Interact"));
    world.step();
    EXPECT_FALSE(controls.getButtonUp("Interact"));

    // Hidden while held: let go.
    press(on);
    // No release is ever sent here. The button has to notice that it was hidden and let go by
    // itself, or it would stay held.
    area.gameObject().setActive(false);
    world.step();
    EXPECT_TRUE(controls.getButtonUp("Interact"));
}

TEST_F(UiWorld, theStickFollowsTheDragAndCentresOnRelease) {
    auto& controls = world.system<VirtualControls>();
    // Stops the keyboard from feeding the same stick, so its value comes from the on-screen
    // control alone.
    controls.keyboardStandIns = false;
    RectTransform& area = ui::createElement(canvas.transform(), "Stick", Vec2(200.0f));
    auto& stick = area.gameObject().addComponent<OnScreenJoystick>();
    stick.movementRange = 50.0f;
    // A dead zone would change small deflections; without one, 25 of the 50 range reads as exactly
    // 0.5.
    controls.stickDeadZone = 0.0f;
    const Vec2 c = center(area);
    press(c + Vec2(25.0f, 0.0f));
    EXPECT_NEAR(controls.joystick().x, 0.5f, 1e-4f);
    // The drag is limited to the range, so 500 gives 1 and not 10. Screen y grows downwards, hence
    // the sign change.
    moveTo(c + Vec2(0.0f, -500.0f)); // far up the screen: full forward
    EXPECT_NEAR(controls.joystick().y, 1.0f, 1e-4f);
    EXPECT_NEAR(controls.joystick().x, 0.0f, 1e-4f);
    release(c + Vec2(0.0f, -500.0f));
    world.step();
    EXPECT_EQ(controls.joystick(), Vec2(0.0f));
}

TEST_F(UiWorld, draggingTheLookAreaTurnsTheViewWithoutTakingThePointerFromTheWorld) {
    auto& controls = world.system<VirtualControls>();
    controls.keyboardStandIns = false;
    RectTransform& area = ui::createElement(canvas.transform(), "Look");
    area.stretch();
    auto& look = area.gameObject().addComponent<LookArea>();
    look.degreesPerPixel = 0.5f;
    look.tapButton = "Tap";
    press({600.0f, 300.0f});
    EXPECT_FALSE(input.pointerOverUi());
    EXPECT_FALSE(controls.getButton("Tap")) << "a touch is not a tap before it lifts";
    moveTo({620.0f, 290.0f});
    EXPECT_NEAR(controls.look().x, 10.0f, 1e-4f);
    EXPECT_NEAR(controls.look().y, 5.0f, 1e-4f) << "dragging up looks up";
    world.step();
    EXPECT_EQ(controls.look(), Vec2(0.0f)) << "no movement, no turn";

    // A button over the look area still takes its taps.
    int clicks = 0;
    Button& button = ui::createButton(canvas.transform(), "Button", "ok");
    button.onClick.addListener([&] { ++clicks; });
    release({620.0f, 290.0f});
    world.step(2);
    EXPECT_FALSE(controls.getButton("Tap") || controls.getButtonUp("Tap")) << "a look round is no tap";
    tap(center(button));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiWorld, aTouchOnTheLookAreaThatDoesNotMoveIsATapOnTheNextFrames) {
    auto& controls = world.system<VirtualControls>();
    controls.keyboardStandIns = false;
    RectTransform& area = ui::createElement(canvas.transform(), "Look");
    area.stretch();
    auto& look = area.gameObject().addComponent<LookArea>();
    look.tapButton = "Tap";
    struct Case {
        const char* what;
        Vec2 lift;
        bool taps;
    };
    for (const Case& c :
         {Case{"still", {600.0f, 300.0f}, true}, Case{"within the slop", {606.0f, 303.0f}, true},
          Case{"a short drag", {630.0f, 300.0f}, false}}) {
        SCOPED_TRACE(c.what);
        press({600.0f, 300.0f});
        moveTo(c.lift);
        release(c.lift);
        bool down = controls.getButtonDown("Tap"), up = false;
        for (int frame = 0; frame < 3; ++frame) {
            world.step();
            down = down || controls.getButtonDown("Tap");
            up = up || controls.getButtonUp("Tap");
        }
        EXPECT_EQ(down && up, c.taps);
        EXPECT_FALSE(controls.getButton("Tap"));
    }
}

// A phone player's thumbs find the controls over the white floor as over the dark street: each
// control stands out from what lies under it, and its marks from the control.
TEST_F(UiWorld, theOnScreenControlsReadOverALightOrADarkBackground) {
    // WCAG contrast of two opaque colours.
    auto luminance = [](Color c) {
        // Turns an sRGB channel into linear light, because luminance is a weighted sum of light
        // and not of stored values.
        auto linear = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    };
    auto contrast = [&](Color a, Color b) {
        const float la = luminance(a), lb = luminance(b);
        // The lighter colour goes on top, so the order of the arguments does not matter and equal
        // colours give 1.
        return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
    };
    // Blends a translucent colour onto an opaque one. The result is opaque again, so layers can be
    // stacked by nesting calls from the ground up.
    auto over = [](Color top, Color under) {
        return Color{under.r + (top.r - under.r) * top.a, under.g + (top.g - under.g) * top.a,
                     under.b + (top.b - under.b) * top.a, 1.0f};
    };
    auto colourOf = [](Component& parent, const char* child) {
        Transform* t = parent.transform().find(child);
        // EXPECT and not ASSERT, because a fatal assertion cannot return from a lambda that yields
        // a colour. A missing child comes back fully transparent, which blends to a contrast of 1
        // and fails the later checks too.
        EXPECT_NE(t, nullptr) << child;
        Graphic* g = t ? t->gameObject().getComponent<Graphic>() : nullptr;
        return g ? g->color() : Color{0, 0, 0, 0};
    };
    OnScreenJoystick& stick = ui::createJoystick(canvas.transform(), "Stick", 200.0f);
    OnScreenButton& use =
        ui::createOnScreenButton(canvas.transform(), "Use", "Interact", "Use", 130.0f,
                                 world.system<UiSystem>().sprite(UiSystem::Sprite::TapIcon));
    Image& knob = *stick.transform().find("Knob")->gameObject().getComponent<Image>();
    struct Control {
        const char* name;
        Component* disc;
        std::vector<const char*> marks; // drawn on the disc
    };
    const Control controls[] = {{"stick", &stick, {}}, {"knob", &knob, {}}, {"Use", &use, {"Text", "Icon"}}};
    const Color grounds[] = {
        {0.95f, 0.94f, 0.9f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.2f, 0.22f, 0.24f, 1}, {0, 0, 0, 1}};
    for (const Color ground : grounds)
        for (const Control& c : controls) {
            // The knob lies on the stick's disc.
            const Color under = c.disc == &knob
                                    ? over(colourOf(stick, "Outline"),
                                           over(stick.gameObject().getComponent<Image>()->color(), ground))
                                    : ground;
            const Color disc = over(c.disc->gameObject().getComponent<Image>()->color(), under);
            const Color rim = over(colourOf(*c.disc, "Outline"), disc);
            // Either the disc or its rim may stand out from what is under it: a pale disc can
            // vanish on a light floor as long as the rim is seen.
            EXPECT_GE(std::max(contrast(disc, under), contrast(rim, under)), 3.0f)
                << c.name << " over grey " << ground.r;
            EXPECT_GE(contrast(rim, disc), 3.0f) << c.name << " outline";
            // Marks are held to 4.5, the usual limit for text, where 3 is enough for the shapes.
            // They are blended onto the disc, since that is what they are drawn on.
            for (const char* mark : c.marks)
                EXPECT_GE(contrast(over(colourOf(*c.disc, mark), disc), disc), 4.5f)
                    << c.name << " " << mark << " over grey " << ground.r;
        }
}

TEST_F(UiWorld, eachFingerIsAPressOfItsOwn) {
    auto& controls = world.system<VirtualControls>();
    controls.keyboardStandIns = false;
    controls.stickDeadZone = 0.0f;
    ui::createLookArea(canvas.transform(), "Look").degreesPerPixel = 1.0f;
    OnScreenJoystick& stick = ui::createJoystick(canvas.transform(), "Stick", 200.0f);
    stick.movementRange = 50.0f;
    RectTransform& stickArea = *stick.gameObject().getComponent<RectTransform>();
    // Puts the stick in the bottom-left corner, away from the point where the second finger lands.
    stickArea.anchorMin = stickArea.anchorMax = Vec2(0.0f, 0.0f);
    stickArea.anchoredPosition = Vec2(150.0f, 150.0f);
    int clicks = 0;
    Button& button = ui::createButton(canvas.transform(), "Button", "ok");
    button.onClick.addListener([&] { ++clicks; });
    const Vec2 stickCenter = center(stick);

    // The first argument is the finger's id. Later moves and releases use it to reach the control
    // that finger pressed, wherever the finger is by then.
    input.injectTouch(1, stickCenter, true);           // left thumb on the stick
    input.injectTouch(2, Vec2(1000.0f, 200.0f), true); // right thumb on the free screen
    world.step();
    input.injectTouchMove(1, stickCenter + Vec2(0.0f, -50.0f));
    input.injectTouchMove(2, Vec2(1010.0f, 200.0f));
    world.step();
    // Both fingers moved in the same frame and neither disturbs the other: 50 up is the stick's
    // full range, and 10 pixels at 1 degree each turn the view by 10.
    EXPECT_NEAR(controls.joystick().y, 1.0f, 1e-4f);
    EXPECT_NEAR(controls.look().x, 10.0f, 1e-4f);

    input.injectTouch(3, center(button), true); // a third finger taps the button meanwhile
    // Press and release go into separate frames, so the button sees the finger go down before it
    // comes up.
    world.step();
    input.injectTouch(3, center(button), false);
    world.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(controls.joystick().y, 1.0f, 1e-4f) << "the stick is still held";

    // Only now does the first finger lift. It is released where it was moved to, not where it went
    // down.
    input.injectTouch(1, stickCenter + Vec2(0.0f, -50.0f), false);
    world.step();
    world.step();
    EXPECT_EQ(controls.joystick(), Vec2(0.0f));
}

} // namespace

namespace {

TEST_F(UiWorld, hiddenOnScreenControlsTakeNoPressAndLetThePointerThrough) {
    auto& controls = world.system<VirtualControls>();
    RectTransform& area = ui::createElement(canvas.transform(), "Interact", Vec2(120.0f));
    area.gameObject().addComponent<OnScreenButton>().buttonName = "Interact";
    controls.onScreenControls = OnScreenControls::Hide;
    press(center(area));
    EXPECT_FALSE(controls.getButton("Interact"));
    EXPECT_FALSE(input.pointerOverUi());
    release(center(area));
    controls.onScreenControls = OnScreenControls::Show;
    press(center(area));
    EXPECT_TRUE(controls.getButton("Interact"));
}

} // namespace

namespace {

// The UI scale multiplies every screen-scaled canvas; above 1 it grows no further than leaves the
// room asked for, and a window too small for that room keeps the layout as built.
TEST(UiScale, aLargerScaleGrowsOnlyAsFarAsTheRoomAllows) {
    struct Case {
        int width, height;
        float wanted, expected; // pixels per canvas unit
    };
    // At 480 x 720 the canvas is 784 units wide at 1: a room 640 wide allows 1.225 of it.
    const Case cases[] = {
        {1280, 720, 1.5f, 1.5f},   {1920, 1080, 1.2f, 1.8f}, {480, 720, 1.5f, 0.6124f * 1.2247f},
        {480, 720, 0.8f, 0.4899f}, {320, 720, 1.2f, 0.5f},   {1280, 720, 0.8f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.wanted));
        World world{World::Config{1.0f / 60.0f, 1}};
        world.system<Screen>().width = c.width;
        world.system<Screen>().height = c.height;
        UiSystem& ui = world.system<UiSystem>();
        ui.uiScale = c.wanted;
        ui.uiRoom = {640.0f, 480.0f};
        Canvas& canvas = ui::createCanvas(world, "Canvas");
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 2e-3f);
        Canvas& fixed = ui::createCanvas(world, "Fixed");
        fixed.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
        EXPECT_FLOAT_EQ(fixed.scaleFactor(), 1.0f); // pixel-sized canvases keep their pixels
    }
    // A canvas that asks for a room of its own is held against that one alone.
    World world{World::Config{1.0f / 60.0f, 1}};
    UiSystem& ui = world.system<UiSystem>();
    ui.uiScale = 1.5f;
    ui.uiRoom = {1280.0f, 720.0f};
    Canvas& hud = ui::createCanvas(world, "Hud");
    Canvas& menu = ui::createCanvas(world, "Menu");
    menu.uiRoom = {640.0f, 600.0f};
    EXPECT_FLOAT_EQ(hud.scaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(menu.scaleFactor(), 1.2f);
}

// A canvas read once goes on following every change to what its scale comes from: the window,
// the player's scale and room, and its own fields (each step edits one, on top of the ones before).
TEST(UiScale, aCanvasReadOnceFollowsEveryChangeToWhatItsScaleComesFrom) {
    World world{World::Config{1.0f / 60.0f, 1}};
    Screen& screen = world.system<Screen>();
    UiSystem& ui = world.system<UiSystem>();
    ui.uiScale = 1.5f;
    ui.uiRoom = {640.0f, 480.0f};
    Canvas& canvas = ui::createCanvas(world, "Canvas");
    struct Step {
        const char* what;
        std::function<void()> edit;
    };
    const Step steps[] = {
        {"window width", [&] { screen.width = 480; }},
        {"UI room",
         [&] {
             ui.uiRoom = {0.0f, 0.0f};
         }},
        {"window height", [&] { screen.height = 1080; }},
        {"UI scale", [&] { ui.uiScale = 1.2f; }},
        {"own room",
         [&] {
             canvas.uiRoom = {700.0f, 700.0f};
         }},
        {"reference resolution",
         [&] {
             canvas.referenceResolution = {640.0f, 360.0f};
         }},
        {"width or height", [&] { canvas.matchWidthOrHeight = 1.0f; }},
        {"pixel size", [&] { canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize; }},
        {"screen size again", [&] { canvas.scaleMode = Canvas::ScaleMode::ScaleWithScreenSize; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const float before = canvas.scaleFactor();
        step.edit();
        Canvas& fresh = ui::createCanvas(world, "Fresh");
        fresh.scaleMode = canvas.scaleMode;
        fresh.referenceResolution = canvas.referenceResolution;
        fresh.matchWidthOrHeight = canvas.matchWidthOrHeight;
        fresh.uiRoom = canvas.uiRoom;
        EXPECT_EQ(canvas.scaleFactor(), fresh.scaleFactor());
        EXPECT_EQ(canvas.canvasRect().size, fresh.canvasRect().size);
        EXPECT_NE(canvas.scaleFactor(), before); // each step moves it, or the step shows nothing
    }
}

} // namespace
