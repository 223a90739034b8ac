// LayoutGroup.h — stacks the active children of its object in a column or a row (the rows of a
// shop list), and can grow its own rectangle to hold them so a scrolling view knows its length.
#pragma once
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"

class LayoutGroup : public UiBehaviour {
public:
    // Settings (from the scene), canvas units
    bool vertical = true;        // a column from the top; false: a row from the left
    float spacing = 0.0f;        // between children
    Vec4 padding{0.0f};          // left, right, top, bottom
    bool stretchChildren = true; // children span the other axis (inside the padding)
    bool fitContent = true;      // own size along the stacking axis follows the children

    // Places the children now (the canvas walk also does it every frame).
    void arrange();

    void prepare(const UiNode&) override { arrange(); }

    FIELDS(LayoutGroup, vertical, spacing, padding, stretchChildren, fitContent)
};
