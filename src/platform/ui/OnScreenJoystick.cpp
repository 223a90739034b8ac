/*
 * Converts the pointer's position into a stick deflection for VirtualControls, and sends zero on
 * release or when disabled while deflected.
 */
#include "platform/ui/OnScreenJoystick.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/input/VirtualControls.h"

void OnScreenJoystick::follow(const PointerEvent& event) {
    const RectTransform* area = gameObject().getComponent<RectTransform>();
    if (!area || movementRange <= 0.0f) return;
    // Local space is canvas units with y up, so up on the screen is forward.
    Vec2 offset = area->screenToLocal(event.position) - area->rect().center();
    const float length = glm::length(offset);
    // Shortens the offset to the range but keeps its direction: with a range of 60, (120, 0)
    // becomes (60, 0) and is sent as (1, 0).
    if (length > movementRange) offset *= movementRange / length;
    if (RectTransform* k = knob.get()) k->anchoredPosition = offset;
    send(offset / movementRange);
}

void OnScreenJoystick::send(Vec2 axes) {
    axes_ = axes;
    world().system<VirtualControls>().setStick(axes);
}

void OnScreenJoystick::onPointerUp(const PointerEvent&) {
    if (RectTransform* k = knob.get()) k->anchoredPosition = Vec2(0.0f);
    send(Vec2(0.0f));
}

void OnScreenJoystick::onDisable() {
    if (axes_ != Vec2(0.0f)) onPointerUp(PointerEvent{});
}
