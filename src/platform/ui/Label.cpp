/*
 * Lays text out as glyph quads in pixels and paints them from the font's atlas. The draw method
 * keeps the last layout and calls layout again only when the text, box, scale, sizes, flags or
 * atlas generation differ from those it was made for. With best fit, layout first gets its pixel
 * size from fitPixelSize. Colour is not part of the check, because it is applied as the quads are
 * painted.
 */
#include "platform/ui/Label.h"

#include "platform/World.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

Font* Label::font() const {
    Font& f = world().system<UiSystem>().font(bold);
    return f.loaded() ? &f : nullptr;
}

Vec2 Label::preferredSize(float maxWidth) const {
    Font* f = font();
    if (!f) return Vec2(0.0f);
    // Measured at the reference size; a canvas scale changes the size in pixels, not in canvas units.
    const int px = std::max(1, int(std::lround(fontSize)));
    Vec2 size = f->measure(text, px, maxWidth);
    size.y *= lineSpacing;
    // Scales the whole-pixel measurement back to the exact size: 24.4 is measured at 24 and
    // multiplied by 24.4 / 24.
    return size * (fontSize / float(px));
}

// Searches whole pixel sizes by halving the range, which relies on text that fits at one size also
// fitting at smaller ones. Each probe overwrites lines_, so the caller must break the lines again
// at the size returned.
int Label::fitPixelSize(Font& font, Vec2 box, float ppu) {
    int lo = std::max(1, int(std::floor(minSize * ppu)));
    int hi = std::max(lo, int(std::floor(maxSize * ppu)));
    auto fits = [&](int px) {
        font.breakLines(text, px, wrap ? box.x : 0.0f, lines_);
        float widest = 0.0f;
        for (const TextLine& l : lines_)
            widest = std::max(widest, l.width);
        const float height = float(lines_.size()) * font.metrics(px).lineHeight * lineSpacing;
        return widest <= box.x + 0.5f && height <= box.y + 0.5f;
    };
    if (fits(hi)) return hi;
    while (lo < hi) { // the largest size that fits, or the smallest allowed
        // Rounds up so that lo = mid makes progress: with lo 10 and hi 11, rounding down could
        // probe 10 for ever.
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

void Label::layout(Font& font, Vec2 box, float ppu) {
    const int px = bestFit ? fitPixelSize(font, box, ppu) : std::max(1, int(std::lround(fontSize * ppu)));
    shownSize_ = float(px) / ppu;
    font.breakLines(text, px, wrap ? box.x : 0.0f, lines_);
    const FontMetrics m = font.metrics(px);
    const float lineHeight = m.lineHeight * lineSpacing;
    // Anchors are numbered row by row: MiddleRight is 5, giving column 2 and row 1.
    const int column = int(alignment) % 3, row = int(alignment) / 3;
    const float blockHeight = float(lines_.size()) * lineHeight;
    float y = row == 0 ? 0.0f : row == 1 ? (box.y - blockHeight) * 0.5f : box.y - blockHeight;
    glyphs_.clear();
    const std::string_view all(text);
    for (const TextLine& line : lines_) {
        float x = column == 0 ? 0.0f : column == 1 ? (box.x - line.width) * 0.5f : box.x - line.width;
        const float baseline = y + m.ascent;
        uint32_t previous = 0;
        for (size_t at = line.begin; at < line.end;) {
            const uint32_t cp = Font::nextCodepoint(all, at);
            if (previous) x += font.kerning(previous, cp, px);
            const Glyph* g = font.glyph(cp, px);
            // Blank glyphs have no page and are not stored, but still move the pen. The values are
            // copied because a later bake may invalidate g.
            if (g->page) glyphs_.push_back({g->page, Vec2(x, baseline) + g->offset, g->size, g->uv});
            x += g->advance;
            previous = cp;
        }
        y += lineHeight;
    }
}

void Label::draw(UiPainter& painter, const UiNode& node) {
    const Color color = drawColor(node);
    Font* f = font();
    if (!f || text.empty() || color.a <= 0.0f) return;
    const float ppu = node.pixelsPerUnit;
    const Vec2 box = node.rect.size * ppu;
    const Vec4 sizes(fontSize, minSize, maxSize, lineSpacing);
    // Packs the settings into one number: wrap with MiddleCenter (4) gives 2 + 32 = 34. The
    // initial -1 matches no combination, so the first draw lays out.
    const int flags = int(bold) | int(wrap) << 1 | int(bestFit) << 2 | int(alignment) << 3;
    if (laidOutText_ != text || laidOutBox_ != box || laidOutPpu_ != ppu || laidOutFlags_ != flags ||
        laidOutSizes_ != sizes || laidOutGeneration_ != f->generation()) {
        const uint64_t before = f->generation();
        layout(*f, box, ppu);
        // Glyphs placed before the rebuild hold coordinates into pages that have since been
        // emptied, so all of them are placed again.
        if (f->generation() != before) layout(*f, box, ppu); // the atlas was rebuilt midway
        laidOutText_ = text;
        laidOutBox_ = box;
        laidOutPpu_ = ppu;
        laidOutFlags_ = flags;
        laidOutSizes_ = sizes;
        laidOutGeneration_ = f->generation(); // read after layout: baking may have rebuilt the atlas
    }
    // Glyph positions are in pixels from the rectangle's top-left; an element shown at its plain
    // canvas scale snaps them to whole pixels so the baked bitmaps stay sharp.
    const Vec2 topLeft(node.rect.min.x, node.rect.max().y);
    const glm::mat2& l = node.toScreen.linear;
    // Plain means a scale of ppu with y flipped and no rotation, within a small tolerance.
    const bool plain = std::abs(l[0][0] - ppu) < 1e-4f && std::abs(l[1][1] + ppu) < 1e-4f &&
                       std::abs(l[0][1]) < 1e-6f && std::abs(l[1][0]) < 1e-6f;
    const Vec2 origin = node.toScreen.apply(topLeft);
    for (const PlacedGlyph& g : glyphs_) {
        const Vec2 uvs[4] = {{g.uv.x, g.uv.w}, {g.uv.z, g.uv.w}, {g.uv.z, g.uv.y}, {g.uv.x, g.uv.y}};
        if (plain) {
            // Only the corner is rounded; the size stays as baked, so the bitmap is not resampled.
            const Vec2 p = glm::round(origin + g.topLeft);
            const Vec2 points[4] = {p, p + Vec2(g.size.x, 0.0f), p + g.size, p + Vec2(0.0f, g.size.y)};
            painter.quad(points, uvs, color, g.page, true);
        } else {
            // Pixel offsets go back to canvas units with y up, so the node's rotation and scale
            // apply to every corner.
            auto at = [&](Vec2 pixelOffset) {
                return node.toScreen.apply(topLeft + Vec2(pixelOffset.x, -pixelOffset.y) / ppu);
            };
            const Vec2 points[4] = {at(g.topLeft), at(g.topLeft + Vec2(g.size.x, 0.0f)),
                                    at(g.topLeft + g.size), at(g.topLeft + Vec2(0.0f, g.size.y))};
            painter.quad(points, uvs, color, g.page, true);
        }
    }
}
