// UISlideIn.h — slides a panel in from an edge of the screen each time it is shown: it starts one
// screen away and covers a fixed share `smooth` of the remaining way every frame, paused or not.
#pragma once
#include "platform/Component.h"

class RectTransform;

enum class SlideType { FromBottom, FromTop, FromLeft, FromRight };

class UISlideIn : public Component {
public:
    // Settings (from the scene)
    SlideType slideType = SlideType::FromBottom;
    float smooth = 0.2f; // share of the remaining way per frame, 0..1 (through a smooth step)

    // Found when created
    Ref<RectTransform> rectObject;
    Vec2 anchoredPosition{0.0f}; // the resting position, canvas units
    Vec2 startingPosition{0.0f}; // the current position while sliding

    void OpenWindow(); // places the panel one screen away on its side

    FIELDS(UISlideIn, slideType, smooth, rectObject, anchoredPosition, startingPosition)
    BINDABLE(UISlideIn, OpenWindow)

protected:
    void awake() override;
    void onEnable() override { OpenWindow(); }
    void update() override;

private:
    Vec2 screenSize() const;
};
