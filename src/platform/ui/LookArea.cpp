#include "platform/ui/LookArea.h"

#include "platform/World.h"
#include "platform/input/VirtualControls.h"

void LookArea::onPointerDown(const PointerEvent&) {
    if (held_) return;
    held_ = true;
    travel_ = 0.0f;
}

// Dragging right turns right, dragging up looks up (screen y grows downwards).
void LookArea::onDrag(const PointerEvent& event) {
    if (event.delta == Vec2(0.0f)) return;
    travel_ += glm::length(event.delta);
    world().system<VirtualControls>().addLook(Vec2(event.delta.x, -event.delta.y) * degreesPerPixel);
}

void LookArea::onPointerUp(const PointerEvent&) {
    if (!held_) return;
    held_ = false;
    if (tapButton.empty() || travel_ > tapSlop) return;
    // Down on the next frame, up on the one after: the interactor reads the release.
    VirtualControls& controls = world().system<VirtualControls>();
    controls.press(tapButton);
    controls.release(tapButton);
}

void LookArea::onDisable() {
    held_ = false;
}
