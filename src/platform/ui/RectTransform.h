// RectTransform.h — the rectangle of a UI element, laid out inside its parent's rectangle by
// anchors, pivot, position and size, in canvas units (the canvas's reference pixels, y up).
// Scale and rotation come from the object's Transform (its local scale and rotation), so tweens
// that scale, rotate or move a Transform animate UI elements too; its local x/y adds to the position.
#pragma once
#include "platform/ui/UiBehaviour.h"

#include <array>

class Canvas;

class RectTransform : public UiBehaviour {
public:
    Role uiRole() const override { return Role::Rect; }

    // Layout inside the parent's rectangle (canvas units; fractions of the parent for anchors)
    Vec2 anchorMin{0.5f};           // lower-left anchor, 0..1 of the parent
    Vec2 anchorMax{0.5f};           // upper-right anchor, 0..1 of the parent
    Vec2 pivot{0.5f};               // the point that sits at the anchored position, 0..1 of this rect
    Vec2 anchoredPosition{0.0f};    // pivot's offset from the anchor reference point, canvas units
    Vec2 sizeDelta{100.0f, 100.0f}; // size minus the anchors' span, canvas units

    // Shorthands a scene uses
    void setAnchors(Vec2 min, Vec2 max) { anchorMin = min, anchorMax = max; }
    // Anchors at one point of the parent (pivot there too), with a fixed size and offset.
    void place(Vec2 anchor, Vec2 size, Vec2 position = Vec2(0.0f));
    // Fills the parent, inset by `inset` canvas units on every side.
    void stretch(float inset = 0.0f);

    // Geometry (works before the first frame; walks up to the canvas)
    UiRect rect() const;                       // this element's rectangle in its own space
    Affine2 localToScreen() const;             // own space (canvas units, y up) to screen pixels (y down)
    std::array<Vec2, 4> screenCorners() const; // pixels: top-left, top-right, bottom-right, bottom-left
    Vec4 screenRect() const;                   // bounding box in pixels: x, y (top-left), width, height
    bool containsScreenPoint(Vec2 pixel) const;
    Vec2 screenToLocal(Vec2 pixel) const;
    Canvas* canvas() const;

    // Placement of this element inside a parent rectangle: the map to the parent's space and
    // the own rectangle. The router and the drawer call it while walking a canvas.
    void layoutIn(const UiRect& parentRect, Affine2& toParent, UiRect& ownRect) const;

    FIELDS(RectTransform, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta)

private:
    void frame(Affine2& toScreen, UiRect& ownRect) const;
};
