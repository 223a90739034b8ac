/*
 * Turns a TrueType file into glyph bitmaps packed on shared atlas pages, and measures and wraps
 * text with them. glyph is the centre: it bakes a character on first request and caches it by size
 * and codepoint, and the line functions call it for their advances, so measuring text also fills
 * the atlas. When every page is full the cache is emptied and packing starts over, which makes
 * earlier glyph pointers and texture coordinates stale. Until load succeeds, the queries give
 * empty results.
 */
#include "platform/ui/Font.h"

#include "platform/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

struct Font::Impl {
    // stb_truetype reads from these bytes on every call and keeps no copy, so they must stay in
    // place as long as info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0; // font units
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

bool Font::load(const std::string& path) {
    path_ = path;
    // Cleared first, so a failed load leaves the font unloaded even if an earlier one succeeded.
    loaded_ = false;
    glyphs_.clear();
    // Opened at the end so that tellg gives the file size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        Log::error("Font file not found: " + path + " (install fonts-dejavu-core); text will not be drawn");
        return false;
    }
    const std::streamsize size = file.tellg();
    file.seekg(0);
    impl_->data.resize(size > 0 ? size_t(size) : 0);
    if (size <= 0 || !file.read(reinterpret_cast<char*>(impl_->data.data()), size)) impl_->data.clear();
    // An empty or unreadable file gets offset -1 and so shares the error path of a file in the
    // wrong format.
    const int offset = impl_->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        Log::error("Font file is not a TrueType font: " + path + "; text will not be drawn");
        impl_->data.clear();
        return false;
    }
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    loaded_ = true;
    return true;
}

static int clampSize(int pixelSize) {
    return std::clamp(pixelSize, 1, Font::kMaxPixelSize);
}

FontMetrics Font::metrics(int pixelSize) const {
    if (!loaded_) return {};
    const float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, float(clampSize(pixelSize)));
    // The font's descent is negative below the baseline, hence the minus signs. Ascent 900,
    // descent -200 and gap 50 at scale 0.01 give 9, 2 and a line height of 11.5.
    return {impl_->ascent * s, -impl_->descent * s, (impl_->ascent - impl_->descent + impl_->lineGap) * s};
}

float Font::kerning(uint32_t left, uint32_t right, int pixelSize) const {
    if (!loaded_ || !impl_->info.kern) return 0.0f; // GPOS-only fonts: no kerning table to read
    const float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, float(clampSize(pixelSize)));
    return float(stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right))) * s;
}

// Pages are kept (the frame's draw list may point at them) and packed again from the first.
void Font::resetAtlas() {
    // Every Glyph pointer handed out so far dangles after this, and the old texture coordinates
    // lead to wiped pixels; the raised generation_ marks that change.
    glyphs_.clear();
    for (auto& page : pages_) {
        page->fill(Color32{255, 255, 255, 0});
        page->apply();
    }
    currentPage_ = 0;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
    Log::warning("Font atlas of " + path_ + " was full and has been rebaked");
}

// Shelf packing: glyphs go left to right along a row as tall as its tallest glyph.
bool Font::place(int width, int height, int& x, int& y) {
    // Refused before anything moves, since not even an empty page could hold it.
    if (width > kPageSize || height > kPageSize) return false;
    auto newPage = [&] {
        // After a rebake the pages already exist, so they are reused in order before a new one is
        // created.
        if (currentPage_ + 1 < int(pages_.size()))
            ++currentPage_;
        else if (int(pages_.size()) < kMaxPages) {
            pages_.push_back(std::make_unique<Texture2D>(kPageSize, kPageSize, Color32{255, 255, 255, 0}));
            pages_.back()->name = "Font atlas " + std::to_string(pages_.size());
            currentPage_ = int(pages_.size()) - 1;
        } else {
            resetAtlas();
        }
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    };
    if (pages_.empty()) newPage();
    // A full row is closed by moving up by its tallest glyph; only then can the height check below
    // tell whether the page has room.
    if (shelfX_ + width > kPageSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height > kPageSize) newPage();
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

// The pointer leads into the cache, so use it before asking for another glyph, which may trigger a
// rebake. Null is returned only while no font is loaded.
const Glyph* Font::glyph(uint32_t codepoint, int pixelSize) {
    if (!loaded_) return nullptr;
    pixelSize = clampSize(pixelSize);
    // The size sits in the upper 32 bits and the codepoint in the lower, so each size of a
    // character has its own entry.
    const uint64_t key = (uint64_t(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    stbtt_fontinfo& info = impl_->info;
    const float s = stbtt_ScaleForMappingEmToPixels(&info, float(pixelSize));
    int index = stbtt_FindGlyphIndex(&info, int(codepoint));
    // Index 0 means the font lacks the character; the replacement character is tried, and if that
    // is missing too, index 0 draws the font's own missing-glyph shape.
    if (index == 0 && codepoint != 0xFFFD) index = stbtt_FindGlyphIndex(&info, 0xFFFD);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    Glyph g;
    g.advance = float(advance) * s;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, index, s, s, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A space has an empty box: it takes no atlas room but is still cached with its advance.
    if (w > 0 && h > 0) {
        scratch_.assign(size_t(w) * size_t(h), 0);
        stbtt_MakeGlyphBitmap(&info, scratch_.data(), w, h, w, s, s, index);
        int px = 0, py = 0;
        if (place(w + 1, h + 1, px, py)) { // one pixel of gap so linear filtering never bleeds
            Texture2D& page = *pages_[size_t(currentPage_)];
            // The atlas is stored bottom row first; the bitmap's top row goes to the highest row.
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col)
                    page.setPixel(px + col, py + h - 1 - row,
                                  Color32{255, 255, 255, scratch_[size_t(row) * w + col]});
            page.apply();
            g.page = &page;
            // Relative to the pen position on the baseline with y down, so y0 is negative for a
            // glyph that rises above it.
            g.offset = Vec2(float(x0), float(y0));
            g.size = Vec2(float(w), float(h));
            const float inv = 1.0f / float(kPageSize);
            // Covers the bitmap without the gap pixel; the smaller v is the glyph's bottom edge,
            // matching the flipped rows.
            g.uv = Vec4(px * inv, py * inv, (px + w) * inv, (py + h) * inv);
        }
    }
    // Inserted only after place, which may empty the cache; an earlier entry would be lost.
    return &glyphs_.emplace(key, g).first->second;
}

// Decodes one UTF-8 character and moves `at` past it; `at` must be inside the text. Malformed
// input yields U+FFFD and skips a single byte, so callers' loops always advance and pick up again
// at the next valid character.
uint32_t Font::nextCodepoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(at);
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + size_t(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The mask strips the length bits of the lead byte. For C3 A9 it leaves 3, and the loop makes
    // (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = length == 1 ? c : c & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + size_t(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    at += size_t(length);
    return cp;
}

// Measures the text as one line: a newline is not a break here but counts like any other
// character.
float Font::lineWidth(std::string_view text, int pixelSize) {
    float width = 0.0f;
    uint32_t previous = 0;
    for (size_t at = 0; at < text.size();) {
        const uint32_t cp = nextCodepoint(text, at);
        const Glyph* g = glyph(cp, pixelSize);
        if (!g) return 0.0f;
        if (previous) width += kerning(previous, cp, pixelSize);
        width += g->advance;
        previous = cp;
    }
    return width;
}

void Font::breakLines(std::string_view text, int pixelSize, float maxWidth, std::vector<TextLine>& lines) {
    lines.clear();
    if (!loaded_) return;
    TextLine line{0, 0, 0.0f};
    uint32_t lastBreak = 0;    // byte after the last space in this line (0 = none yet)
    float widthAtBreak = 0.0f; // line width up to (without) that space
    uint32_t previous = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = at;
        const uint32_t cp = nextCodepoint(text, at);
        // The newline belongs to neither line, and kerning starts afresh after it.
        if (cp == '\n') {
            line.end = uint32_t(start);
            lines.push_back(line);
            line = {uint32_t(at), uint32_t(at), 0.0f};
            lastBreak = 0;
            previous = 0;
            continue;
        }
        const Glyph* g = glyph(cp, pixelSize);
        const float step = g->advance + (previous ? kerning(previous, cp, pixelSize) : 0.0f);
        if (cp == ' ') {
            // In a run of spaces this moves on to the last one; the earlier ones stay in the line
            // until the trimming at the end.
            lastBreak = uint32_t(at);
            widthAtBreak = line.width;
        }
        // Spaces may hang over the edge, and a line takes at least one character however narrow
        // maxWidth is, otherwise the loop would never advance. With 10-wide glyphs and maxWidth
        // 50, "aaa bbb" reaches 50 at the first b; the second would make 60, so the line ends at
        // byte 3 with width 30 and the next starts at byte 4.
        if (maxWidth > 0.0f && line.width + step > maxWidth && cp != ' ' && start > line.begin) {
            if (lastBreak > line.begin) { // wrap at the last space, which is dropped
                line.end = lastBreak - 1;
                line.width = widthAtBreak;
                lines.push_back(line);
                line = {lastBreak, lastBreak, 0.0f};
                at = lastBreak; // lay the rest of the word out again on the new line
            } else {            // one word wider than the line: break inside it
                line.end = uint32_t(start);
                lines.push_back(line);
                line = {uint32_t(start), uint32_t(start), 0.0f};
                at = start;
            }
            lastBreak = 0;
            previous = 0;
            continue;
        }
        line.width += step;
        previous = cp;
    }
    // The last line is added even when empty, so empty text gives one line and a final newline
    // adds an empty one.
    line.end = uint32_t(text.size());
    lines.push_back(line);
    // Trailing spaces do not count towards a wrapped line's width.
    for (TextLine& l : lines)
        while (l.end > l.begin && text[l.end - 1] == ' ') {
            --l.end;
            l.width -= glyph(' ', pixelSize)->advance;
        }
}

// Wraps as breakLines does, so a maxWidth of 0 or less breaks only at newlines. With a loaded
// font, empty text is still one line high.
Vec2 Font::measure(std::string_view text, int pixelSize, float maxWidth) {
    std::vector<TextLine> lines;
    breakLines(text, pixelSize, maxWidth, lines);
    float width = 0.0f;
    for (const TextLine& l : lines)
        width = std::max(width, l.width);
    return {width, float(lines.size()) * metrics(pixelSize).lineHeight};
}
