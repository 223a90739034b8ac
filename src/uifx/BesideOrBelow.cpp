#include "uifx/BesideOrBelow.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace {
bool overlaps(const Vec4& a, const Vec4& b) {
    return std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x) > 1.0f &&
           std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y) > 1.0f;
}
} // namespace

void BesideOrBelow::lateUpdate() {
    RectTransform* own = gameObject().getComponent<RectTransform>();
    const Transform* up = transform().parent();
    const RectTransform* parent = up ? up->gameObject().getComponent<RectTransform>() : nullptr;
    const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
    if (!own || !parent || !canvas) return;
    const float scale = canvas->scaleFactor();
    const Vec4 room = parent->screenRect(); // x, y from the top-left, width, height in pixels
    own->pivot = Vec2(1.0f, 1.0f);
    own->anchorMin = own->anchorMax = Vec2(0.0f, 1.0f);
    own->anchoredPosition = Vec2(-gap, 0.0f);
    bool beside = room.x - (own->sizeDelta.x + gap + margin) * scale >= 0.0f;
    if (beside) {
        const Vec4 mine = own->screenRect();
        for (const Ref<RectTransform>& ref : obstacles) {
            const RectTransform* other = ref.get();
            if (other && other != own && other->gameObject().activeInHierarchy() &&
                overlaps(mine, other->screenRect()))
                beside = false;
        }
    }
    if (beside) return;
    own->anchorMin = own->anchorMax = Vec2(1.0f, 0.0f);
    own->anchoredPosition = Vec2(0.0f, -gap);
}
