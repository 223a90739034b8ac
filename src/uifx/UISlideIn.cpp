/*
 * Keeps a resting position and a moving one: opening puts the moving one a screen away, and each
 * update draws it back along the slide axis.
 */
#include "uifx/UISlideIn.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

void UISlideIn::awake() {
    RectTransform* rect = gameObject().getComponent<RectTransform>();
    rectObject = rect ? Ref<RectTransform>(*rect) : Ref<RectTransform>();
    // The rest position has to be taken before OpenWindow first displaces the panel.
    if (rect) anchoredPosition = startingPosition = rect->anchoredPosition;
}

// One screen in the canvas's own units, so the panel starts just out of sight whatever the scaling.
Vec2 UISlideIn::screenSize() const {
    if (Canvas* canvas = gameObject().getComponentInParent<Canvas>()) return canvas->canvasRect().size;
    return {1280.0f, 720.0f};
}

void UISlideIn::OpenWindow() {
    // Starts from rest, not from the current place, so reopening in mid-slide does not add a
    // second screen.
    startingPosition = anchoredPosition;
    const Vec2 screen = screenSize();
    switch (slideType) {
    case SlideType::FromBottom:
        startingPosition.y -= screen.y;
        break;
    case SlideType::FromTop:
        startingPosition.y += screen.y;
        break;
    case SlideType::FromLeft:
        startingPosition.x -= screen.x;
        break;
    case SlideType::FromRight:
        startingPosition.x += screen.x;
        break;
    }
    if (RectTransform* rect = rectObject.get()) rect->anchoredPosition = startingPosition;
}

void UISlideIn::update() {
    const float s = std::clamp(smooth, 0.0f, 1.0f);
    // Smooth step of the setting: 0.2 gives 0.04 * 2.6 = 0.104, about a tenth of the remaining way
    // per frame.
    const float f = s * s * (3.0f - 2.0f * s);
    const bool vertical = slideType == SlideType::FromBottom || slideType == SlideType::FromTop;
    // A reference, so the step below changes startingPosition itself.
    float& current = vertical ? startingPosition.y : startingPosition.x;
    const float rest = vertical ? anchoredPosition.y : anchoredPosition.x;
    current += (rest - current) * f;
    if (RectTransform* rect = rectObject.get()) rect->anchoredPosition = startingPosition;
}
