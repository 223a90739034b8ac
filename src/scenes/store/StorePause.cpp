// The store's pause and its back key. The pause is the levels' own: the "II" button among the
// controls, its panel with "Resume" and "Main menu" (no "Restart": free play has nothing to start
// over), game time, customers and the periodic advert stopped while it shows. The back key closes
// the panel drawn on top the way its own button does, does nothing under an advert or a fade, and
// with no panel open pauses.
#include "core/PlayerSettings.h"
#include "flow/BackKey.h"
#include "flow/BugReportReplay.h"
#include "flow/GamePlayBtns.h"
#include "flow/LoadingScreen.h"
#include "flow/SettingsMenu.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFactory.h"
#include "scenes/FlowUi.h"
#include "scenes/SettingsPanelUi.h"
#include "scenes/store/StoreAreas.h"
#include "scenes/store/StorePaths.h"
#include "uifx/UISlideIn.h"

#include <string>

namespace {

// The panels of the store and the button of each whose press the back key makes: where a panel
// closes one way only, that way.
struct ClosedBy {
    const char* panel;
    const char* button; // under the panel
};
constexpr ClosedBy kPanels[] = {
    {"HUD/PurchasePanel", "CancelButton"},
    {"HUD/PurchaseCongratsPanel", "OkButton"},
    {"HUD/CongratsPanel", "CloseButton"},
    {storepath::kShopPanel, "Close"},
    {storepath::kPricePanel, "SetPrice"},
    {"TutorialCanvas/NotebookPage", "Close"},
    {"AdOfferCanvas/WatchAdPanel", "Card/NoThanks"},
    {"AdOfferCanvas/NoInternetPanel", "Card/Ok"},
};
// Full-screen covers under which the back key does nothing.
constexpr const char* kCovers[] = {storepath::kLoadingAdPanel, "FadeCanvas/FadeImage"};

} // namespace

void buildStorePause(StoreContext& ctx) {
    World& world = ctx.world;
    BackKey& back = *ctx.backKey;
    Canvas& canvas = ui::createCanvas(world, "StorePauseCanvas", 40);
    canvas.uiRoom = PlayerSettings::kPanelRoom;
    Transform& root = canvas.transform();
    GameObject& flow = world.createObject("StoreFlow");
    GamePlayBtns& btns = flow.addComponent<GamePlayBtns>();

    // Over the stick, among the controls that cut-scenes and open panels hide (the top left holds
    // the clock, the delivery countdown and the bill).
    flowui::button(ctx.hud.controls->transform(), "PauseButton", "II", {0.0f, 0.0f}, {24.0f, 320.0f},
                   {72.0f, 64.0f}, flowui::kGrey, [&btns] { btns.Pause(); });

    GameObject& pause = flowui::modal(root, "PausePanel", "Paused", {560.0f, 540.0f});
    Transform& card = flowui::cardOf(pause);
    card.gameObject().addComponent<UISlideIn>().slideType = SlideType::FromTop; // each time it opens
    flowui::button(card, "ResumeButton", "Resume", {0.5f, 1.0f}, {0.0f, -140.0f}, {300.0f, 64.0f},
                   flowui::kGreen, [&btns] { btns.Resume(); });
    flowui::button(card, "MenuButton", "Main menu", {0.5f, 1.0f}, {0.0f, -220.0f}, {300.0f, 64.0f},
                   flowui::kGrey, [&btns] { btns.Menu(); });
    SettingsMenu& settingsMenu = buildSettingsPanel(root, back, nullptr); // drawn over the pause
    flowui::button(card, "SettingsButton", "Settings", {0.5f, 1.0f}, {0.0f, -300.0f}, {300.0f, 64.0f},
                   flowui::kBlue, [&settingsMenu] { settingsMenu.Open(); });
    Label& savedWhere =
        flowui::label(card, "BugReplayWhere", "", 18.0f, {520.0f, 60.0f}, {0.5f, 1.0f}, {0.0f, -450.0f});
    savedWhere.setColor(flowui::kMuted);
    Ref<Label> where = savedWhere;
    flowui::button(card, "BugReplayButton", bugreport::kButtonText, {0.5f, 1.0f}, {0.0f, -380.0f},
                   {460.0f, 64.0f}, flowui::kGrey, [&world, where] {
                       bugreport::saveReplay(world, [where](const std::string& line) {
                           if (Label* l = where.get()) l->text = line;
                       });
                   });
    btns.pausePanel = pause;
    LoadingScreen& toMenu = flowui::loadingScreen(root, "MenuLoadScreen", "MainMenu", true);
    btns.menuLoadScreen = toMenu.gameObject();

    for (const ClosedBy& entry : kPanels) {
        GameObject* panel = world.find(entry.panel);
        GameObject* control = world.find(std::string(entry.panel) + "/" + entry.button);
        Button* button = control ? control->getComponent<Button>() : nullptr;
        if (!panel || !button) continue;
        Ref<Button> press = *button;
        back.add(*panel, [press] {
            if (Button* b = press.get()) b->click();
        });
    }
    back.add(pause, [&btns] { btns.Resume(); });
    back.blockers.emplace_back(toMenu.gameObject());
    for (const char* cover : kCovers)
        if (GameObject* c = world.find(cover)) back.blockers.emplace_back(*c);
}
