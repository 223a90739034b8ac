// RowOrColumn.h — lays out a few panels side by side, centred, while the row fits the screen's
// width, and one above the other, centred, where it does not (a narrow screen).
#pragma once
#include "platform/Component.h"

#include <vector>

class RectTransform;

class RowOrColumn : public Component {
public:
    std::vector<Ref<RectTransform>> items; // centre-anchored panels, in reading order
    float gap = 60.0f;                     // canvas units between two panels
    float margin = 24.0f;                  // canvas units kept free at each side of the screen

    FIELDS(RowOrColumn, items, gap, margin)

protected:
    void lateUpdate() override;
};
