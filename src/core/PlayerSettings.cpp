#include "core/PlayerSettings.h"

#include "core/SavedKeys.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/input/Gamepad.h"
#include "platform/input/VirtualControls.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>

namespace PlayerSettings {

namespace {

bool acceptable(const Setting& s, float value) {
    if (!std::isfinite(value) || value < s.minValue || value > s.maxValue) return false;
    if (s.onOff) return value == 0.0f || value == 1.0f;
    if (!s.choices.empty()) return std::find(s.choices.begin(), s.choices.end(), value) != s.choices.end();
    return true;
}

float fitted(const Setting& s, float value) {
    if (!std::isfinite(value)) return s.defaultValue;
    if (s.onOff) return value >= 0.5f ? 1.0f : 0.0f;
    if (!s.choices.empty()) {
        float best = s.choices.front();
        for (float c : s.choices)
            if (std::fabs(c - value) < std::fabs(best - value)) best = c;
        return best;
    }
    return std::clamp(value, s.minValue, s.maxValue);
}

std::string number(float value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, double(value));
    return text;
}

} // namespace

const std::array<Setting, kCount>& all() {
    static const std::array<Setting, kCount> settings = {{
        {Id::MouseSensitivity, SavedKeys::Senstivity, "Mouse Sensitivity", 0.2f, 3.0f, 0.1f, 1.0f, {}},
        {Id::InvertLook, SavedKeys::InvertLook, "Invert Look", 0.0f, 1.0f, 1.0f, 0.0f, {}, true},
        {Id::PadSensitivity, SavedKeys::PadSensitivity, "Game-Pad Sensitivity", 0.2f, 3.0f, 0.1f, 1.0f, {}},
        {Id::StickDeadZone, SavedKeys::StickDeadZone, "Stick Dead Zone", 0.05f, 0.5f, 0.05f, 0.2f, {}},
        {Id::OnScreenControls,
         SavedKeys::OnScreenControls,
         "On-Screen Controls",
         0.0f,
         2.0f,
         0.0f,
         0.0f,
         {0.0f, 1.0f, 2.0f}},
        {Id::FieldOfView, SavedKeys::FieldOfView, "Field Of View", 60.0f, 100.0f, 5.0f, 60.0f, {}},
        {Id::FullScreen, SavedKeys::FullScreen, "Full Screen", 0.0f, 1.0f, 1.0f, 0.0f, {}, true},
        {Id::VerticalSync, SavedKeys::VerticalSync, "Vertical Sync", 0.0f, 1.0f, 1.0f, 1.0f, {}, true},
        {Id::FrameRateLimit,
         SavedKeys::FrameRateLimit,
         "Frame Rate Limit",
         0.0f,
         120.0f,
         0.0f,
         0.0f,
         {30.0f, 60.0f, 120.0f, 0.0f}},
        {Id::Brightness, SavedKeys::Brightness, "Brightness", 0.5f, 1.5f, 0.05f, 1.0f, {}},
        {Id::MasterVolume, SavedKeys::MasterVolume, "Master Volume", 0.0f, 1.0f, 0.1f, 1.0f, {}},
        {Id::MusicVolume, SavedKeys::MusicVolume, "Music Volume", 0.0f, 1.0f, 0.1f, 1.0f, {}},
        {Id::EffectsVolume, SavedKeys::EffectsVolume, "Effects Volume", 0.0f, 1.0f, 0.1f, 1.0f, {}},
        {Id::UiScale, SavedKeys::UiScale, "UI Scale", 0.8f, 1.5f, 0.1f, 1.0f, {}},
        {Id::HoldToCarry, SavedKeys::HoldToCarry, "Hold To Carry", 0.0f, 1.0f, 1.0f, 0.0f, {}, true},
        {Id::ReducedMotion, SavedKeys::ReducedMotion, "Reduced Motion", 0.0f, 1.0f, 1.0f, 0.0f, {}, true},
    }};
    return settings;
}

const Setting& of(Id id) {
    return all()[size_t(id)];
}

float get(World& world, Id id) {
    const Setting& s = of(id);
    const Prefs& prefs = world.system<Prefs>();
    if (!prefs.hasKey(s.key)) return s.defaultValue;
    const float value = prefs.getFloat(s.key, s.defaultValue);
    if (id == Id::MouseSensitivity && value == 0.0f) return s.defaultValue; // never set
    if (acceptable(s, value)) return value;
    static std::set<std::string> warned; // once a run per key, however often it is read
    if (warned.insert(std::string(s.key) + "=" + number(value, 3)).second)
        Log::warning(std::string("The saved setting ") + s.key + " = " + number(value, 3) +
                     " is not one it can take; the default (" + number(s.defaultValue, 2) + ") is used");
    return s.defaultValue;
}

void set(World& world, Id id, float value) {
    const Setting& s = of(id);
    world.system<Prefs>().setFloat(s.key, fitted(s, value));
    apply(world);
}

float largestUiScale(World& world) {
    const Setting& s = of(Id::UiScale);
    // The most any canvas takes: the panels' own, where the HUD holds less.
    float largest = 1.0f;
    for (const Canvas* canvas : world.findAll<Canvas>())
        largest = std::max(largest, canvas->fittedUiScale(s.maxValue));
    return largest;
}

void stepBy(World& world, Id id, int direction) {
    const Setting& s = of(id);
    const float now = id == Id::UiScale ? std::min(get(world, id), largestUiScale(world)) : get(world, id);
    if (s.onOff) return set(world, id, now == 1.0f ? 0.0f : 1.0f);
    if (!s.choices.empty()) {
        const auto at = std::find(s.choices.begin(), s.choices.end(), now);
        const int n = int(s.choices.size());
        const int i = at == s.choices.end() ? 0 : int(at - s.choices.begin());
        return set(world, id, s.choices[size_t(((i + direction) % n + n) % n)]);
    }
    // Rounded to the step, so repeated steps do not drift off the grid.
    float next = std::round((now + float(direction) * s.step) / s.step) * s.step;
    if (id == Id::UiScale) next = std::min(next, largestUiScale(world));
    set(world, id, next);
}

void resetToDefaults(World& world) {
    Prefs& prefs = world.system<Prefs>();
    for (const Setting& s : all())
        prefs.setFloat(s.key, s.defaultValue);
    for (int i = 0; i < int(Action::Count); ++i)
        prefs.setString(bindingKey(Action(i)), keyName(VirtualControls::defaultKey(Action(i))));
    prefs.setString(SavedKeys::Resolution, "");
    apply(world);
}

const char* bindingKey(Action action) {
    static const char* const keys[] = {SavedKeys::KeyForward, SavedKeys::KeyBack,      SavedKeys::KeyLeft,
                                       SavedKeys::KeyRight,   SavedKeys::KeyUse,       SavedKeys::KeyThrow,
                                       SavedKeys::KeyClean,   SavedKeys::KeyInspector, SavedKeys::KeyTurn};
    static_assert(sizeof(keys) / sizeof(keys[0]) == size_t(Action::Count));
    return keys[size_t(action)];
}

const char* actionLabel(Action action) {
    static const char* const labels[] = {"Walk Forward", "Walk Back", "Walk Left", "Walk Right", "Use",
                                         "Throw",        "Clean",     "Inspector", "Turn Shelf"};
    static_assert(sizeof(labels) / sizeof(labels[0]) == size_t(Action::Count));
    return labels[size_t(action)];
}

Binding boundKey(World& world, Action action) {
    const Key fallback = VirtualControls::defaultKey(action);
    const std::string name = world.system<Prefs>().getString(bindingKey(action));
    if (name.empty()) return fallback;
    const Binding key = bindingFromName(name);
    if (!key.isNone() && key.key != Key::Escape) return key;
    static std::set<std::string> warned;
    if (warned.insert(std::string(bindingKey(action)) + "=" + name).second)
        Log::warning(std::string("The saved setting ") + bindingKey(action) + " = \"" + name +
                     "\" is no key it can take; the default (" + keyName(fallback) + ") is used");
    return fallback;
}

std::string keyCaption(Binding key) {
    std::string caption = bindingName(key);
    // Each word capitalised: "Mouse Right", "Left Shift", "F1".
    for (size_t i = 0; i < caption.size(); ++i)
        if (i == 0 || caption[i - 1] == ' ')
            caption[i] = char(std::toupper(static_cast<unsigned char>(caption[i])));
    return caption;
}

std::string rebind(World& world, Action action, Binding key) {
    if (key.key == Key::Escape) return "Escape stays the back key";
    if (key.isNone() || int(key.key) >= int(Key::Count)) return "That key cannot be bound";
    Prefs& prefs = world.system<Prefs>();
    const Binding old = boundKey(world, action);
    std::string note;
    for (int i = 0; i < int(Action::Count); ++i) {
        const Action other = Action(i);
        if (other == action || boundKey(world, other) != key) continue;
        prefs.setString(bindingKey(other), bindingName(old));
        note = keyCaption(key) + " was on " + actionLabel(other) + ": " + actionLabel(other) + " is now on " +
               keyCaption(old);
    }
    prefs.setString(bindingKey(action), bindingName(key));
    apply(world);
    return note;
}

std::string shown(World& world, Id id) {
    const Setting& s = of(id);
    const float v = get(world, id);
    if (s.onOff) return v == 1.0f ? "On" : "Off";
    switch (id) {
    case Id::FrameRateLimit:
        return v == 0.0f ? "None" : number(v, 0);
    case Id::FieldOfView:
        return number(v, 0) + "\u00b0";
    case Id::MouseSensitivity:
    case Id::PadSensitivity:
        return number(v, 1);
    case Id::OnScreenControls:
        return v == 1.0f ? "Show" : v == 2.0f ? "Hide" : "Automatic";
    case Id::UiScale: // what the window holds of it
        return number(std::min(v, largestUiScale(world)) * 100.0f, 0) + " %";
    default:
        return number(v * 100.0f, 0) + " %";
    }
}

void apply(World& world) {
    VirtualControls& controls = world.system<VirtualControls>();
    for (int i = 0; i < int(Action::Count); ++i)
        controls.bindings[size_t(i)] = boundKey(world, Action(i));
    controls.lookDegreesPerPixel = kDegreesPerPixel * get(world, Id::MouseSensitivity);
    controls.invertLook = get(world, Id::InvertLook) == 1.0f;
    const float fieldOfView = get(world, Id::FieldOfView);
    for (FirstPersonController* player : world.findAll<FirstPersonController>())
        if (Camera* camera = player->camera()) camera->fieldOfView = fieldOfView;
    Audio& audio = world.system<Audio>();
    audio.setMasterVolume(get(world, Id::MasterVolume));
    audio.setMusicVolume(get(world, Id::MusicVolume));
    audio.setEffectsVolume(get(world, Id::EffectsVolume));
    Display& display = world.system<Display>();
    display.fullscreen = get(world, Id::FullScreen) == 1.0f;
    display.vsync = get(world, Id::VerticalSync) == 1.0f;
    display.frameRateLimit = int(get(world, Id::FrameRateLimit));
    display.mode = resolution(world);
    world.system<Renderer>().brightness = get(world, Id::Brightness);
    Gamepad& pad = world.system<Gamepad>();
    pad.lookDegreesPerSecond = kPadDegreesPerSecond * get(world, Id::PadSensitivity);
    pad.deadZone = get(world, Id::StickDeadZone);
    controls.onScreenControls = OnScreenControls(int(get(world, Id::OnScreenControls)));
    UiSystem& ui = world.system<UiSystem>();
    ui.uiScale = get(world, Id::UiScale);
    ui.uiRoom = kUiRoom;
}

namespace {
// "1920x1080" -> 1920 x 1080; 0 x 0 when the text is no size a display could have.
Display::Mode parsedMode(const std::string& text) {
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2) return {};
    if (w < 320 || h < 200 || w > 16384 || h > 16384) return {};
    return {w, h};
}
std::string modeText(Display::Mode m) {
    return std::to_string(m.width) + "x" + std::to_string(m.height);
}
} // namespace

Display::Mode resolution(World& world) {
    const std::string saved = world.system<Prefs>().getString(SavedKeys::Resolution);
    if (saved.empty()) return {};
    const Display::Mode mode = parsedMode(saved);
    const std::vector<Display::Mode>& modes = world.system<Display>().modes;
    // Headless there is no list to hold a size against: any size stands.
    const bool listed = modes.empty() || std::find(modes.begin(), modes.end(), mode) != modes.end();
    if (mode.width > 0 && listed) return mode;
    static std::set<std::string> warned;
    if (warned.insert(saved).second)
        Log::warning(std::string("The saved setting ") + SavedKeys::Resolution + " = \"" + saved +
                     "\" is no mode of this display; the desktop's own is used");
    return {};
}

std::vector<Display::Mode> resolutions(World& world) {
    std::vector<Display::Mode> all{Display::Mode{}};
    for (const Display::Mode& m : world.system<Display>().modes)
        all.push_back(m);
    return all;
}

void setResolution(World& world, Display::Mode mode) {
    world.system<Prefs>().setString(SavedKeys::Resolution, mode.width > 0 ? modeText(mode) : "");
    apply(world);
}

void stepResolution(World& world, int direction) {
    const std::vector<Display::Mode> all = resolutions(world);
    const auto at = std::find(all.begin(), all.end(), resolution(world));
    const int n = int(all.size());
    const int i = at == all.end() ? 0 : int(at - all.begin());
    setResolution(world, all[size_t(((i + direction) % n + n) % n)]);
}

std::string shownResolution(World& world) {
    const Display::Mode mode = resolution(world);
    return mode.width > 0 ? modeText(mode) : "Desktop";
}

} // namespace PlayerSettings
