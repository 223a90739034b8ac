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

// Draws one line with its baseline `baseline` pixels from the top, centred across `left` to
// `left + across`.
void printLine(Texture2D& target, Font& font, const std::string& text, int pixelSize, float baseline,
               float left, float across, Color32 ink) {
    const float width = font.lineWidth(text, pixelSize);
    float pen = left + (across - width) * 0.5f;
    uint32_t previous = 0;
    for (size_t at = 0; at < text.size();) {
        const uint32_t code = Font::nextCodepoint(text, at);
        if (previous) pen += font.kerning(previous, code, pixelSize);
        previous = code;
        const Glyph* g = font.glyph(code, pixelSize);
        if (!g) continue;
        if (g->page) {
            const Texture2D& page = *g->page;
            const int px = int(std::lround(g->uv.x * float(page.width())));
            const int py = int(std::lround(g->uv.y * float(page.height())));
            const int w = int(g->size.x), h = int(g->size.y);
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col) {
                    const float coverage = float(page.getPixel(px + col, py + h - 1 - row).a) / 255.0f;
                    if (coverage <= 0.0f) continue;
                    const int x = int(std::lround(pen + g->offset.x)) + col;
                    const int fromTop = int(std::lround(baseline + g->offset.y)) + row;
                    const int y = target.height() - 1 - fromTop;
                    if (x < 0 || y < 0 || x >= target.width() || y >= target.height()) continue;
                    target.setPixel(x, y, blend(target.getPixel(x, y), ink, coverage));
                }
        }
        pen += g->advance;
    }
}

} // namespace

Color inkOn(Color ground) {
    const float light = 0.299f * ground.r + 0.587f * ground.g + 0.114f * ground.b;
    return light > 0.6f ? Color::fromHex(0x1b1b1b) : Color::white();
}

void printFrame(Texture2D& target, Color ink, int width) {
    if (width <= 0) return;
    const Color32 inkColour = Color32::from(ink);
    const int w = target.width(), h = target.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            if (edge >= width && edge < 2 * width) target.setPixel(x, y, inkColour);
        }
}

void printLines(UiSystem& ui, Texture2D& target, PrintArea area, Color ink,
                const std::vector<PrintedLine>& lines) {
    if (area.width <= 0 || area.height <= 0) return;
    const Color32 inkColour = Color32::from(ink);
    // Each line in its own band of the height, bands centred as a block.
    float total = 0.0f;
    for (const PrintedLine& line : lines)
        total += line.height * 1.3f;
    float top = float(area.y) + (1.0f - total) * 0.5f * float(area.height);
    const float room = float(area.width) * 0.9f;
    for (const PrintedLine& line : lines) {
        Font& font = ui.font(line.bold);
        const float band = line.height * 1.3f * float(area.height);
        int pixelSize = std::clamp(int(line.height * float(area.height) * 1.35f), 1, Font::kMaxPixelSize);
        const float measured = font.lineWidth(line.text, pixelSize);
        if (measured > room) pixelSize = std::max(1, int(float(pixelSize) * room / measured));
        const FontMetrics m = font.metrics(pixelSize);
        // Capital letters sit in the middle of the band.
        const float capitals = m.ascent * 0.72f;
        printLine(target, font, line.text, pixelSize, top + (band + capitals) * 0.5f, float(area.x),
                  float(area.width), inkColour);
        top += band;
    }
}

std::shared_ptr<Texture2D> printText(UiSystem& ui, int width, int height, Color ground, Color ink,
                                     const std::vector<PrintedLine>& lines, int borderWidth) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto texture = std::make_shared<Texture2D>(width, height, Color32::from(ground));
    printFrame(*texture, ink, borderWidth);
    printLines(ui, *texture, {0, 0, width, height}, ink, lines);
    texture->name = lines.empty() ? "printed text" : lines.front().text;
    texture->apply();
    return texture;
}
