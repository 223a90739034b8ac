#include "platform/input/Gamepad.h"

#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"

#include <algorithm>
#include <cmath>

Gamepad::Gamepad(World& world) : world_(world) {}

// NaN would pass through std::clamp unchanged and spoil the stick's length, so it is dropped here.
// Count is one past the end of the array.
void Gamepad::setAxis(PadAxis axis, float value) {
    if (axis == PadAxis::Count || !std::isfinite(value)) return;
    axes_[size_t(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void Gamepad::setButton(PadButton button, bool isHeld) {
    if (button != PadButton::Count) buttons_[size_t(button)] = isHeld;
}

// previous_ is left alone, so the next onInput() sees held buttons as released and sends their
// release events.
void Gamepad::disconnect() {
    axes_.fill(0.0f);
    buttons_.fill(false);
}

Vec2 Gamepad::stick(PadAxis x, PadAxis y) const {
    const Vec2 raw(axes_[size_t(x)], -axes_[size_t(y)]); // up is forward
    const float deflection = glm::length(raw);
    // Rescales the rest of the range so motion starts from 0 at the zone's edge: with a zone of
    // 0.2, a deflection of 0.6 gives 0.4 / 0.8 = 0.5. The limit of 0.99 keeps the divisor above
    // zero.
    const float zone = std::clamp(deadZone, 0.0f, 0.99f);
    if (deflection <= zone) return Vec2(0.0f);
    return raw / deflection * std::min(1.0f, (deflection - zone) / (1.0f - zone));
}

void Gamepad::onInput() {
    Input& input = world_.system<Input>();
    VirtualControls& controls = world_.system<VirtualControls>();
    const float dt = world_.time().unscaledDeltaTime;

    const Vec2 walk = stick(PadAxis::LeftX, PadAxis::LeftY);
    const Vec2 look = stick(PadAxis::RightX, PadAxis::RightY);
    controls.setPadStick(walk);
    if (look != Vec2(0.0f)) controls.addLook(look * lookDegreesPerSecond * dt);
    if (walk != Vec2(0.0f) || look != Vec2(0.0f)) pointerInUse_ = false;

    // The D-pad drives the pointer.
    Vec2 nudge(0.0f);
    if (held(PadButton::DpadLeft)) nudge.x -= 1.0f;
    if (held(PadButton::DpadRight)) nudge.x += 1.0f;
    if (held(PadButton::DpadUp)) nudge.y -= 1.0f;
    if (held(PadButton::DpadDown)) nudge.y += 1.0f;
    if (nudge != Vec2(0.0f)) {
        if (!pointerInUse_) pointer_ = input.pointerPosition();
        pointerInUse_ = true;
        const Screen& screen = world_.system<Screen>();
        pointer_ += nudge * pointerPixelsPerSecond * dt;
        pointer_ = glm::clamp(pointer_, Vec2(0.0f), screen.size() - Vec2(1.0f));
        input.injectPointerMove(pointer_);
        if (warpPointer) warpPointer(pointer_);
    }

    // A: a press on the pointer while it is in use, "Interact" otherwise.
    if (pressed(PadButton::A)) {
        if (pointerInUse_) {
            input.injectPointerButton(pointer_, true);
            pointerHeld_ = true;
        } else {
            controls.press("Interact");
            interactHeld_ = true;
        }
    }
    // The release goes to whichever target got the press, even if a stick has since cleared
    // pointerInUse_.
    if (released(PadButton::A)) {
        if (pointerHeld_) input.injectPointerButton(pointer_, false);
        if (interactHeld_) controls.release("Interact");
        pointerHeld_ = interactHeld_ = false;
    }
    if (pressed(PadButton::X)) controls.press("Throw");
    if (released(PadButton::X)) controls.release("Throw");
    const bool back = held(PadButton::B) || held(PadButton::Start);
    const bool wasBack = previous_[size_t(PadButton::B)] || previous_[size_t(PadButton::Start)];
    // B and Start act as one key: Escape goes up only when both are released.
    if (back != wasBack) input.injectKey(Key::Escape, back);
    previous_ = buttons_;
}
