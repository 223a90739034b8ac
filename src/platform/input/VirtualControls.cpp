#include "platform/input/VirtualControls.h"

#include "platform/World.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

VirtualControls::VirtualControls(World& world) : world_(world) {}

const VirtualControls::Button* VirtualControls::find(std::string_view name) const {
    for (const Button& b : buttons_)
        if (b.name == name) return &b;
    return nullptr;
}

VirtualControls::Button& VirtualControls::button(std::string_view name) {
    for (Button& b : buttons_)
        if (b.name == name) return b;
    buttons_.push_back(Button{std::string(name)});
    return buttons_.back();
}

bool VirtualControls::getButtonDown(std::string_view name) const {
    const Button* b = find(name);
    return b && b->down;
}
bool VirtualControls::getButton(std::string_view name) const {
    const Button* b = find(name);
    return b && b->held;
}
bool VirtualControls::getButtonUp(std::string_view name) const {
    const Button* b = find(name);
    return b && b->up;
}

namespace {
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

void VirtualControls::queue(std::string_view name, bool pressed) {
    Button& b = button(name);
    const bool willBeHeld = b.pending.empty() ? b.held : b.pending.back();
    if (willBeHeld != pressed) b.pending.push_back(pressed);
}
void VirtualControls::press(std::string_view name) {
    queue(name, true);
}
void VirtualControls::release(std::string_view name) {
    queue(name, false);
}
void VirtualControls::setStick(Vec2 axes) {
    stick_ = finite(axes) ? axes : Vec2(0.0f);
}
void VirtualControls::addLook(Vec2 degrees) {
    if (finite(degrees)) pendingLook_ += degrees;
}

void VirtualControls::onInput() {
    Input& input = world_.system<Input>();
    if (keyboardStandIns) {
        if (input.getKeyDown(Key::I)) press("Interact");
        if (input.getKeyUp(Key::I)) release("Interact");
        if (input.getKeyDown(Key::T)) press("Throw");
        if (input.getKeyUp(Key::T)) release("Throw");
    }
    for (Button& b : buttons_) {
        b.down = false;
        b.up = false;
        // One event per frame, so a press and its release are both seen.
        if (!b.pending.empty()) {
            const bool pressed = b.pending.front();
            b.pending.erase(b.pending.begin());
            if (pressed && !b.held) b.down = true;
            if (!pressed && b.held) b.up = true;
            b.held = pressed;
        }
    }

    // The dead zone is taken out of the stick's range, so deflection still grows from 0 past it.
    Vec2 axes(0.0f);
    const float deflection = glm::length(stick_);
    const float deadZone = std::clamp(stickDeadZone, 0.0f, 0.99f);
    if (deflection > deadZone) axes = stick_ / deflection * ((deflection - deadZone) / (1.0f - deadZone));
    if (keyboardStandIns) {
        if (input.getKey(Key::W) || input.getKey(Key::Up)) axes.y += 1.0f;
        if (input.getKey(Key::S) || input.getKey(Key::Down)) axes.y -= 1.0f;
        if (input.getKey(Key::D) || input.getKey(Key::Right)) axes.x += 1.0f;
        if (input.getKey(Key::A) || input.getKey(Key::Left)) axes.x -= 1.0f;
        const Vec2 mouse = input.mouseLookDelta();
        pendingLook_ += Vec2(mouse.x, invertLook ? mouse.y : -mouse.y) * lookDegreesPerPixel;
    }
    axes += padStick_;
    const float len = glm::length(axes);
    joystick_ = len > 1.0f ? axes / len : axes;
    look_ = pendingLook_;
    pendingLook_ = Vec2(0.0f);
}
