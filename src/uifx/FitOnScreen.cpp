#include "uifx/FitOnScreen.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

void FitOnScreen::onEnable() {
    fit();
}

void FitOnScreen::lateUpdate() {
    fit();
}

void FitOnScreen::fit() {
    const RectTransform* own = gameObject().getComponent<RectTransform>();
    const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
    if (!own || !canvas) return;
    const Vec2 room = canvas->canvasRect().size - 2.0f * margin;
    const Vec2 size = own->rect().size;
    float scale = 1.0f;
    if (size.x > 0.0f) scale = std::min(scale, room.x / size.x);
    if (size.y > 0.0f) scale = std::min(scale, room.y / size.y);
    scale = std::max(scale, 0.1f);
    if (transform().localScale() != Vec3(scale, scale, 1.0f)) transform().setLocalScale({scale, scale, 1.0f});
}
