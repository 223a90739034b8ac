// Image.h — a rectangle drawn in a flat colour or with a sprite (a texture and the part of it to
// show), optionally filled only partly for bars and round timers.
#pragma once
#include "platform/ui/Graphic.h"

class Texture2D;

class Image : public Graphic {
public:
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    // Settings (from the scene)
    const Texture2D* sprite = nullptr;   // none: flat colour; owned by whoever made it
    Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // part of the sprite: u, v (from the bottom), width, height
    bool filled = false;                 // draw only `fillAmount` of the rectangle
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;          // 0..1
    bool fillFromEnd = false;         // fill from the right / top (radial: counter-clockwise)
    bool preserveAspect = false;      // fit the sprite into the rectangle without stretching
    bool sliced = false;              // nine-slice: corners keep their size, edges and middle stretch
    Vec4 border{0.0f};                // sliced borders in sprite pixels: left, right, top, bottom
    float spritePixelsPerUnit = 1.0f; // sprite pixels per canvas unit for the borders

    void draw(UiPainter& painter, const UiNode& node) override;

    FIELDS(Image, tint, raycastTarget, uvRect, filled, fillMethod, fillAmount, fillFromEnd, preserveAspect,
           sliced, border, spritePixelsPerUnit)

private:
    void drawSliced(UiPainter& painter, const UiNode& node, const UiRect& r, Color color) const;
    bool plainMiddle(Vec4 uv) const;

    // Whether the sliced sprite's middle is plain opaque white, so that it draws as its colour alone
    // (a software rasteriser then samples no texture over most of a panel), for the sprite, version
    // and part of it it was worked out for.
    mutable uint64_t plainSprite_ = 0, plainVersion_ = 0;
    mutable Vec4 plainUv_{-1.0f};
    mutable bool plainMiddle_ = false;
    void drawRadial(UiPainter& painter, const UiNode& node, const UiRect& r, Color color) const;
};
