#include "platform/input/VirtualControls.h"

#include "platform/World.h"
#include "platform/input/Input.h"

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

void VirtualControls::press(std::string_view name) { button(name).pending.push_back(true); }
void VirtualControls::release(std::string_view name) { button(name).pending.push_back(false); }
void VirtualControls::setStick(Vec2 axes) { stick_ = axes; }
void VirtualControls::addLook(Vec2 degrees) { pendingLook_ += degrees; }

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

    Vec2 axes = stick_;
    if (keyboardStandIns) {
        if (input.getKey(Key::W) || input.getKey(Key::Up)) axes.y += 1.0f;
        if (input.getKey(Key::S) || input.getKey(Key::Down)) axes.y -= 1.0f;
        if (input.getKey(Key::D) || input.getKey(Key::Right)) axes.x += 1.0f;
        if (input.getKey(Key::A) || input.getKey(Key::Left)) axes.x -= 1.0f;
        const Vec2 mouse = input.mouseLookDelta();
        pendingLook_ += Vec2(mouse.x, -mouse.y) * lookDegreesPerPixel;
    }
    const float len = glm::length(axes);
    joystick_ = len > 1.0f ? axes / len : axes;
    look_ = pendingLook_;
    pendingLook_ = Vec2(0.0f);
}
