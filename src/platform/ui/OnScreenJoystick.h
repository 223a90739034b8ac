// OnScreenJoystick.h — the movement stick a phone player drags: the offset of the pointer from the
// stick's centre, up to `movementRange`, is the stick's deflection; letting go centres it.
// (The dead zone is VirtualControls' stickDeadZone.)
#pragma once
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"

class OnScreenJoystick : public UiBehaviour,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
public:
    float movementRange = 60.0f; // canvas units from the centre for a full deflection
    Ref<RectTransform> knob;     // moved under the finger, optional

    Vec2 axes() const { return axes_; } // last deflection sent, x right, y up (forward)

    bool isRaycastTarget() const override { return true; }
    bool isOnScreenControl() const override { return true; }
    void onPointerDown(const PointerEvent& event) override { follow(event); }
    void onDrag(const PointerEvent& event) override { follow(event); }
    bool dragsAtOnce() const override { return true; }
    void onPointerUp(const PointerEvent& event) override;

    FIELDS(OnScreenJoystick, movementRange, knob)

protected:
    void onDisable() override;

private:
    void follow(const PointerEvent& event);
    void send(Vec2 axes);

    Vec2 axes_{0.0f};
};
