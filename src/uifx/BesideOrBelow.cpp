#include "uifx/BesideOrBelow.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void BesideOrBelow::lateUpdate() {
    RectTransform* own = gameObject().getComponent<RectTransform>();
    const Transform* up = transform().parent();
    const RectTransform* parent = up ? up->gameObject().getComponent<RectTransform>() : nullptr;
    const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
    if (!own || !parent || !canvas) return;
    const float scale = canvas->scaleFactor();
    const Vec4 room = parent->screenRect(); // x, y from the top-left, width, height in pixels
    const bool beside = room.x - (own->sizeDelta.x + gap + margin) * scale >= 0.0f;
    own->anchorMin = own->anchorMax = beside ? Vec2(0.0f, 1.0f) : Vec2(1.0f, 0.0f);
    own->pivot = Vec2(1.0f, 1.0f);
    own->anchoredPosition = beside ? Vec2(-gap, 0.0f) : Vec2(0.0f, -gap);
}
