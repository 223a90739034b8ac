// SettingsMenu.h — the settings panel the main menu and the pause panels share: a row per player
// setting (its words, its value, a button down and one up), "Reset To Defaults" and Close. It
// applies the saved settings when its scene starts, so the scene's cameras take the field of view.
// A change of the screen's mode (full screen, resolution) asks "Keep these settings?" and goes
// back by itself after 15 seconds of real time unless kept.
#pragma once
#include "core/PlayerSettings.h"
#include "platform/Component.h"

#include <string>
#include <vector>

class AudioSource;
class Label;

class SettingsMenu : public Component {
public:
    // Settings (from the scene)
    Ref<GameObject> panel;          // shown by Open, hidden by Close
    Ref<AudioSource> clickSound;    // button click
    std::vector<Ref<Label>> values; // one per setting, in PlayerSettings::all() order
    std::vector<Ref<Label>> keys;   // one per action, in Action order: its key, or "Press a key…"
    Ref<Label> note;                // what the last rebinding did
    Ref<GameObject> listening;      // active while a key is awaited (the back key then waits too)
    Ref<Label> resolutionValue;     // the full-screen resolution
    Ref<GameObject> keepPanel;      // "Keep these settings?", shown after a change of mode
    Ref<Label> keepCountdown;       // the seconds left before it goes back

    // State
    int listeningFor = -1;        // the Action awaiting its key, -1 none
    float keepSecondsLeft = 0.0f; // real seconds until a change of mode goes back; 0 none asked
    float keptFullScreen = 0.0f;  // the mode before the change, to go back to
    std::string keptResolution;

    static constexpr float kKeepSeconds = 15.0f;

    void Open();
    void Close();
    void ResetToDefaults();
    // One step of setting `id` up (+1) or down (-1), saved and applied at once.
    void step(PlayerSettings::Id id, int direction);
    // The value labels from the saved settings.
    void refresh();
    // Waits for the next key for `action`: Escape cancels, another key is bound (swapped where an
    // other action held it).
    void listen(Action action);
    // The same by the action's name ("Use", "Forward", ...); an unknown name is logged and ignored.
    void Listen(std::string action);
    // The same by the setting's words without spaces ("UiScale", "FieldOfView"); an unknown one
    // is logged and ignored.
    void Step(std::string setting, int direction);
    // The next full-screen resolution up (+1) or down (-1); asks to keep it.
    void stepResolution(int direction);
    void StepResolution(int direction) { stepResolution(direction); }
    // Answers to "Keep these settings?".
    void KeepSettings();
    void RevertSettings();

    FIELDS(SettingsMenu, panel, clickSound, note, listening, resolutionValue, keepPanel, keepCountdown,
           listeningFor, keepSecondsLeft, keptFullScreen, keptResolution)
    BINDABLE(SettingsMenu, Open, Close, ResetToDefaults, refresh, Listen, Step, StepResolution, KeepSettings,
             RevertSettings)

protected:
    void start() override;
    void update() override;

private:
    void click();
    void stopListening();
    // Before a change of mode: remembers the mode to go back to and asks to keep the new one.
    void askToKeep();
    int secondsShown() const;
};
