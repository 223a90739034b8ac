/*
 * Tests text from the font file up to the draw list: measuring, line breaking, UTF-8 decoding,
 * glyph baking and labels laid out in a UI world. RealFont works on a Font directly, while the
 * UiWorld tests step a world and look at what its labels and overlay produce. Glyphs are baked on
 * demand into shared atlas pages, and generation changes when those are rebuilt, so draw commands
 * must be made afresh afterwards.
 */
#include "UiTestSupport.h"

#include "platform/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class RealFont : public ::testing::Test {
protected:
    Font font;
    // A fatal failure in SetUp keeps the test body from running, so no test measures with an
    // unloaded font.
    void SetUp() override { ASSERT_TRUE(font.load(UiSystem::kRegularFont)); }
    // Turns the ranges from breakLines into strings, checking on the way that no line is wider
    // than allowed. begin and end index bytes of the text, with end exclusive.
    std::vector<std::string> wrap(const std::string& text, int px, float width) {
        std::vector<TextLine> lines;
        font.breakLines(text, px, width, lines);
        std::vector<std::string> out;
        for (const TextLine& l : lines) {
            EXPECT_LE(l.width, width + 1e-3f) << text.substr(l.begin, l.end - l.begin);
            out.push_back(text.substr(l.begin, l.end - l.begin));
        }
        return out;
    }
};

TEST_F(RealFont, measuresTextByItsGlyphs) {
    const float hello = font.lineWidth("Hello", 24);
    EXPECT_GT(hello, 40.0f);
    EXPECT_LT(hello, 80.0f);
    // Two words and a space, with one pixel of slack for spacing and rounding.
    EXPECT_NEAR(font.lineWidth("Hello Hello", 24), 2.0f * hello + font.lineWidth(" ", 24), 1.0f);
    EXPECT_NEAR(font.lineWidth("Hello", 48), 2.0f * hello, 2.0f) << "twice the size, twice as wide";
    EXPECT_GT(font.lineWidth("WWW", 24), font.lineWidth("iii", 24)) << "proportional, not monospaced";

    const FontMetrics m = font.metrics(24);
    EXPECT_GT(m.ascent, 15.0f);
    EXPECT_GT(m.lineHeight, m.ascent + m.descent - 0.01f);
    const Vec2 twoLines = font.measure("Hello\nHello Hello", 24);
    // The block is as wide as its widest line and as tall as its line count times lineHeight.
    EXPECT_NEAR(twoLines.x, font.lineWidth("Hello Hello", 24), 1e-3f);
    EXPECT_NEAR(twoLines.y, 2.0f * m.lineHeight, 1e-3f);
}

TEST_F(RealFont, wrapsAtSpacesAndBreaksWordsTooLongForTheLine) {
    // Room for the first three words plus one pixel, so "Outside" has to move down. The space at
    // the break belongs to neither line.
    const float width = font.lineWidth("Items Are Deliverd", 20) + 1.0f;
    EXPECT_EQ(wrap("Items Are Deliverd Outside Store", 20, width),
              (std::vector<std::string>{"Items Are Deliverd", "Outside Store"}));
    EXPECT_EQ(wrap("Pick\nAnd Place", 20, 1000.0f), (std::vector<std::string>{"Pick", "And Place"}));
    // No spaces to break at and room for about five letters, so the word itself is split.
    const std::vector<std::string> broken =
        wrap("Supercalifragilistic", 20, font.lineWidth("Super", 20) + 0.5f);
    ASSERT_GE(broken.size(), 3u);
    EXPECT_EQ(broken[0], "Super");
    std::string joined;
    for (const std::string& part : broken)
        joined += part;
    EXPECT_EQ(joined, "Supercalifragilistic") << "breaking inside a word loses nothing";
    // Empty text still yields one line, an empty one.
    EXPECT_EQ(wrap("", 20, 100.0f), std::vector<std::string>{""});
}

TEST_F(RealFont, decodesUtf8AndToleratesMalformedBytes) {
    EXPECT_GT(font.lineWidth("€ ✓ ü", 24), 0.0f);
    // 0xff never occurs in UTF-8, and 0xc3 opens a two-byte sequence that the string cuts off.
    // Each becomes one replacement character, U+FFFD.
    const std::string broken = "ok\xff\xc3";
    size_t at = 0;
    std::vector<uint32_t> cps;
    // nextCodepoint moves at forward itself; if it stood still on a bad byte, this loop would
    // never end.
    while (at < broken.size())
        cps.push_back(Font::nextCodepoint(broken, at));
    EXPECT_EQ(cps, (std::vector<uint32_t>{'o', 'k', 0xFFFD, 0xFFFD}));
    EXPECT_GT(font.lineWidth(broken, 24), 0.0f);
}

TEST_F(RealFont, glyphsAreBakedAtTheSizeTheyShowAt) {
    // Copied out of the font, so baking the second glyph cannot alter the first.
    const Glyph small = *font.glyph('A', 12);
    const Glyph large = *font.glyph('A', 96);
    // 96 / 12 = 8, with slack for rounding to whole pixels.
    EXPECT_NEAR(large.size.y / small.size.y, 8.0f, 1.0f);
    ASSERT_NE(large.page, nullptr);
    // Coverage is in the alpha channel: the middle of the bar of a large "A" is solid.
    int solid = 0;
    for (int y = 0; y < Font::kPageSize; y += 1)
        for (int x = 0; x < 200; ++x)
            solid += large.page->getPixel(x, y).a == 255;
    EXPECT_GT(solid, 100);
    EXPECT_EQ(font.glyph(' ', 24)->page, nullptr) << "blank glyphs take no atlas space";
}

TEST_F(UiWorld, aLabelWrapsAtItsWidthAndBestFitShrinksToFit) {
    Label& label = ui::createLabel(canvas.transform(), "Instruction", "Go To Check Counter And Hold Counter.",
                                   24.0f, TextAnchor::UpperLeft, Vec2(200.0f, 200.0f));
    world.step();
    EXPECT_GE(label.lineCount(), 3);
    EXPECT_FLOAT_EQ(label.shownFontSize(), 24.0f);

    label.bestFit = true;
    // Best fit may go up to 40, but a box only 30 high cannot hold the wrapped text even at 24, so
    // the size has to drop.
    label.maxSize = 40.0f;
    label.gameObject().getComponent<RectTransform>()->sizeDelta = Vec2(200.0f, 30.0f);
    world.step();
    EXPECT_LT(label.shownFontSize(), 24.0f);
    EXPECT_GE(label.shownFontSize(), label.minSize);

    // On a screen twice as large the text is baked at twice the pixels: same layout, sharper glyphs.
    label.bestFit = false;
    label.gameObject().getComponent<RectTransform>()->sizeDelta = Vec2(200.0f, 200.0f);
    world.step();
    const int lines = label.lineCount();
    world.system<Screen>().width = 2560;
    world.system<Screen>().height = 1440;
    world.step();
    EXPECT_EQ(label.lineCount(), lines);
}

TEST_F(UiWorld, labelsSurviveTheAtlasFillingUpAndBeingRebaked) {
    Label& label = ui::createLabel(canvas.transform(), "Label", "Shelf Full", 24.0f);
    world.step();
    // The index count stands in for the amount of geometry; the same label must produce the same
    // number after the rebake.
    const size_t quads = world.system<UiOverlay>().list.indices.size();
    Font& font = world.system<UiSystem>().font();
    const uint64_t generation = font.generation();
    // Bakes the alphabet at ever larger sizes until the atlas is rebuilt, which shows as a new
    // generation. Starting at 200 pixels fills it quickly.
    for (int px = 200; px <= Font::kMaxPixelSize && font.generation() == generation; ++px)
        for (uint32_t cp = 'A'; cp <= 'Z'; ++cp)
            font.glyph(cp, px);
    // Without a rebuild the checks below would prove nothing.
    ASSERT_NE(font.generation(), generation);
    world.step();
    EXPECT_EQ(world.system<UiOverlay>().list.indices.size(), quads);
    for (const UiDrawCommand& c : world.system<UiOverlay>().list.commands) {
        if (!c.alphaTexture) continue;
        // A command still pointing at a page from before the rebuild would match none of the
        // current ones.
        const bool onAPage = std::any_of(font.pages().begin(), font.pages().end(),
                                         [&](const auto& page) { return page.get() == c.texture; });
        EXPECT_TRUE(onAPage);
    }
    EXPECT_EQ(label.text, "Shelf Full");
}

TEST(UiFonts, aMissingFontFileIsAClearErrorAndTextDrawsNothing) {
    Font font;
    // Emptied first, so the last line can only come from this load.
    Log::clear();
    EXPECT_FALSE(font.load("/nonexistent/DejaVuSans.ttf"));
    ASSERT_FALSE(Log::lines().empty());
    EXPECT_NE(Log::lines().back().text.find("/nonexistent/DejaVuSans.ttf"), std::string::npos);
    EXPECT_EQ(Log::lines().back().level, LogLevel::Error);
    EXPECT_EQ(font.lineWidth("Hello", 24), 0.0f);
    EXPECT_EQ(font.glyph('A', 24), nullptr);

    World world(World::Config{1.0f / 60.0f, 1});
    Canvas& canvas = ui::createCanvas(world, "Canvas");
    EXPECT_FALSE(world.system<UiSystem>().loadFonts("/nonexistent/a.ttf", "/nonexistent/b.ttf"));
    ui::createLabel(canvas.transform(), "Label", "Hello");
    // The label exists and is stepped, yet without glyphs it must add no draw command.
    world.step();
    EXPECT_TRUE(world.system<UiOverlay>().list.commands.empty());

    // Not a font at all: refused the same way.
    EXPECT_FALSE(font.load("/etc/hostname"));
}

} // namespace
