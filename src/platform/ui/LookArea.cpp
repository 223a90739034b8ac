/*
 * Passes drags to VirtualControls as look angles and touches as presses of the optional named
 * button.
 */
#include "platform/ui/LookArea.h"

#include "platform/World.h"
#include "platform/input/VirtualControls.h"

void LookArea::onPointerDown(const PointerEvent&) {
    // A second touch while held is ignored, so one press is matched by one release.
    if (held_) return;
    held_ = true;
    if (!tapButton.empty()) world().system<VirtualControls>().press(tapButton);
}

// Dragging right turns right, dragging up looks up (screen y grows downwards).
void LookArea::onDrag(const PointerEvent& event) {
    if (event.delta == Vec2(0.0f)) return;
    world().system<VirtualControls>().addLook(Vec2(event.delta.x, -event.delta.y) * degreesPerPixel);
}

void LookArea::onPointerUp(const PointerEvent&) {
    if (!held_) return;
    held_ = false;
    if (!tapButton.empty()) world().system<VirtualControls>().release(tapButton);
}

// Releases the button if disabled mid-touch, so it does not stay pressed.
void LookArea::onDisable() {
    if (held_) onPointerUp(PointerEvent{});
}
