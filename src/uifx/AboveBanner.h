// AboveBanner.h — keeps a bottom-anchored HUD element above the advert banner along the
// screen's foot: `restBottom` canvas units over the banner's top, or over the foot without one.
#pragma once
#include "platform/Component.h"

class AboveBanner : public Component {
public:
    float restBottom = 16.0f; // canvas units from the foot (or the banner's top) to the pivot

    FIELDS(AboveBanner, restBottom)

protected:
    void lateUpdate() override;
};
