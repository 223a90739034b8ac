// ClearOfPanels.h — a 3D marker (a guidance arrow) drawn only where it stands clear of the given HUD
// panels on the screen. Behind a see-through panel such as the instruction line it would seem to
// run through the panel's words; there the player stands close to what it marks and reads the
// prompt instead.
#pragma once
#include "platform/Component.h"

#include <vector>

class MeshRenderer;
class RectTransform;

class ClearOfPanels : public Component {
public:
    std::vector<Ref<RectTransform>> panels; // the panels the marker keeps off
    float height = 0.9f;                    // world units of the marker above its origin
    float padding = 10.0f;                  // pixels around the marker that must be clear too
    // State
    bool clear = true; // drawn in the last frame

    FIELDS(ClearOfPanels, panels, height, padding, clear)

protected:
    void lateUpdate() override;

private:
    bool overlapsAPanel() const;
};
