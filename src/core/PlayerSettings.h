// PlayerSettings.h — the settings a player sets up the game to their hands and screen with: mouse
// sensitivity and inverted look, field of view, full screen, vertical sync, the frame-rate cap,
// brightness and the three volumes. Each has its saved key, its range and its default in one
// table; a saved value outside its range (or not one of its choices) is refused with a warning and
// the default used. Setting one saves it and applies it at once.
#pragma once
#include "platform/input/VirtualControls.h"

#include <array>
#include <string>
#include <vector>

class World;

namespace PlayerSettings {

enum class Id {
    MouseSensitivity,
    InvertLook,
    FieldOfView,
    FullScreen,
    VerticalSync,
    FrameRateLimit,
    Brightness,
    MasterVolume,
    MusicVolume,
    EffectsVolume,
};
inline constexpr int kCount = 10;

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
// name of its key; a saved name that is no key (or Escape, the fixed back key) is refused with a
// warning and the default used.
const char* bindingKey(Action action);
const char* actionLabel(Action action); // "Walk Forward", "Use", ...
Key boundKey(World& world, Action action);
// Binds `action` to `key`, saved and applied. A key another action holds is swapped: that action
// takes this one's old key, and the note says so ("E was on Throw: Throw is now on I"). Escape
// and unknown keys are refused, with a note. Empty when there is nothing to say.
std::string rebind(World& world, Action action, Key key);
// A key as the panel shows it: "E", "F1", "Space".
std::string keyCaption(Key key);

// Degrees the view turns per pixel of mouse movement at sensitivity 1.
inline constexpr float kDegreesPerPixel = 0.15f;

} // namespace PlayerSettings
