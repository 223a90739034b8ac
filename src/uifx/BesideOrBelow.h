// BesideOrBelow.h — keeps a child panel to the left of its parent, tops aligned, while that fits
// on the screen, and under its parent, right edges aligned, where it does not (a narrow screen).
#pragma once
#include "platform/Component.h"

class BesideOrBelow : public Component {
public:
    float gap = 12.0f;   // canvas units between the parent and this panel
    float margin = 8.0f; // canvas units kept free at the screen's edge

    FIELDS(BesideOrBelow, gap, margin)

protected:
    void lateUpdate() override;
};
