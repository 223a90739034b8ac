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

#include <functional>
#include <string>

using namespace flowui;

namespace {

// The card fits a 480x720 screen (784 canvas units wide there) and takes the screen's height but
// 60 canvas units above and below (clear of the banner at the foot): the list of rows scrolls in
// what is left between the title and the buttons, however large the UI scale.
constexpr Vec2 kCardSize{600.0f, 600.0f};
constexpr float kCardMargin = 60.0f;
constexpr float kListTop = 120.0f;    // canvas units under the card's top
constexpr float kListBottom = 132.0f; // canvas units over the card's foot: the note and the buttons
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

// A row of words, a value and a button down and one up on each side of it; returns the value.
Label& valueRow(Transform& content, const char* words, std::function<void()> less,
                std::function<void()> more) {
    RectTransform& row = ui::createElement(content, rowName(words), {540.0f, kRowHeight});
    label(row.transform(), "Label", words, 24.0f, {250.0f, kRowHeight}, {0.0f, 0.5f}, {10.0f, 0.0f},
          TextAnchor::MiddleLeft);
    button(row.transform(), "Less", "-", {1.0f, 0.5f}, {-210.0f, 0.0f}, {56.0f, 46.0f}, kGrey,
           std::move(less));
    // Between the buttons, on one line: "Automatic" and "1920x1080" shrink to fit.
    Label& value =
        label(row.transform(), "Value", "", 24.0f, {130.0f, kRowHeight}, {1.0f, 0.5f}, {-73.0f, 0.0f});
    value.wrap = false;
    value.bestFit = true;
    value.minSize = 14.0f;
    value.maxSize = 24.0f;
    button(row.transform(), "More", "+", {1.0f, 0.5f}, {-10.0f, 0.0f}, {56.0f, 46.0f}, kGrey,
           std::move(more));
    return value;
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

    RectTransform& cardRect = rectOf(card.gameObject());
    cardRect.setAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    cardRect.sizeDelta = {kCardSize.x, -2.0f * kCardMargin};
    cardRect.anchoredPosition = Vec2(0.0f);

    const float listHeight = kCardSize.y - kListTop - kListBottom; // at the card's largest
    ScrollRect& list = ui::createScrollList(card, "List", true, {kCardSize.x - 40.0f, listHeight}, 6.0f);
    RectTransform& listRect = rectOf(list.gameObject());
    listRect.setAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    listRect.pivot = Vec2(0.5f);
    listRect.sizeDelta = {kCardSize.x - 40.0f, -(kListTop + kListBottom)};
    listRect.anchoredPosition = {0.0f, (kListBottom - kListTop) * 0.5f};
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
    SettingsMenu* m = &menu;
    for (const PlayerSettings::Setting& s : PlayerSettings::all()) {
        if (s.id == PlayerSettings::Id::FullScreen) heading(content, "Screen");
        if (s.id == PlayerSettings::Id::MasterVolume) heading(content, "Sound");
        if (s.id == PlayerSettings::Id::UiScale) heading(content, "Text And Accessibility");
        const PlayerSettings::Id id = s.id;
        menu.values.emplace_back(valueRow(
            content, s.label, [m, id] { m->step(id, -1); }, [m, id] { m->step(id, +1); }));
        if (id == PlayerSettings::Id::FullScreen)
            menu.resolutionValue = valueRow(
                content, "Resolution", [m] { m->stepResolution(-1); }, [m] { m->stepResolution(+1); });
    }

    // What a rebinding did, between the list and the buttons.
    Label& note = label(card, "Note", "", 20.0f, {kCardSize.x - 40.0f, 28.0f}, {0.5f, 0.0f},
                        {0.0f, kListBottom - 32.0f});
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

    // After a change of the screen's mode, over the card.
    GameObject& keep = modal(canvasRoot, "KeepSettingsPanel", "Keep these settings?", {520.0f, 300.0f});
    Transform& keepCard = cardOf(keep);
    menu.keepCountdown = text(keepCard, "Countdown", "", 150.0f, 24.0f);
    menu.keepCountdown->setColor(kMuted);
    button(keepCard, "KeepButton", "Keep", {0.5f, 0.0f}, {-120.0f, 30.0f}, {200.0f, 60.0f}, kGreen,
           [&menu] { menu.KeepSettings(); });
    button(keepCard, "RevertButton", "Go Back", {0.5f, 0.0f}, {120.0f, 30.0f}, {200.0f, 60.0f}, kGrey,
           [&menu] { menu.RevertSettings(); });
    menu.keepPanel = keep;
    back.add(keep, [&menu] { menu.RevertSettings(); });
    return menu;
}
