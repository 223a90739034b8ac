#include "platform/input/Input.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace {
const char* const kKeyNames[] = {
    "unknown",    "a",      "b",      "c",     "d",         "e",   "f",          "g",           "h",
    "i",          "j",      "k",      "l",     "m",         "n",   "o",          "p",           "q",
    "r",          "s",      "t",      "u",     "v",         "w",   "x",          "y",           "z",
    "0",          "1",      "2",      "3",     "4",         "5",   "6",          "7",           "8",
    "9",          "escape", "return", "space", "backspace", "tab", "left shift", "right shift", "left ctrl",
    "right ctrl", "up",     "down",   "left",  "right",     "f1",  "f2",         "f3",          "f4",
    "f5",         "f6",     "f7",     "f8",    "f9",        "f10", "f11",        "f12"};
// Catches a key added without a name, but not names in the wrong order: the position in the table
// must equal the enum value.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == size_t(Key::Count));
} // namespace

Key keyFromName(std::string_view name) {
    std::string lower(name);
    // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
    // bytes.
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "enter") lower = "return";
    if (lower == "esc" || lower == "back") lower = "escape";
    for (int i = 1; i < int(Key::Count); ++i)
        if (lower == kKeyNames[i]) return Key(i);
    return Key::Unknown;
}

const char* keyName(Key key) {
    const int i = int(key);
    return i >= 0 && i < int(Key::Count) ? kKeyNames[i] : "unknown";
}

namespace {
const char* const kMouseNames[] = {"mouse right", "mouse middle", "mouse back", "mouse forward"};
static_assert(sizeof(kMouseNames) / sizeof(kMouseNames[0]) == size_t(MouseButton::Count));
} // namespace

MouseButton mouseButtonFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < int(MouseButton::Count); ++i)
        if (lower == kMouseNames[i]) return MouseButton(i);
    return MouseButton::Count;
}

const char* mouseButtonName(MouseButton button) {
    const int i = int(button);
    return i >= 0 && i < int(MouseButton::Count) ? kMouseNames[i] : "unknown";
}

Input::Input(World&) {}

namespace {
// Keys arrive from the window and from automation as numbers: anything outside the table is no key.
bool validKey(Key key) {
    return int(key) > int(Key::Unknown) && int(key) < int(Key::Count);
}
bool validButton(MouseButton button) {
    return int(button) >= 0 && int(button) < int(MouseButton::Count);
}
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

bool Input::getMouseButton(MouseButton button) const {
    return validButton(button) && mouseHeld_[size_t(button)];
}
bool Input::getMouseButtonDown(MouseButton button) const {
    return validButton(button) && mouseDown_[size_t(button)];
}
bool Input::getMouseButtonUp(MouseButton button) const {
    return validButton(button) && mouseUp_[size_t(button)];
}
void Input::injectMouseButton(MouseButton button, bool down) {
    if (validButton(button)) queued_.mouse.push_back({button, down});
}

bool Input::getKey(Key key) const {
    return validKey(key) && held_[size_t(key)];
}
bool Input::getKeyDown(Key key) const {
    return validKey(key) && down_[size_t(key)];
}
bool Input::getKeyUp(Key key) const {
    return validKey(key) && up_[size_t(key)];
}

void Input::injectKey(Key key, bool down) {
    if (validKey(key)) queued_.keys.push_back({key, down});
}
void Input::injectPointerMove(Vec2 position) {
    if (finite(position)) queued_.pointer = position;
}
void Input::injectPointerButton(Vec2 position, bool down) {
    if (finite(position)) queued_.pointer = position;
    queued_.buttons.push_back(down);
}
void Input::injectScroll(float steps) {
    if (std::isfinite(steps)) queued_.scroll += steps;
}
void Input::injectMouseLook(Vec2 delta) {
    if (finite(delta)) queued_.look += delta;
}
void Input::injectText(std::string_view text) {
    queued_.text += text;
}
void Input::injectTouch(int id, Vec2 position, bool down) {
    if (finite(position))
        queued_.touches.push_back(
            {id, position, down ? InputQueue::TouchKind::Down : InputQueue::TouchKind::Up});
}
void Input::injectTouchMove(int id, Vec2 position) {
    if (finite(position)) queued_.touches.push_back({id, position, InputQueue::TouchKind::Move});
}

void Input::applyTouchEvents() {
    // Last frame's ended touches leave; the rest stand still until an event says otherwise.
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[size_t(i)].phase != TouchPhase::Ended) {
            touches_[size_t(kept)] = touches_[size_t(i)];
            touches_[size_t(kept)].phase = TouchPhase::Stationary;
            touches_[size_t(kept)].delta = Vec2(0.0f);
            ++kept;
        }
    touchCount_ = kept;

    // Lifts held back from last frame come first, then this frame's events in order.
    queued_.touches.insert(queued_.touches.begin(), deferredTouches_.begin(), deferredTouches_.end());
    deferredTouches_.clear();
    for (const InputQueue::TouchEvent& e : queued_.touches) {
        Touch* t = nullptr;
        for (int i = 0; i < touchCount_; ++i)
            if (touches_[size_t(i)].id == e.id) t = &touches_[size_t(i)];
        if (e.kind == InputQueue::TouchKind::Down && !t) {
            if (touchCount_ == kMaxTouches) continue;
            touches_[size_t(touchCount_++)] = Touch{e.id, e.position, Vec2(0.0f), TouchPhase::Began};
            continue;
        }
        if (!t) continue; // a move or lift of a finger never seen down
        if (e.kind == InputQueue::TouchKind::Up &&
            (t->phase == TouchPhase::Began || !deferredTouches_.empty())) {
            deferredTouches_.push_back(e); // seen down this frame: it lifts the next one
            continue;
        }
        t->delta += e.position - t->position;
        t->position = e.position;
        if (e.kind == InputQueue::TouchKind::Up)
            t->phase = TouchPhase::Ended;
        else if (t->phase != TouchPhase::Began)
            t->phase = TouchPhase::Moved;
    }
    queued_.touches.clear();
}

void Input::onInput() {
    backUsed_ = false;
    down_.fill(false);
    up_.fill(false);
    // A key that goes down and up between two frames still reads as down for one frame.
    for (const InputQueue::KeyEvent& k : queued_.keys) {
        const size_t i = size_t(k.key);
        if (k.down && !held_[i]) down_[i] = true;
        if (!k.down && held_[i]) up_[i] = true;
        held_[i] = k.down;
    }
    queued_.keys.clear();
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    for (const InputQueue::MouseEvent& m : queued_.mouse) {
        const size_t i = size_t(m.button);
        if (m.down && !mouseHeld_[i]) mouseDown_[i] = true;
        if (!m.down && mouseHeld_[i]) mouseUp_[i] = true;
        mouseHeld_[i] = m.down;
    }
    queued_.mouse.clear();

    pointerDelta_ = queued_.pointer - pointer_;
    pointer_ = queued_.pointer;
    pointerPressed_ = false;
    pointerReleased_ = false;
    for (bool down : queued_.buttons) {
        if (down && !pointerHeld_) pointerPressed_ = true;
        if (!down && pointerHeld_) pointerReleased_ = true;
        pointerHeld_ = down;
    }
    queued_.buttons.clear();
    pointerOverUi_ = false;

    scroll_ = queued_.scroll;
    queued_.scroll = 0.0f;
    lookDelta_ = queued_.look;
    queued_.look = Vec2(0.0f);
    text_.swap(queued_.text);
    queued_.text.clear();
    applyTouchEvents();
}
