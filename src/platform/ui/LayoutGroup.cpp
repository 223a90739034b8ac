/*
 * Walks the active children in order with a cursor that starts at the leading padding, pins each
 * one to the top or left edge at that distance, and finally uses the cursor as the group's own
 * length.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"

void LayoutGroup::arrange() {
    float cursor = vertical ? padding.z : padding.x;
    int placed = 0;
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        if (!o.activeSelf()) continue;
        RectTransform* rt = o.getComponent<RectTransform>();
        if (!rt) continue;
        if (placed++ > 0) cursor += spacing;
        if (vertical) {
            rt->anchorMin.y = rt->anchorMax.y = 1.0f;
            rt->pivot.y = 1.0f;
            rt->anchoredPosition.y = -cursor;
            if (stretchChildren) {
                rt->anchorMin.x = 0.0f;
                rt->anchorMax.x = 1.0f;
                rt->sizeDelta.x = -(padding.x + padding.y);
                // Puts the left edge at the padding whatever the pivot: with left 10, right 30 and
                // pivot 0.5, the size is 40 less than the parent's and the position is -10.
                rt->anchoredPosition.x = padding.x - (padding.x + padding.y) * rt->pivot.x;
            }
            cursor += rt->sizeDelta.y * child->localScale().y;
        } else {
            rt->anchorMin.x = rt->anchorMax.x = 0.0f;
            rt->pivot.x = 0.0f;
            rt->anchoredPosition.x = cursor;
            if (stretchChildren) {
                rt->anchorMin.y = 0.0f;
                rt->anchorMax.y = 1.0f;
                rt->sizeDelta.y = -(padding.z + padding.w);
                rt->anchoredPosition.y = padding.w - (padding.z + padding.w) * rt->pivot.y;
            }
            cursor += rt->sizeDelta.x * child->localScale().x;
        }
    }
    // The cursor is now the full length: padding 10 and 10, two children of 40 and spacing 5 give
    // 105. Without children it is just the padding.
    cursor += vertical ? padding.w : padding.y;
    if (!fitContent) return;
    if (RectTransform* own = gameObject().getComponent<RectTransform>()) {
        const int axis = vertical ? 1 : 0;
        // Only a rectangle whose anchors do not span that axis has a size of its own to set.
        if (own->anchorMin[axis] == own->anchorMax[axis]) own->sizeDelta[axis] = cursor;
    }
}
