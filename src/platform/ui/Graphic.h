// Graphic.h — the base of what a canvas draws (images, labels): a colour with alpha and whether
// the pointer can hit it. Buttons tint a graphic by their state without touching its colour.
#pragma once
#include "platform/ui/UiBehaviour.h"

class Graphic : public UiBehaviour {
public:
    // Settings (from the scene)
    Color tint = Color::white(); // colour and alpha of the graphic; also read and written as color()
    bool raycastTarget = true;   // the pointer can hit it

    Color color() const { return tint; }
    void setColor(Color color) { tint = color; }
    float alpha() const { return tint.a; }
    void setAlpha(float alpha) { tint.a = alpha; }

    // Multiplied into the drawn colour by a control's state (pressed, disabled); not saved.
    Color stateTint = Color::white();

    bool isRaycastTarget() const override { return raycastTarget; }

protected:
    // The colour to draw with on this node: colour x state tint x the canvas groups' alpha.
    Color drawColor(const UiNode& node) const {
        return {tint.r * stateTint.r, tint.g * stateTint.g, tint.b * stateTint.b,
                tint.a * stateTint.a * node.alpha};
    }
};
