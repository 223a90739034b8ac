// PlayerSettings.h — the settings a player sets up the game to their hands and screen with: mouse
// and game-pad look, the stick's dead zone, the on-screen controls, field of view, full screen and
// its resolution, vertical sync, the frame-rate cap, brightness, the three volumes, the UI scale,
// carrying by holding and reduced motion. Each has its saved key, its range and its default in one
// table; a saved value outside its range (or not one of its choices) is refused with a warning and
// the default used. Setting one saves it and applies it at once.
#pragma once
#include "platform/input/VirtualControls.h"
#include "platform/render/Display.h"

#include <array>
#include <string>
#include <vector>

class World;

namespace PlayerSettings {

enum class Id {
    MouseSensitivity,
    InvertLook,
    PadSensitivity,
    StickDeadZone,
    OnScreenControls,
    FieldOfView,
    FullScreen,
    VerticalSync,
    FrameRateLimit,
    Brightness,
    MasterVolume,
    MusicVolume,
    EffectsVolume,
    UiScale,
    HoldToCarry,
    ReducedMotion,
};
inline constexpr int kCount = 16;

struct Setting {
    Id id;
    const char* key;   // its saved key
    const char* label; // its words in the panel
    float minValue, maxValue, step, defaultValue;
    std::vector<float> choices; // when not empty: the only values it takes, in the panel's order
    bool onOff = false;         // 0 off, 1 on
};

// Every setting, in the panel's order.
const std::array<Setting, kCount>& all();
const Setting& of(Id id);

// The saved value, or the default when none is saved or the saved one is refused (logged once
// per read). A saved mouse sensitivity of 0 is the default, as older saves hold it.
float get(World& world, Id id);
// Saves `value` (clamped to the range, snapped to a choice) and applies every setting at once.
void set(World& world, Id id, float value);
// The next value up (+1) or down (-1): a step of the range, the next choice, or on/off in turn.
void stepBy(World& world, Id id, int direction);
// Every setting back to its default, saved and applied.
void resetToDefaults(World& world);
// How the value shows in the panel: "On", "Off", "75°", "80 %", "None", ...
std::string shown(World& world, Id id);

// Hands every saved setting to the systems that use it: the mouse look, the player cameras, the
// mixer, the display and the renderer. Each scene's settings panel calls it again when it starts,
// so the cameras of a new scene take the field of view.
void apply(World& world);

// Rebinding. Each action (VirtualControls' Action) has a saved key, "Key" + its name, holding the
// name of its key or mouse button; a saved name that is neither (or Escape, the fixed back key)
// is refused with a warning and the default used.
const char* bindingKey(Action action);
const char* actionLabel(Action action); // "Walk Forward", "Use", ...
Binding boundKey(World& world, Action action);
// Binds `action` to `key`, saved and applied. A key another action holds is swapped: that action
// takes this one's old key, and the note says so ("E was on Throw: Throw is now on I"). Escape
// and unknown keys are refused, with a note. Empty when there is nothing to say.
std::string rebind(World& world, Action action, Binding key);
// A key as the panel shows it: "E", "F1", "Space", "Mouse Right".
std::string keyCaption(Binding key);

// Degrees the view turns per pixel of mouse movement at sensitivity 1.
inline constexpr float kDegreesPerPixel = 0.15f;
// Degrees a second the view turns with the right stick fully over, at game-pad sensitivity 1.
inline constexpr float kPadDegreesPerSecond = 150.0f;
// Canvas units the UI needs each way: the UI scale grows no further than leaves them in the
// window. The HUD of the store and the levels fills the layout's own 1280 x 720 (its corner
// panels, the column on the left, the counter's panels beside the bill), so no window holds more
// than 100 % of it. The menus' and the pause panels' canvases ask for the room of their own
// (kPanelRoom): their panels shrink to fit, so only their buttons and the settings card count.
inline constexpr Vec2 kUiRoom{1280.0f, 720.0f};
inline constexpr Vec2 kPanelRoom{680.0f, 640.0f}; // the main menu's title, tagline and buttons
// The largest UI scale the window holds now on any canvas (at most the setting's largest).
float largestUiScale(World& world);

// The full-screen resolution: saved as text under "Resolution" ("1920x1080"), empty for the
// desktop's own. A saved text that is no size, or a size the display does not list, is refused
// with a warning and the desktop's used.
Display::Mode resolution(World& world);
// The desktop's own (0 x 0) and then the display's modes, largest first.
std::vector<Display::Mode> resolutions(World& world);
void setResolution(World& world, Display::Mode mode);
void stepResolution(World& world, int direction);
std::string shownResolution(World& world); // "Desktop", "1920x1080"

} // namespace PlayerSettings
