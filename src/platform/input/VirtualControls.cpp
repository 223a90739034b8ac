#include "platform/input/VirtualControls.h"

#include "platform/World.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

VirtualControls::VirtualControls(World& world) : world_(world) {}

namespace {
struct ActionInfo {
    const char* name;
    Key key;
    const char* button;
};
constexpr ActionInfo kActions[] = {
    {"Forward", Key::W, nullptr}, {"Back", Key::S, nullptr},       {"Left", Key::A, nullptr},
    {"Right", Key::D, nullptr},   {"Use", Key::I, "Interact"},     {"Throw", Key::T, "Throw"},
    {"Clean", Key::C, "Clean"},   {"Inspector", Key::F1, nullptr}, {"Turn", Key::R, nullptr},
};
static_assert(sizeof(kActions) / sizeof(kActions[0]) == size_t(Action::Count));
} // namespace

const char* VirtualControls::actionName(Action action) {
    return kActions[size_t(action)].name;
}
Key VirtualControls::defaultKey(Action action) {
    return kActions[size_t(action)].key;
}
const char* VirtualControls::buttonOf(Action action) {
    return kActions[size_t(action)].button;
}
std::array<Binding, size_t(Action::Count)> VirtualControls::defaultBindings() {
    std::array<Binding, size_t(Action::Count)> keys{};
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = kActions[i].key;
    return keys;
}

const char* bindingName(Binding binding) {
    return binding.isMouse() ? mouseButtonName(binding.mouse) : keyName(binding.key);
}

Binding bindingFromName(std::string_view name) {
    if (const MouseButton b = mouseButtonFromName(name); b != MouseButton::Count) return b;
    return keyFromName(name);
}

bool VirtualControls::actionDown(Action action) const {
    const Binding b = keyOf(action);
    const Input& input = world_.system<Input>();
    return b.isMouse() ? input.getMouseButtonDown(b.mouse) : input.getKeyDown(b.key);
}
bool VirtualControls::actionHeld(Action action) const {
    const Binding b = keyOf(action);
    const Input& input = world_.system<Input>();
    return b.isMouse() ? input.getMouseButton(b.mouse) : input.getKey(b.key);
}
bool VirtualControls::actionUp(Action action) const {
    const Binding b = keyOf(action);
    const Input& input = world_.system<Input>();
    return b.isMouse() ? input.getMouseButtonUp(b.mouse) : input.getKeyUp(b.key);
}

bool VirtualControls::onScreenControlsShown() const {
    switch (onScreenControls) {
    case OnScreenControls::Show:
        return true;
    case OnScreenControls::Hide:
        return false;
    default:
        return touchInUse_;
    }
}

const VirtualControls::Button* VirtualControls::find(std::string_view name) const {
    for (const Button& b : buttons_)
        if (b.name == name) return &b;
    return nullptr;
}

// Creates the button on first use. The reference lasts only until another new name makes buttons_
// grow, since push_back can move the elements.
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
    // Compares with the state the button will have once its queue has drained, not with held: with
    // a press still pending, a second press is dropped but a release is queued.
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
    // An infinite deflection would become NaN when onInput divides it by its length, so it reads
    // as rest.
    stick_ = finite(axes) ? axes : Vec2(0.0f);
}
void VirtualControls::addLook(Vec2 degrees) {
    if (finite(degrees)) pendingLook_ += degrees;
}

void VirtualControls::onInput() {
    Input& input = world_.system<Input>();
    noteWhatIsInUse(input);
    if (keyboardStandIns) {
        for (Action action : {Action::Use, Action::Throw, Action::Clean}) {
            if (actionDown(action)) press(buttonOf(action));
            if (actionUp(action)) release(buttonOf(action));
        }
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
        if (actionHeld(Action::Forward) || input.getKey(Key::Up)) axes.y += 1.0f;
        if (actionHeld(Action::Back) || input.getKey(Key::Down)) axes.y -= 1.0f;
        if (actionHeld(Action::Right) || input.getKey(Key::Right)) axes.x += 1.0f;
        if (actionHeld(Action::Left) || input.getKey(Key::Left)) axes.x -= 1.0f;
        const Vec2 mouse = input.mouseLookDelta();
        pendingLook_ += Vec2(mouse.x, invertLook ? mouse.y : -mouse.y) * lookDegreesPerPixel;
    }
    axes += padStick_;
    const float len = glm::length(axes);
    joystick_ = len > 1.0f ? axes / len : axes;
    look_ = pendingLook_;
    pendingLook_ = Vec2(0.0f);
}

void VirtualControls::noteWhatIsInUse(const Input& input) {
    for (int i = 0; i < input.touchCount(); ++i)
        if (input.touch(i).phase == TouchPhase::Began) {
            touchInUse_ = true;
            return;
        }
    // The pointer is left out: a finger works it too (and the window sends a touch as the mouse).
    bool desk = input.mouseLookDelta() != Vec2(0.0f);
    for (int k = int(Key::Unknown) + 1; k < int(Key::Count) && !desk; ++k)
        desk = input.getKeyDown(Key(k));
    for (int b = 0; b < int(MouseButton::Count) && !desk; ++b)
        desk = input.getMouseButtonDown(MouseButton(b));
    if (desk) touchInUse_ = false;
}
