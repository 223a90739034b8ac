// Input.h — keys, pointer/touch and text of the current frame. The window (or the automation
// protocol, or a test) feeds raw events in; game code reads frame states. Edge states (down, up,
// pressed, released) last exactly the frame after the event arrived.
#pragma once
#include "platform/Math.h"
#include "platform/WorldSystem.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class World;

enum class Key : int {
    Unknown = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Up,
    Down,
    Left,
    Right,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// The mouse's buttons besides the left one, which is the pointer (pointerHeld and its edges).
enum class MouseButton : int { Right, Middle, Back, Forward, Count };
// "mouse right", "mouse middle", "mouse back", "mouse forward"; Count when none.
MouseButton mouseButtonFromName(std::string_view name);
const char* mouseButtonName(MouseButton button);

// One finger on the screen. A touch that begins and ends between two frames reads as Began for
// one frame and Ended the next, so both edges are seen.
enum class TouchPhase { Began, Moved, Stationary, Ended };
struct Touch {
    int id = 0;          // stable while the finger stays down
    Vec2 position{0.0f}; // pixels from the top-left corner
    Vec2 delta{0.0f};    // movement this frame, pixels
    TouchPhase phase = TouchPhase::Began;
};

// What the devices sent since the last frame, applied at the start of the next one. A recording
// keeps it frame by frame; a replay puts the recorded one in its place.
struct InputQueue {
    struct KeyEvent {
        Key key;
        bool down;
        bool operator==(const KeyEvent&) const = default;
    };
    struct MouseEvent {
        MouseButton button;
        bool down;
        bool operator==(const MouseEvent&) const = default;
    };
    enum class TouchKind : uint8_t { Down, Move, Up };
    struct TouchEvent {
        int id;
        Vec2 position;
        TouchKind kind;
        bool operator==(const TouchEvent&) const = default;
    };
    std::vector<KeyEvent> keys;
    Vec2 pointer{0.0f};            // where the pointer is (it stays there until it moves)
    std::vector<bool> buttons;     // pointer button: down (true) and up events in order
    std::vector<MouseEvent> mouse; // the mouse's other buttons
    float scroll = 0.0f;           // wheel steps
    Vec2 look{0.0f};               // captured-mouse motion, pixels
    std::string text;
    std::vector<TouchEvent> touches;
};

// Key by its name ("a", "escape", "f1", "space", ...), case-insensitive; Unknown when none.
Key keyFromName(std::string_view name);
const char* keyName(Key key);

class Input final : public WorldSystem {
public:
    explicit Input(World& world);

    // Keys
    bool getKey(Key key) const;     // held
    bool getKeyDown(Key key) const; // went down this frame
    bool getKeyUp(Key key) const;   // went up this frame
    // Every key's held state at once, by Key (recordings read the whole frame).
    const std::array<bool, size_t(Key::Count)>& heldKeys() const { return held_; }
    // The device's back key went down this frame and nothing has used it yet.
    bool backPressed() const { return getKeyDown(Key::Escape) && !backUsed_; }
    // Takes this frame's back press: later readers see none (the panel it closed is the only
    // thing it does).
    void useBack() { backUsed_ = true; }

    // The mouse's other buttons: held, went down this frame, went up this frame.
    bool getMouseButton(MouseButton button) const;
    bool getMouseButtonDown(MouseButton button) const;
    bool getMouseButtonUp(MouseButton button) const;

    // Pointer (mouse or the first touch), in pixels from the top-left corner of the screen
    Vec2 pointerPosition() const { return pointer_; }
    Vec2 pointerDelta() const { return pointerDelta_; } // movement this frame, pixels
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerPressed() const { return pointerPressed_; }   // went down this frame
    bool pointerReleased() const { return pointerReleased_; } // went up this frame
    float scrollDelta() const { return scroll_; }             // wheel steps this frame
    // Relative mouse motion while the mouse is captured for looking, pixels this frame
    Vec2 mouseLookDelta() const { return lookDelta_; }

    // Every finger of this frame, multi-touch included; a touch Ended this frame is gone the next.
    int touchCount() const { return touchCount_; }
    const Touch& touch(int index) const {
        return touches_[size_t(index < 0 || index >= touchCount_ ? 0 : index)];
    }
    static constexpr int kMaxTouches = 10;

    const std::string& textThisFrame() const { return text_; }

    // Mouse capture for looking: game code asks, the window hides the cursor and feeds relative
    // motion through injectMouseLook while it holds.
    bool mouseCaptured() const { return mouseCaptured_; }
    void setMouseCaptured(bool captured) { mouseCaptured_ = captured; }

    // Feeding (window events, automation, tests). Applied at the start of the next frame.
    void injectKey(Key key, bool down);
    void injectPointerMove(Vec2 position);
    void injectPointerButton(Vec2 position, bool down);
    void injectMouseButton(MouseButton button, bool down);
    void injectScroll(float steps);
    void injectMouseLook(Vec2 delta);
    void injectText(std::string_view text);
    void injectTouch(int id, Vec2 position, bool down);
    void injectTouchMove(int id, Vec2 position);

    // The events waiting for the next frame.
    InputQueue& queued() { return queued_; }
    const InputQueue& queued() const { return queued_; }

    // True while a UI element took the pointer press this frame (set by the UI router), so world
    // input (look drags, taps on objects) can ignore it.
    bool pointerOverUi() const { return pointerOverUi_; }
    void setPointerOverUi(bool over) { pointerOverUi_ = over; }

    void onInput() override;
    int frameOrder() const override { return -100; }

private:
    bool backUsed_ = false;
    std::array<bool, size_t(Key::Count)> held_{};
    std::array<bool, size_t(Key::Count)> down_{};
    std::array<bool, size_t(Key::Count)> up_{};
    InputQueue queued_;
    std::array<bool, size_t(MouseButton::Count)> mouseHeld_{}, mouseDown_{}, mouseUp_{};

    Vec2 pointer_{0.0f};
    Vec2 pointerDelta_{0.0f};
    bool pointerHeld_ = false;
    bool pointerPressed_ = false;
    bool pointerReleased_ = false;
    float scroll_ = 0.0f;
    Vec2 lookDelta_{0.0f};
    std::string text_;
    bool pointerOverUi_ = false;
    bool mouseCaptured_ = false;

    // Touches of this frame, and lifts held back for the next one
    void applyTouchEvents();
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
    std::vector<InputQueue::TouchEvent> deferredTouches_;
};
