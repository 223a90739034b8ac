// AutoScroll.h — scrolls a scroll view once to its far end and back (a vertical view from the top,
// a horizontal one from the left), then switches itself off.
#pragma once
#include "platform/Component.h"

class ScrollRect;

enum class ScrollDirection { Horizontal, Vertical };

class AutoScroll : public Component {
public:
    // Settings (from the scene)
    Ref<ScrollRect> scrollRect;
    float scrollSpeed = 0.5f; // normalised units per second of scaled time
    ScrollDirection scrollDirection = ScrollDirection::Vertical;

    // State
    float targetValue = 0.0f;
    bool scrollingDown = true;
    float scrollValue = 1.0f;

    FIELDS(AutoScroll, scrollRect, scrollSpeed, scrollDirection, targetValue, scrollingDown, scrollValue)

protected:
    void start() override;
    void update() override;
};
