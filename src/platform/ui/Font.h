// Font.h — a TrueType font read with stb_truetype: glyphs are baked on first use at the exact
// pixel size they are drawn at into atlas textures (alpha = coverage), so text is crisp at any
// scale; text is measured, wrapped into lines and laid out here.
#pragma once
#include "platform/Math.h"
#include "platform/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FontMetrics {
    float ascent = 0.0f;     // pixels above the baseline
    float descent = 0.0f;    // pixels below the baseline (positive)
    float lineHeight = 0.0f; // baseline to baseline, pixels
};

struct Glyph {
    const Texture2D* page = nullptr; // atlas texture; null for blank glyphs (space)
    Vec2 offset{0.0f};               // top-left of the bitmap from the pen on the baseline, pixels, y down
    Vec2 size{0.0f};                 // bitmap size, pixels
    Vec4 uv{0.0f};                   // u0, v0 (bottom), u1, v1 (top) in the atlas
    float advance = 0.0f;            // pen movement, pixels
};

// One line of laid-out text: a byte range of the source and its width in pixels.
struct TextLine {
    uint32_t begin = 0, end = 0;
    float width = 0.0f;
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a .ttf file; a missing or unreadable file logs an error and leaves the font empty
    // (it then measures as nothing and draws nothing).
    bool load(const std::string& path);
    bool loaded() const { return loaded_; }
    const std::string& path() const { return path_; }

    FontMetrics metrics(int pixelSize) const;
    // The glyph of a code point at a pixel size, baked on first use; null when the font is empty.
    const Glyph* glyph(uint32_t codepoint, int pixelSize);
    float kerning(uint32_t left, uint32_t right, int pixelSize) const;

    // Breaks text into lines no wider than maxWidth pixels (0 = no wrapping; "\n" always
    // breaks), at spaces where it can and inside a word that is too long by itself.
    void breakLines(std::string_view text, int pixelSize, float maxWidth, std::vector<TextLine>& lines);
    // Width of the widest line and the height of all lines, pixels.
    Vec2 measure(std::string_view text, int pixelSize, float maxWidth = 0.0f);
    float lineWidth(std::string_view text, int pixelSize);

    // Atlas pages are emptied and rebaked when they are all full; laid-out text compares this.
    // Glyph pointers are valid until the next glyph() call that bakes.
    uint64_t generation() const { return generation_; }
    const std::vector<std::unique_ptr<Texture2D>>& pages() const { return pages_; }

    // Decodes one UTF-8 code point at `at` and moves past it; malformed bytes read as U+FFFD.
    static uint32_t nextCodepoint(std::string_view text, size_t& at);

    static constexpr int kPageSize = 1024; // pixels per atlas side
    static constexpr int kMaxPages = 4;
    static constexpr int kMaxPixelSize = 256; // larger requests bake at this size

private:
    struct Impl;
    bool place(int width, int height, int& x, int& y);
    void resetAtlas();

    std::unique_ptr<Impl> impl_;
    std::string path_;
    bool loaded_ = false;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<std::unique_ptr<Texture2D>> pages_;
    int currentPage_ = 0;                           // page being packed
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0; // packing cursor in that page
    uint64_t generation_ = 1;
    std::vector<unsigned char> scratch_;
};
