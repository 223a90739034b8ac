#include "platform/ui/TextTexture.h"
#include "platform/World.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace {

// Ink found in a texture printed dark on light: rows and columns counted from the top-left.
struct Ink {
    int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
    std::vector<int> perRow, perColumn;
};

Ink inkOf(const Texture2D& t) {
    Ink ink;
    ink.perRow.assign(size_t(t.height()), 0);
    ink.perColumn.assign(size_t(t.width()), 0);
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            if (t.getPixel(x, y).r > 128) continue;
            const int row = t.height() - 1 - y; // pixels are stored from the bottom row up
            ++ink.perRow[size_t(row)];
            ++ink.perColumn[size_t(x)];
            ink.top = std::min(ink.top, row), ink.bottom = std::max(ink.bottom, row);
            ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        }
    return ink;
}

TEST(TextTexture, lettersArePrintedUprightUnmirroredAndCentred) {
    World world;
    UiSystem& ui = world.system<UiSystem>();
    if (!ui.font(true).loaded()) GTEST_SKIP() << "no font installed";
    const Color paper = Color::white(), pen{0, 0, 0, 1};
    // "T": the bar is at the top. "L": the foot at the bottom, the stem on the left.
    {
        const Ink t = inkOf(*printText(ui, 128, 128, paper, pen, {{"T", 0.6f}}));
        ASSERT_GE(t.bottom, 0) << "something is printed";
        EXPECT_GT(t.perRow[size_t(t.top + 2)], 3 * t.perRow[size_t(t.bottom - 2)]);
        EXPECT_NEAR((t.left + t.right) * 0.5f, 64.0f, 4.0f) << "centred across";
        EXPECT_NEAR((t.top + t.bottom) * 0.5f, 64.0f, 8.0f) << "centred down";
    }
    {
        const Ink l = inkOf(*printText(ui, 128, 128, paper, pen, {{"L", 0.6f}}));
        EXPECT_GT(l.perRow[size_t(l.bottom - 2)], 2 * l.perRow[size_t(l.top + 2)]);
        EXPECT_GT(l.perColumn[size_t(l.left + 2)], 2 * l.perColumn[size_t(l.right - 2)]);
    }
    // A line too long for the width is shrunk inside the margins instead of cut.
    const Ink wide = inkOf(*printText(ui, 200, 60, paper, pen, {{"SORRY, WE'RE CLOSED", 0.5f}}));
    EXPECT_GE(wide.left, 8);
    EXPECT_LE(wide.right, 191);
}

} // namespace
