#include "flow/SettingsMenu.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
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
    stopListening();
    if (GameObject* p = panel.get()) p->setActive(false);
}

void SettingsMenu::ResetToDefaults() {
    click();
    stopListening();
    if (Label* n = note.get()) n->text.clear();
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
    for (size_t i = 0; i < keys.size() && i < size_t(Action::Count); ++i)
        if (Label* l = keys[i].get())
            l->text = int(i) == listeningFor
                          ? "Press a key\u2026"
                          : PlayerSettings::keyCaption(PlayerSettings::boundKey(world(), Action(i)));
}

namespace {
void show(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->setActive(active);
}
} // namespace

void SettingsMenu::listen(Action action) {
    click();
    listeningFor = int(action);
    show(listening, true);
    refresh();
}

void SettingsMenu::Listen(std::string action) {
    for (int i = 0; i < int(Action::Count); ++i)
        if (action == VirtualControls::actionName(Action(i))) return listen(Action(i));
    Log::warning("No action is called \"" + action + "\"");
}

void SettingsMenu::stopListening() {
    listeningFor = -1;
    show(listening, false);
    refresh();
}

void SettingsMenu::update() {
    if (listeningFor < 0) return;
    Input& input = world().system<Input>();
    if (input.getKeyDown(Key::Escape)) {
        input.useBack(); // it cancels the wait and nothing else
        stopListening();
        return;
    }
    for (int k = int(Key::Unknown) + 1; k < int(Key::Count); ++k) {
        if (!input.getKeyDown(Key(k))) continue;
        const std::string said = PlayerSettings::rebind(world(), Action(listeningFor), Key(k));
        if (Label* n = note.get()) n->text = said;
        stopListening();
        return;
    }
}
