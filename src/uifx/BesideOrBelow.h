// BesideOrBelow.h — keeps a child panel to the left of its parent, tops aligned, while that fits
// on the screen and covers none of `obstacles`, and under its parent, right edges aligned, where
// it does not (a narrow screen, or the HUD's left column in the way).
#pragma once
#include "platform/Component.h"

#include <vector>

class RectTransform;

class BesideOrBelow : public Component {
public:
    std::vector<Ref<RectTransform>> obstacles; // shown ones only count
    float gap = 12.0f;                         // canvas units between the parent and this panel
    float margin = 8.0f;                       // canvas units kept free at the screen's edge

    FIELDS(BesideOrBelow, obstacles, gap, margin)

protected:
    void lateUpdate() override;
};
