// SettingsMenu.h — the settings panel the main menu and the pause panels share: a row per player
// setting (its words, its value, a button down and one up), "Reset To Defaults" and Close. It
// applies the saved settings when its scene starts, so the scene's cameras take the field of view.
#pragma once
#include "core/PlayerSettings.h"
#include "platform/Component.h"

#include <vector>

class AudioSource;
class Label;

class SettingsMenu : public Component {
public:
    // Settings (from the scene)
    Ref<GameObject> panel;          // shown by Open, hidden by Close
    Ref<AudioSource> clickSound;    // button click
    std::vector<Ref<Label>> values; // one per setting, in PlayerSettings::all() order

    void Open();
    void Close();
    void ResetToDefaults();
    // One step of setting `id` up (+1) or down (-1), saved and applied at once.
    void step(PlayerSettings::Id id, int direction);
    // The value labels from the saved settings.
    void refresh();

    FIELDS(SettingsMenu, panel, clickSound)
    BINDABLE(SettingsMenu, Open, Close, ResetToDefaults, refresh)

protected:
    void start() override;

private:
    void click();
};
