/*
 * Prints text on the CPU, copying glyph coverage pixel by pixel from the font's pages into a new
 * texture. printText lays the ground and the frame, gives each line a band of the height and picks
 * its font size; printLine then walks the characters and blends the ink in. Layout is measured
 * from the top while texture rows count from the bottom, so printLine flips y as it writes.
 */
#include "platform/ui/TextTexture.h"

#include "platform/ui/Font.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace {

Color32 blend(Color32 under, Color32 over, float coverage) {
    auto mix = [&](uint8_t a, uint8_t b) {
        // The difference is taken in float so that it can be negative: from 200 to 100 at half
        // coverage gives 150.
        return uint8_t(std::lround(float(a) + (float(b) - float(a)) * coverage));
    };
    return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), mix(under.a, over.a)};
}

// Draws one line with its baseline `baseline` pixels from the top, centred across.
void printLine(Texture2D& target, Font& font, const std::string& text, int pixelSize, float baseline,
               Color32 ink) {
    const float width = font.lineWidth(text, pixelSize);
    float pen = (float(target.width()) - width) * 0.5f;
    uint32_t previous = 0;
    // The loop has no step of its own: nextCodepoint moves `at` past the bytes it has read.
    for (size_t at = 0; at < text.size();) {
        const uint32_t code = Font::nextCodepoint(text, at);
        // Zero means that no character came before, so the first one gets no kerning.
        if (previous) pen += font.kerning(previous, code, pixelSize);
        previous = code;
        const Glyph* g = font.glyph(code, pixelSize);
        if (!g) continue;
        // A glyph without a page draws nothing but still advances the pen.
        if (g->page) {
            const Texture2D& page = *g->page;
            // Texture coordinates are fractions of the page; rounding guards against a product
            // just below the whole pixel.
            const int px = int(std::lround(g->uv.x * float(page.width())));
            const int py = int(std::lround(g->uv.y * float(page.height())));
            const int w = int(g->size.x), h = int(g->size.y);
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col) {
                    // Page rows also count from the bottom, so row 0, the glyph's top, is read
                    // from py + h - 1.
                    const float coverage = float(page.getPixel(px + col, py + h - 1 - row).a) / 255.0f;
                    if (coverage <= 0.0f) continue;
                    const int x = int(std::lround(pen + g->offset.x)) + col;
                    const int fromTop = int(std::lround(baseline + g->offset.y)) + row;
                    const int y = target.height() - 1 - fromTop;
                    // Text that runs over the edge is cut off here, pixel by pixel.
                    if (x < 0 || y < 0 || x >= target.width() || y >= target.height()) continue;
                    target.setPixel(x, y, blend(target.getPixel(x, y), ink, coverage));
                }
        }
        pen += g->advance;
    }
}

} // namespace

std::shared_ptr<Texture2D> printText(UiSystem& ui, int width, int height, Color ground, Color ink,
                                     const std::vector<PrintedLine>& lines, int borderWidth) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto texture = std::make_shared<Texture2D>(width, height, Color32::from(ground));
    const Color32 inkColour = Color32::from(ink);
    if (borderWidth > 0) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Distance to the nearest edge. A borderWidth of 4 inks distances 4 to 7 and
                // leaves 0 to 3 as ground.
                const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
                if (edge >= borderWidth && edge < 2 * borderWidth) texture->setPixel(x, y, inkColour);
            }
    }
    // Each line in its own band of the height, bands centred as a block.
    float total = 0.0f;
    for (const PrintedLine& line : lines)
        total += line.height * 1.3f;
    // Two lines of height 0.3 take 0.78 of the texture, so the block starts at 0.11 of its height.
    float top = (1.0f - total) * 0.5f * float(height);
    const float room = float(width) * 0.9f;
    for (const PrintedLine& line : lines) {
        Font& font = ui.font(line.bold);
        const float band = line.height * 1.3f * float(height);
        int pixelSize = std::clamp(int(line.height * float(height) * 1.35f), 1, Font::kMaxPixelSize);
        const float measured = font.lineWidth(line.text, pixelSize);
        // At size 80, a line measuring 450 with room for 360 drops to 64. The cast rounds down,
        // towards a narrower line.
        if (measured > room) pixelSize = std::max(1, int(float(pixelSize) * room / measured));
        const FontMetrics m = font.metrics(pixelSize);
        // Capital letters sit in the middle of the band.
        const float capitals = m.ascent * 0.72f;
        // The baseline is the foot of the capitals. In a band from 20 to 120 with capitals 50 high
        // it lies at 95, leaving 25 free above and below.
        printLine(*texture, font, line.text, pixelSize, top + (band + capitals) * 0.5f, inkColour);
        top += band;
    }
    texture->name = lines.empty() ? "printed text" : lines.front().text;
    // Comes after the last setPixel, so that it covers the finished picture.
    texture->apply();
    return texture;
}
