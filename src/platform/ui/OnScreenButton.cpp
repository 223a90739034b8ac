/*
 * Turns pointer events into one press and one matching release of a virtual button; held_ drops
 * repeated downs, stray ups and needless releases on disable.
 */
#include "platform/ui/OnScreenButton.h"

#include "platform/World.h"
#include "platform/input/VirtualControls.h"

void OnScreenButton::onPointerDown(const PointerEvent&) {
    if (held_ || buttonName.empty()) return;
    held_ = true;
    world().system<VirtualControls>().press(buttonName);
}

void OnScreenButton::onPointerUp(const PointerEvent&) {
    if (!held_) return;
    held_ = false;
    world().system<VirtualControls>().release(buttonName);
}

void OnScreenButton::onDisable() {
    if (held_) onPointerUp(PointerEvent{});
}
