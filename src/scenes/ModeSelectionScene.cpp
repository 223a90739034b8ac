#include "scenes/ModeSelectionScene.h"

#include "core/GlobalFlags.h"
#include "flow/LoadingScreen.h"
#include "flow/ModeSelection.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "scenes/FlowUi.h"
#include "scenes/ModeSelectionPaths.h"

using namespace flowui;

namespace {
// A large card: a coloured button with a heading and a line under it.
Button& modeCard(Transform& root, const std::string& name, const std::string& heading,
                 const std::string& line, float x, Color color) {
    Button& card = button(root, name, heading, {0.5f, 0.5f}, {x, 0.0f}, {420.0f, 300.0f}, color);
    Transform& caption = *card.transform().child(0);
    rectOf(caption.gameObject()).place({0.5f, 1.0f}, {400.0f, 90.0f}, {0.0f, -60.0f});
    caption.gameObject().getComponent<Label>()->fontSize = 60.0f;
    Label& sub = text(card.transform(), "Line", line, 170.0f, 24.0f, 380.0f);
    sub.setColor(Color{1.0f, 1.0f, 1.0f, 0.85f});
    return card;
}
} // namespace

void buildModeSelectionScene(World& world) {
    resetGlobalFlags();
    world.time().timeScale = 1.0f;
    AudioSource& clickSound = menuSounds(world);
    Canvas& canvas = screenCanvas(world, modepath::kModeCanvas, "Choose a mode");
    Transform& root = canvas.transform();
    ModeSelection& modes = canvas.gameObject().addComponent<ModeSelection>();
    modes.normalButtonSound = clickSound;

    modeCard(root, objectName(modepath::kLevelsButton), "Levels", "Ten levels, one task after another",
             -240.0f, kBlue)
        .onClick.addListener([&modes] { modes.ModeSelected(ModeSelection::kLevelsMode); });
    modeCard(root, objectName(modepath::kFreePlayButton), "Free play", "Run the store: stock, price and sell",
             240.0f, kAccent)
        .onClick.addListener([&modes] { modes.ModeSelected(ModeSelection::kFreeMode); });
    button(root, "BackButton", "Back", {0.0f, 1.0f}, {110.0f, -80.0f}, {160.0f, 60.0f}, kGrey,
           [&modes] { modes.BackButton(); });

    modes.levelsloadingScreen = loadingScreen(root, "LevelsLoadScreen", "LevelSelection", false).gameObject();
    modes.freeModeloadingScreen = loadingScreen(root, "FreePlayLoadScreen", "Store", true).gameObject();
}
