// Canvas.h — the root of a UI: the elements below it are laid out on the screen, drawn over the 3D
// view and hit by the pointer. With the default scaling a layout made for the reference resolution
// reads the same on a phone-sized window and a large one, times the player's UI scale (UiSystem).
#pragma once
#include "platform/ui/RectTransform.h"

class Canvas : public UiBehaviour {
public:
    Role uiRole() const override { return Role::Canvas; }

    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    // Settings (from the scene); the component's enabled switch shows and hides the whole canvas
    int sortOrder = 0; // higher draws on top and is hit first; ties: first enabled first
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280.0f, 720.0f}; // pixels the layout was made for
    float matchWidthOrHeight = 0.5f;           // 0 = scale by width, 1 = by height, between = blend
    float constantScale = 1.0f;                // canvas units to pixels in ConstantPixelSize
    // Canvas units this canvas's UI needs each way before a UI scale above 1 stops growing;
    // negative: the room the UiSystem holds for every canvas.
    Vec2 uiRoom{-1.0f};

    // Pixels per canvas unit for the current screen.
    float scaleFactor() const;
    // The canvas's size in canvas units at a UI scale of 1 (what the UI scale is held against).
    Vec2 unscaledSize() const;
    // The UI scale this canvas takes of `wanted` in the current window.
    float fittedUiScale(float wanted) const;
    // The canvas's rectangle: the whole screen in canvas units, lower-left corner at the origin.
    UiRect canvasRect() const;
    // Canvas units (y up) to screen pixels (y down, from the top-left).
    Affine2 canvasToScreen() const;
    // Both of the above from one look at the scale factor, which is returned.
    float screenFrame(UiRect& rect, Affine2& toScreen) const;

    FIELDS(Canvas, sortOrder, scaleMode, referenceResolution, matchWidthOrHeight, constantScale, uiRoom)

protected:
    void onEnable() override;
    void onDisable() override;

private:
    // The last screen-scaled factor and everything it was worked out from: the layout asks for
    // it a few hundred times a frame, and the window, the settings and the fields rarely change.
    struct FitKey {
        int width = 0, height = 0;
        Vec2 referenceResolution{0.0f};
        float matchWidthOrHeight = 0.0f;
        float uiScale = 0.0f;
        Vec2 room{0.0f};
        bool operator==(const FitKey&) const = default;
    };
    mutable FitKey fitKey_;
    mutable float fitFactor_ = 0.0f;
    mutable bool fitKnown_ = false;
};
