// MinimapInset.h — draws the minimap's inset: the player at the centre, facing up, and a dot per
// marked place (pinned to the rim when it lies beyond the inset).
#pragma once
#include "platform/Component.h"

#include <vector>

class Image;

class MinimapInset : public Component {
public:
    std::vector<Ref<Image>> dots; // one per marker, in the minimap's order; spare ones hidden
    float radius = 66.0f;         // canvas units from the centre to a dot on the rim

    FIELDS(MinimapInset, dots, radius)

protected:
    void lateUpdate() override;
};
