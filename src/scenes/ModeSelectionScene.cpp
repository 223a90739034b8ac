#include "scenes/ModeSelectionScene.h"

#include "core/GamePrefs.h"
#include "core/GlobalFlags.h"
#include "core/SavedKeys.h"
#include "flow/LoadingScreen.h"
#include "flow/ModeSelection.h"
#include "levels/LevelBook.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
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
#include "uifx/KeepClear.h"
#include "uifx/RowOrColumn.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace flowui;

namespace {
// A large card: a coloured button with a heading, a line under it, and at its foot where the
// player stands in that mode.
Button& modeCard(Transform& root, const std::string& name, const std::string& heading,
                 const std::string& line, const std::string& progress, float x, Color color) {
    Button& card = button(root, name, heading, {0.5f, 0.5f}, {x, 0.0f}, {420.0f, 300.0f}, color);
    Transform& caption = *card.transform().child(0);
    rectOf(caption.gameObject()).place({0.5f, 1.0f}, {400.0f, 90.0f}, {0.0f, -60.0f});
    caption.gameObject().getComponent<Label>()->fontSize = 60.0f;
    Label& sub = text(card.transform(), "Line", line, 172.0f, 24.0f, 380.0f);
    sub.setColor(Color{1.0f, 1.0f, 1.0f, 0.85f});
    Image& foot = ui::createImage(card.transform(), "Foot", Color{0.0f, 0.0f, 0.0f, 0.22f}, {420.0f, 76.0f});
    ui::roundCorners(foot, 12.0f);
    foot.raycastTarget = false;
    rectOf(foot.gameObject()).setAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rectOf(foot.gameObject()).pivot = {0.5f, 0.0f};
    rectOf(foot.gameObject()).anchoredPosition = {0.0f, 0.0f};
    rectOf(foot.gameObject()).sizeDelta = {0.0f, 76.0f};
    Label& where =
        label(foot.transform(), "Progress", progress, 26.0f, {380.0f, 60.0f}, {0.5f, 0.5f}, {0.0f, 0.0f});
    where.bold = true;
    return card;
}

std::string levelsProgress() {
    const int open = std::clamp(_GamePrefs::GetOpenLevelNumber(), 1, levelbook::kLevelCount);
    return open >= levelbook::kLevelCount
               ? "All " + std::to_string(levelbook::kLevelCount) + " levels open"
               : "Level " + std::to_string(open) + " of " + std::to_string(levelbook::kLevelCount) + " open";
}

std::string storeProgress(const Prefs& prefs) {
    if (prefs.getInt(SavedKeys::StorePurchased, 0) == 0) return "The store is for sale";
    return "Balance: $" + std::to_string(std::llround(std::max(0.0, _GamePrefs::GetCoins())));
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

    Button& levels = modeCard(root, objectName(modepath::kLevelsButton), "Levels",
                              "Ten levels, one task after another", levelsProgress(), -240.0f, kBlue);
    levels.onClick.addListener([&modes] { modes.ModeSelected(ModeSelection::kLevelsMode); });
    Button& store = modeCard(root, objectName(modepath::kFreePlayButton), "Free play",
                             "Run the store: stock, price and sell", storeProgress(world.system<Prefs>()),
                             240.0f, kAccent);
    store.onClick.addListener([&modes] { modes.ModeSelected(ModeSelection::kFreeMode); });
    Button& back = button(root, "BackButton", "Back", {0.0f, 1.0f}, {110.0f, -80.0f}, {160.0f, 60.0f}, kGrey,
                          [&modes] { modes.BackButton(); });
    // A narrow screen stacks the cards, and the title goes under the Back button.
    RowOrColumn& cards = canvas.gameObject().addComponent<RowOrColumn>();
    cards.items = {rectOf(levels.gameObject()), rectOf(store.gameObject())};
    if (Transform* title = root.find("Title")) {
        rectOf(title->gameObject()).sizeDelta.x =
            560.0f; // the words' width, so it meets Back only when narrow
        KeepClear& clear = title->gameObject().addComponent<KeepClear>();
        clear.restTop = 80.0f;
        clear.obstacles.emplace_back(rectOf(back.gameObject()));
    }

    modes.levelsloadingScreen = loadingScreen(root, "LevelsLoadScreen", "LevelSelection", false).gameObject();
    modes.freeModeloadingScreen = loadingScreen(root, "FreePlayLoadScreen", "Store", true).gameObject();
}
