#include "scenes/SettingsPanelUi.h"

#include "core/PlayerSettings.h"
#include "flow/BackKey.h"
#include "flow/SettingsMenu.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "scenes/FlowUi.h"

#include <string>

using namespace flowui;

namespace {

// The card fits a 480x720 screen (784 canvas units wide there) and clears the banner at the foot
// of a 1280x720 one.
constexpr Vec2 kCardSize{600.0f, 600.0f};
constexpr float kListHeight = 350.0f; // between the title and the buttons
constexpr float kRowHeight = 54.0f;

// "Mouse Sensitivity" -> "MouseSensitivity": the row's object name.
std::string rowName(const char* label) {
    std::string name;
    for (const char* c = label; *c; ++c)
        if (*c != ' ') name += *c;
    return name;
}

void heading(Transform& content, const std::string& words) {
    RectTransform& row = ui::createElement(content, words + "Heading", {540.0f, 40.0f});
    label(row.transform(), "Label", words, 26.0f, {520.0f, 40.0f}, {0.0f, 0.5f}, {10.0f, 0.0f},
          TextAnchor::MiddleLeft)
        .setColor(kHudAccent);
}

} // namespace

SettingsMenu& buildSettingsPanel(Transform& canvasRoot, BackKey& back, AudioSource* clickSound) {
    World& world = canvasRoot.gameObject().world();
    GameObject& panel = modal(canvasRoot, "GameSettingsPanel", "Settings", kCardSize);
    Transform& card = cardOf(panel);
    GameObject& owner = world.createObject("GameSettings");
    SettingsMenu& menu = owner.addComponent<SettingsMenu>();
    menu.panel = panel;
    if (clickSound) menu.clickSound = *clickSound;

    ScrollRect& list = ui::createScrollList(card, "List", true, {kCardSize.x - 40.0f, kListHeight}, 6.0f);
    rectOf(list.gameObject()).place({0.5f, 1.0f}, {kCardSize.x - 40.0f, kListHeight}, {0.0f, -120.0f});
    Transform& content = list.content->transform();

    heading(content, "Controls");
    for (int i = 0; i < int(Action::Count); ++i) {
        const Action action = Action(i);
        RectTransform& row =
            ui::createElement(content, VirtualControls::actionName(action), {540.0f, kRowHeight});
        label(row.transform(), "Label", PlayerSettings::actionLabel(action), 24.0f, {250.0f, kRowHeight},
              {0.0f, 0.5f}, {10.0f, 0.0f}, TextAnchor::MiddleLeft);
        SettingsMenu* m = &menu;
        Button& key = button(row.transform(), "Key", "", {1.0f, 0.5f}, {-10.0f, 0.0f}, {256.0f, 46.0f}, kGrey,
                             [m, action] { m->listen(action); });
        if (Transform* caption = key.transform().find("Text"))
            menu.keys.emplace_back(*caption->gameObject().getComponent<Label>());
    }
    for (const PlayerSettings::Setting& s : PlayerSettings::all()) {
        if (s.id == PlayerSettings::Id::FullScreen) heading(content, "Screen");
        if (s.id == PlayerSettings::Id::MasterVolume) heading(content, "Sound");
        RectTransform& row = ui::createElement(content, rowName(s.label), {540.0f, kRowHeight});
        label(row.transform(), "Label", s.label, 24.0f, {250.0f, kRowHeight}, {0.0f, 0.5f}, {10.0f, 0.0f},
              TextAnchor::MiddleLeft);
        const PlayerSettings::Id id = s.id;
        SettingsMenu* m = &menu;
        button(row.transform(), "Less", "-", {1.0f, 0.5f}, {-210.0f, 0.0f}, {56.0f, 46.0f}, kGrey,
               [m, id] { m->step(id, -1); });
        Label& value =
            label(row.transform(), "Value", "", 24.0f, {110.0f, kRowHeight}, {1.0f, 0.5f}, {-90.0f, 0.0f});
        button(row.transform(), "More", "+", {1.0f, 0.5f}, {-10.0f, 0.0f}, {56.0f, 46.0f}, kGrey,
               [m, id] { m->step(id, +1); });
        menu.values.emplace_back(value);
    }

    // What a rebinding did, between the list and the buttons.
    Label& note = label(card, "Note", "", 20.0f, {kCardSize.x - 40.0f, 28.0f}, {0.5f, 1.0f},
                        {0.0f, -120.0f - kListHeight - 4.0f});
    note.setColor(kMuted);
    menu.note = note;
    // While a key is awaited the back key is left to the wait, which Escape cancels.
    GameObject& listening = world.createObject("Listening", &card);
    listening.setActive(false);
    menu.listening = listening;
    back.blockers.emplace_back(listening);

    button(card, "ResetButton", "Reset To Defaults", {0.5f, 0.0f}, {-130.0f, 36.0f}, {260.0f, 60.0f}, kBlue,
           [&menu] { menu.ResetToDefaults(); });
    button(card, "CloseButton", "Close", {0.5f, 0.0f}, {150.0f, 36.0f}, {200.0f, 60.0f}, kGrey,
           [&menu] { menu.Close(); });
    back.add(panel, [&menu] { menu.Close(); });
    return menu;
}
