#include "core/PlayerSettings.h"

#include "core/SavedKeys.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/audio/Audio.h"
#include "platform/input/VirtualControls.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"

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

void stepBy(World& world, Id id, int direction) {
    const Setting& s = of(id);
    const float now = get(world, id);
    if (s.onOff) return set(world, id, now == 1.0f ? 0.0f : 1.0f);
    if (!s.choices.empty()) {
        const auto at = std::find(s.choices.begin(), s.choices.end(), now);
        const int n = int(s.choices.size());
        const int i = at == s.choices.end() ? 0 : int(at - s.choices.begin());
        return set(world, id, s.choices[size_t(((i + direction) % n + n) % n)]);
    }
    // Rounded to the step, so repeated steps do not drift off the grid.
    const float next = std::round((now + float(direction) * s.step) / s.step) * s.step;
    set(world, id, next);
}

void resetToDefaults(World& world) {
    Prefs& prefs = world.system<Prefs>();
    for (const Setting& s : all())
        prefs.setFloat(s.key, s.defaultValue);
    for (int i = 0; i < int(Action::Count); ++i)
        prefs.setString(bindingKey(Action(i)), keyName(VirtualControls::defaultKey(Action(i))));
    apply(world);
}

const char* bindingKey(Action action) {
    static const char* const keys[] = {SavedKeys::KeyForward, SavedKeys::KeyBack,     SavedKeys::KeyLeft,
                                       SavedKeys::KeyRight,   SavedKeys::KeyUse,      SavedKeys::KeyThrow,
                                       SavedKeys::KeyClean,   SavedKeys::KeyInspector};
    static_assert(sizeof(keys) / sizeof(keys[0]) == size_t(Action::Count));
    return keys[size_t(action)];
}

const char* actionLabel(Action action) {
    static const char* const labels[] = {"Walk Forward", "Walk Back", "Walk Left", "Walk Right",
                                         "Use",          "Throw",     "Clean",     "Inspector"};
    static_assert(sizeof(labels) / sizeof(labels[0]) == size_t(Action::Count));
    return labels[size_t(action)];
}

Key boundKey(World& world, Action action) {
    const Key fallback = VirtualControls::defaultKey(action);
    const std::string name = world.system<Prefs>().getString(bindingKey(action));
    if (name.empty()) return fallback;
    const Key key = keyFromName(name);
    if (key != Key::Unknown && key != Key::Escape) return key;
    static std::set<std::string> warned;
    if (warned.insert(std::string(bindingKey(action)) + "=" + name).second)
        Log::warning(std::string("The saved setting ") + bindingKey(action) + " = \"" + name +
                     "\" is no key it can take; the default (" + keyName(fallback) + ") is used");
    return fallback;
}

std::string keyCaption(Key key) {
    std::string caption = keyName(key);
    if (!caption.empty()) caption[0] = char(std::toupper(static_cast<unsigned char>(caption[0])));
    if (caption.size() == 2 && caption[0] == 'F') caption[1] = char(std::toupper(caption[1]));
    return caption;
}

std::string rebind(World& world, Action action, Key key) {
    if (key == Key::Escape) return "Escape stays the back key";
    if (key == Key::Unknown || int(key) >= int(Key::Count)) return "That key cannot be bound";
    Prefs& prefs = world.system<Prefs>();
    const Key old = boundKey(world, action);
    std::string note;
    for (int i = 0; i < int(Action::Count); ++i) {
        const Action other = Action(i);
        if (other == action || boundKey(world, other) != key) continue;
        prefs.setString(bindingKey(other), keyName(old));
        note = keyCaption(key) + " was on " + actionLabel(other) + ": " + actionLabel(other) + " is now on " +
               keyCaption(old);
    }
    prefs.setString(bindingKey(action), keyName(key));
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
        return number(v, 1);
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
    world.system<Renderer>().brightness = get(world, Id::Brightness);
}

} // namespace PlayerSettings
