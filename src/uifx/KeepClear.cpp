#include "uifx/KeepClear.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

void KeepClear::lateUpdate() {
    RectTransform* own = gameObject().getComponent<RectTransform>();
    const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
    if (!own || !canvas) return;
    const float scale = canvas->scaleFactor();
    own->anchoredPosition.y = -restTop;
    for (size_t pass = 0; pass <= obstacles.size(); ++pass) {
        const Vec4 mine = own->screenRect();
        bool moved = false;
        for (const Ref<RectTransform>& ref : obstacles) {
            const RectTransform* other = ref.get();
            if (!other || other == own || !other->gameObject().activeInHierarchy()) continue;
            const Vec4 r = other->screenRect();
            const bool across = std::min(mine.x + mine.z, r.x + r.z) - std::max(mine.x, r.x) > 1.0f;
            const bool over = std::min(mine.y + mine.w, r.y + r.w) - std::max(mine.y, r.y) > 1.0f;
            if (!across || !over) continue;
            own->anchoredPosition.y -= (r.y + r.w - mine.y) / scale + gap;
            moved = true;
        }
        if (!moved) break;
    }
}
