// Gamepad.h — a game controller working the game's controls: the left stick walks, the right
// stick looks, A is "Interact", X is "Throw", B and Start are the back key. The D-pad moves an
// on-screen pointer (the mouse cursor in a window) and, while that pointer is in use, A presses
// what lies under it, so every on-screen button can be reached. The window feeds the pad's raw
// state (SDL's game controller events); tests and automation can feed it the same way.
#pragma once
#include "platform/Math.h"
#include "platform/WorldSystem.h"

#include <array>
#include <functional>

class World;

enum class PadAxis { LeftX, LeftY, RightX, RightY, Count };
enum class PadButton { A, B, X, Y, Start, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

class Gamepad final : public WorldSystem {
public:
    // Settings
    float deadZone = 0.2f; // stick deflection read as rest, 0..1
    float lookDegreesPerSecond = 150.0f;
    float pointerPixelsPerSecond = 700.0f;

    explicit Gamepad(World& world);

    // Feeding: axes -1..1 (y down on the stick is +1, as the controller reports it), buttons held.
    void setAxis(PadAxis axis, float value);
    void setButton(PadButton button, bool held);
    void disconnect(); // every axis at rest, every button up
    // Moves the desktop's cursor where the pad's pointer is (the window sets it).
    std::function<void(Vec2 pixels)> warpPointer;

    bool pointerInUse() const { return pointerInUse_; }
    Vec2 pointer() const { return pointer_; }
    bool held(PadButton b) const { return buttons_[size_t(b)]; } // as fed, for recordings
    float axis(PadAxis a) const { return axes_[size_t(a)]; }     // as fed

    void onInput() override;
    int frameOrder() const override { return -95; } // after Input, before VirtualControls

private:
    bool pressed(PadButton b) const { return buttons_[size_t(b)] && !previous_[size_t(b)]; }
    bool released(PadButton b) const { return !buttons_[size_t(b)] && previous_[size_t(b)]; }
    Vec2 stick(PadAxis x, PadAxis y) const;

    World& world_;
    std::array<float, size_t(PadAxis::Count)> axes_{};
    std::array<bool, size_t(PadButton::Count)> buttons_{};
    std::array<bool, size_t(PadButton::Count)> previous_{};
    Vec2 pointer_{640.0f, 360.0f};
    bool pointerInUse_ = false;
    bool pointerHeld_ = false;  // A went down on the pointer and is not up yet
    bool interactHeld_ = false; // A went down as "Interact"
};
