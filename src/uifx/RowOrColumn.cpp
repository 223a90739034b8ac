#include "uifx/RowOrColumn.h"

#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

void RowOrColumn::lateUpdate() {
    const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
    if (!canvas || items.empty()) return;
    const float screenWidth = float(world().system<Screen>().width) / canvas->scaleFactor();
    float rowWidth = gap * float(items.size() - 1), columnHeight = gap * float(items.size() - 1);
    for (const Ref<RectTransform>& item : items)
        if (const RectTransform* r = item.get()) {
            rowWidth += r->sizeDelta.x;
            columnHeight += r->sizeDelta.y;
        }
    const bool row = rowWidth + 2.0f * margin <= screenWidth;
    float along = row ? -rowWidth * 0.5f : columnHeight * 0.5f;
    for (const Ref<RectTransform>& item : items) {
        RectTransform* r = item.get();
        if (!r) continue;
        if (row) {
            r->anchoredPosition = {along + r->sizeDelta.x * 0.5f, 0.0f};
            along += r->sizeDelta.x + gap;
        } else {
            r->anchoredPosition = {0.0f, along - r->sizeDelta.y * 0.5f};
            along -= r->sizeDelta.y + gap;
        }
    }
}
