// CanvasGroup.h — fades a whole UI subtree and switches its interaction off at once (a panel
// that fades in, a menu that must not take taps while it slides away).
#pragma once
#include "platform/ui/UiBehaviour.h"

class CanvasGroup : public UiBehaviour {
public:
    Role uiRole() const override { return Role::Group; }

    float alpha = 1.0f;         // multiplies the alpha of every graphic below, 0..1
    bool interactable = true;   // false: controls below act as not interactable
    bool blocksRaycasts = true; // false: the pointer passes through everything below

    // The alpha as a colour, so colour and fade tweens can drive a group like a graphic.
    Color color() const { return {1.0f, 1.0f, 1.0f, alpha}; }
    void setColor(Color color) { alpha = color.a; }

    FIELDS(CanvasGroup, alpha, interactable, blocksRaycasts)
};
