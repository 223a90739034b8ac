#include "flow/SettingsMenu.h"

#include "core/SavedKeys.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/Label.h"

#include <cmath>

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
    if (keepSecondsLeft > 0.0f) RevertSettings(); // closed unanswered: the old mode comes back
    if (GameObject* p = panel.get()) p->setActive(false);
}

void SettingsMenu::ResetToDefaults() {
    click();
    stopListening();
    const bool modeChanges = PlayerSettings::get(world(), PlayerSettings::Id::FullScreen) !=
                                 PlayerSettings::of(PlayerSettings::Id::FullScreen).defaultValue ||
                             PlayerSettings::resolution(world()).width > 0;
    if (modeChanges) askToKeep();
    if (Label* n = note.get()) n->text.clear();
    PlayerSettings::resetToDefaults(world());
    refresh();
}

void SettingsMenu::step(PlayerSettings::Id id, int direction) {
    click();
    if (id == PlayerSettings::Id::FullScreen) askToKeep();
    PlayerSettings::stepBy(world(), id, direction);
    refresh();
}

void SettingsMenu::Step(std::string setting, int direction) {
    for (const PlayerSettings::Setting& s : PlayerSettings::all()) {
        std::string name;
        for (const char* c = s.label; *c; ++c)
            if (*c != ' ') name += *c;
        if (name == setting) return step(s.id, direction);
    }
    Log::warning("No setting is called \"" + setting + "\"");
}

void SettingsMenu::stepResolution(int direction) {
    click();
    if (PlayerSettings::resolutions(world()).size() < 2) return; // the desktop's is all there is
    askToKeep();
    PlayerSettings::stepResolution(world(), direction);
    refresh();
}

void SettingsMenu::askToKeep() {
    // A second change while the question is up goes back to the mode before the first.
    if (keepSecondsLeft <= 0.0f) {
        keptFullScreen = PlayerSettings::get(world(), PlayerSettings::Id::FullScreen);
        const Display::Mode mode = PlayerSettings::resolution(world());
        keptResolution = mode.width > 0 ? std::to_string(mode.width) + "x" + std::to_string(mode.height) : "";
    }
    keepSecondsLeft = kKeepSeconds;
    if (GameObject* k = keepPanel.get()) k->setActive(true);
}

// Whole seconds left, counted up; a frame's rounding off a whole second does not show.
int SettingsMenu::secondsShown() const {
    return int(std::ceil(keepSecondsLeft - 1e-3f));
}

void SettingsMenu::KeepSettings() {
    click();
    keepSecondsLeft = 0.0f;
    if (GameObject* k = keepPanel.get()) k->setActive(false);
}

void SettingsMenu::RevertSettings() {
    keepSecondsLeft = 0.0f;
    if (GameObject* k = keepPanel.get()) k->setActive(false);
    world().system<Prefs>().setString(SavedKeys::Resolution, keptResolution);
    PlayerSettings::set(world(), PlayerSettings::Id::FullScreen, keptFullScreen);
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
    if (Label* l = resolutionValue.get()) l->text = PlayerSettings::shownResolution(world());
    if (Label* l = keepCountdown.get()) l->text = "Going back in " + std::to_string(secondsShown()) + " s";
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
    if (keepSecondsLeft > 0.0f) {
        const int shownBefore = secondsShown();
        keepSecondsLeft -= world().time().unscaledDeltaTime; // the pause panel stops scaled time
        if (keepSecondsLeft <= 0.0f) {
            RevertSettings();
        } else if (secondsShown() != shownBefore) {
            refresh();
        }
    }
    if (listeningFor < 0) return;
    Input& input = world().system<Input>();
    if (input.getKeyDown(Key::Escape)) {
        input.useBack(); // it cancels the wait and nothing else
        stopListening();
        return;
    }
    Binding pressed;
    for (int k = int(Key::Unknown) + 1; k < int(Key::Count) && pressed.isNone(); ++k)
        if (input.getKeyDown(Key(k))) pressed = Key(k);
    for (int b = 0; b < int(MouseButton::Count) && pressed.isNone(); ++b)
        if (input.getMouseButtonDown(MouseButton(b))) pressed = MouseButton(b);
    if (pressed.isNone()) return;
    const std::string said = PlayerSettings::rebind(world(), Action(listeningFor), pressed);
    if (Label* n = note.get()) n->text = said;
    stopListening();
}
