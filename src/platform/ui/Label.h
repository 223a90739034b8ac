// Label.h — text drawn in a rectangle: colour, size, one of nine alignments, wrapping at the
// rectangle's width and optionally the largest size that fits. Drawn from a real font (DejaVu
// Sans, regular or bold), baked at the pixel size it shows at.
#pragma once
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Label : public Graphic {
public:
    // Settings (from the scene)
    std::string text;       // UTF-8
    float fontSize = 24.0f; // em size, canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;                       // break lines at the rectangle's width
    bool bestFit = false;                   // shrink (or grow) to the largest size that fits
    float minSize = 10.0f, maxSize = 40.0f; // best-fit range, canvas units
    float lineSpacing = 1.0f;               // multiple of the font's line height

    Label() { raycastTarget = false; } // text on a button should not hide the button from the pointer

    // Size of the text as it would be laid out now, canvas units (wrapped at `maxWidth` if > 0).
    Vec2 preferredSize(float maxWidth = 0.0f) const;
    // Font size used by the last layout (differs from fontSize with best fit), canvas units.
    float shownFontSize() const { return shownSize_; }
    // Number of lines in the last layout.
    int lineCount() const { return int(lines_.size()); }

    void draw(UiPainter& painter, const UiNode& node) override;

    FIELDS(Label, text, tint, fontSize, bold, alignment, wrap, bestFit, minSize, maxSize, lineSpacing,
           raycastTarget)

private:
    struct PlacedGlyph {
        const Texture2D* page;
        Vec2 topLeft; // pixels from the rectangle's top-left corner, y down
        Vec2 size;    // pixels
        Vec4 uv;
    };
    Font* font() const;
    int fitPixelSize(Font& font, Vec2 boxPixels, float ppu);
    void layout(Font& font, Vec2 boxPixels, float ppu);

    // Last layout and what it was made for
    std::vector<PlacedGlyph> glyphs_;
    std::vector<TextLine> lines_;
    std::string laidOutText_;
    Vec2 laidOutBox_{-1.0f};
    float laidOutPpu_ = 0.0f;
    Vec4 laidOutSizes_{-1.0f}; // fontSize, minSize, maxSize, lineSpacing
    int laidOutFlags_ = -1;
    uint64_t laidOutGeneration_ = 0;
    float shownSize_ = 0.0f;
};
