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

    FIELDS(CanvasGroup, alpha, interactable, blocksRaycasts)
};
