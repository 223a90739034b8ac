#include "flow/SettingsMenu.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Label.h"

void SettingsMenu::start() {
    PlayerSettings::apply(world());
    refresh();
}

void SettingsMenu::click() {
    if (AudioSource* s = clickSound.get()) s->play();
}

void SettingsMenu::Open() {
    click();
    refresh();
    if (GameObject* p = panel.get()) p->setActive(true);
}

void SettingsMenu::Close() {
    click();
    if (GameObject* p = panel.get()) p->setActive(false);
}

void SettingsMenu::ResetToDefaults() {
    click();
    PlayerSettings::resetToDefaults(world());
    refresh();
}

void SettingsMenu::step(PlayerSettings::Id id, int direction) {
    click();
    PlayerSettings::stepBy(world(), id, direction);
    refresh();
}

void SettingsMenu::refresh() {
    const auto& settings = PlayerSettings::all();
    for (size_t i = 0; i < settings.size() && i < values.size(); ++i)
        if (Label* l = values[i].get()) l->text = PlayerSettings::shown(world(), settings[i].id);
}
