// LookArea.h — the free part of the screen a phone player drags across to look around; put it
// under the other controls, stretched over the screen. It may also work a named button for taps,
// which the interactor reads as its tap: a touch lifted without moving presses and releases it; a
// touch that moved was a look round and uses nothing.
#pragma once
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiBehaviour.h"

#include <string>

class LookArea : public UiBehaviour,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
public:
    float degreesPerPixel = 0.15f; // look speed: degrees of turn per pixel dragged
    std::string tapButton;         // VirtualControls button worked by taps; empty = none
    float tapSlop = 10.0f;         // pixels a touch may travel and still be a tap

    bool isRaycastTarget() const override { return true; }
    // Touches on the look area still belong to the world (taps on objects).
    bool blocksWorldPointer() const override { return false; }
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    bool dragsAtOnce() const override { return true; }
    void onPointerUp(const PointerEvent& event) override;

    FIELDS(LookArea, degreesPerPixel, tapButton, tapSlop)

protected:
    void onDisable() override;

private:
    bool held_ = false;
    float travel_ = 0.0f; // pixels the touch has moved since it came down
};
