// VirtualControls.h — the on-screen control package: named buttons ("Interact", "Throw", "Clean"
// and a scene's own) read as pressed this frame, held and released this frame, a movement
// joystick and a look delta. On-screen widgets, desktop keys and the automation protocol feed it.
// Desktop stand-ins, rebindable to keys or mouse buttons (see Action): I = "Interact",
// T = "Throw", C = "Clean", WASD (and the arrows) = joystick.
#pragma once
#include "platform/Math.h"
#include "platform/WorldSystem.h"
#include "platform/input/Input.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class World;

// The actions a desktop key feeds; the back key (Escape) is not among them and stays fixed.
enum class Action { Forward, Back, Left, Right, Use, Throw, Clean, Inspector, Turn, Count };

// What an action is bound to: a key, or a mouse button other than the left one (the pointer).
struct Binding {
    Key key = Key::Unknown;
    MouseButton mouse = MouseButton::Count;
    Binding() = default;
    Binding(Key k) : key(k) {}
    Binding(MouseButton m) : mouse(m) {}
    bool isMouse() const { return key == Key::Unknown && mouse != MouseButton::Count; }
    bool isNone() const { return key == Key::Unknown && mouse == MouseButton::Count; }
    bool operator==(const Binding&) const = default;
};
// A binding's saved name ("w", "f1", "mouse right") and back; none for a name that is neither.
const char* bindingName(Binding binding);
Binding bindingFromName(std::string_view name);

// Whether the on-screen stick and buttons show: always, never, or (Automatic) while the screen is
// touched, hidden from the first key, mouse button or captured mouse move until the next touch.
enum class OnScreenControls { Automatic, Show, Hide };

class VirtualControls final : public WorldSystem {
public:
    // The action's name ("Forward", "Use", ...), its default key, and the button it presses (the
    // walking actions and the inspector press none).
    static const char* actionName(Action action);
    static Key defaultKey(Action action);
    static const char* buttonOf(Action action);
    // The key (or mouse button) of each action; the arrow keys walk too, whatever is bound.
    std::array<Binding, size_t(Action::Count)> bindings = defaultBindings();
    static std::array<Binding, size_t(Action::Count)> defaultBindings();
    Binding keyOf(Action action) const { return bindings[size_t(action)]; }
    // The action's key or mouse button this frame: went down, held, went up.
    bool actionDown(Action action) const;
    bool actionHeld(Action action) const;
    bool actionUp(Action action) const;

    // The on-screen controls (OnScreenButton, OnScreenJoystick) draw and take the pointer only
    // while this holds.
    OnScreenControls onScreenControls = OnScreenControls::Automatic;
    bool onScreenControlsShown() const;

    explicit VirtualControls(World& world);

    // Button states of the current frame; an unknown name reads as not pressed.
    bool getButtonDown(std::string_view name) const; // pressed this frame
    bool getButton(std::string_view name) const;     // held
    bool getButtonUp(std::string_view name) const;   // released this frame

    // Movement joystick, each axis -1..1 (x right, y forward); keys and the on-screen stick add up
    // and are clamped to the unit circle.
    Vec2 joystick() const { return joystick_; }
    // Look input this frame, in degrees of yaw (x) and pitch (y, positive looks up).
    Vec2 look() const { return look_; }

    // Feeding. Presses and releases take effect at the start of the next frame, so the edge
    // states of one event last exactly one frame; a press and release between two frames still
    // reads as pressed for one frame and released the next.
    void press(std::string_view name);
    void release(std::string_view name);
    // A press of a held button (or a release of a released one) is dropped, so a widget that
    // repeats its event cannot queue up edges.
    void setStick(Vec2 axes);                         // the on-screen stick's deflection, held until changed
    void setPadStick(Vec2 axes) { padStick_ = axes; } // a game controller's stick, dead zone taken out
    void addLook(Vec2 degrees);                       // accumulated until the next frame
    float lookDegreesPerPixel = 0.15f;                // captured-mouse sensitivity, degrees per pixel
    bool invertLook = false;                          // moving the mouse up looks down
    float stickDeadZone = 0.1f;                       // on-screen stick deflection read as rest, 0..1
    bool keyboardStandIns = true;                     // desktop keys feed the controls

    void onInput() override;
    int frameOrder() const override { return -90; } // after Input

private:
    struct Button {
        std::string name;
        bool held = false, down = false, up = false;
        std::vector<bool> pending; // queued press (true) / release (false) events
    };
    Button& button(std::string_view name);
    void queue(std::string_view name, bool pressed);
    void noteWhatIsInUse(const Input& input);
    const Button* find(std::string_view name) const;

    World& world_;
    std::vector<Button> buttons_;
    Vec2 stick_{0.0f};
    Vec2 padStick_{0.0f};
    Vec2 joystick_{0.0f};
    Vec2 pendingLook_{0.0f};
    Vec2 look_{0.0f};
    bool touchInUse_ = true; // Automatic: the last input came from the screen (or none came yet)
};
