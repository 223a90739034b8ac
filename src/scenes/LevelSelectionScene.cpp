#include "scenes/LevelSelectionScene.h"

#include "core/GamePrefs.h"
#include "core/GlobalFlags.h"
#include "flow/BackKey.h"
#include "flow/LevelSelection.h"
#include "flow/LoadingScreen.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/FlowUi.h"
#include "scenes/LevelSelectionPaths.h"

#include <string>
#include <vector>

using namespace flowui;

namespace {

// Lays the ten level buttons out for the screen: two rows of five where the screen is wide, five
// rows of two where it is narrow; on a narrow screen the title goes under the back button.
class LevelGridLayout : public Component {
public:
    Ref<RectTransform> grid;
    Ref<RectTransform> title;
    std::vector<Ref<RectTransform>> buttons;

    FIELDS(LevelGridLayout, grid, title, buttons)

protected:
    void lateUpdate() override {
        const Canvas* canvas = gameObject().getComponent<Canvas>();
        RectTransform* g = grid.get();
        if (!canvas || !g) return;
        const bool narrow = canvas->canvasRect().size.x < 1040.0f;
        if (narrow == narrow_ && laidOut_) return;
        narrow_ = narrow;
        laidOut_ = true;
        const int columns = narrow ? 2 : 5;
        const int rows = int((buttons.size() + size_t(columns) - 1) / size_t(columns));
        const float rowStep = narrow ? 190.0f : 200.0f;
        g->sizeDelta = Vec2(float(columns) * 195.0f, float(rows) * rowStep);
        for (size_t k = 0; k < buttons.size(); ++k)
            if (RectTransform* b = buttons[k].get()) {
                const float column = float(int(k) % columns), row = float(int(k) / columns);
                b->anchoredPosition = Vec2((column - float(columns - 1) * 0.5f) * 195.0f,
                                           (float(rows - 1) * 0.5f - row) * rowStep);
            }
        // The title's box no wider than its words need, clear of the back button beside it.
        if (RectTransform* t = title.get()) {
            t->sizeDelta.x = 660.0f;
            t->anchoredPosition.y = narrow ? -156.0f : -80.0f;
        }
        g->anchoredPosition.y = narrow ? -80.0f : -20.0f;
    }

private:
    bool narrow_ = false, laidOut_ = false;
};
// The grid has room for two rows of five. An eleventh level, k 10, would land on the same place as
// k 5, so a higher count needs a new position formula too.
constexpr int kLevels = 10;
constexpr Vec2 kButtonSize{170.0f, 170.0f};

// A level button. Its children are what the level screen's lock markers expect: 0 "Face" (whose
// first child "Shade" darkens a locked level), 1 "Number", 2 "Lock" (the padlock), 3 "AdBadge".
Button& levelButton(Transform& grid, int level, Vec2 position) {
    const std::string n = std::to_string(level);
    Image& frame = ui::createImage(grid, "Level" + n, Color::fromHex(0xf2c230), kButtonSize);
    ui::roundCorners(frame, 22.0f);
    rectOf(frame.gameObject()).place({0.5f, 0.5f}, kButtonSize, position);
    Button& button = frame.gameObject().addComponent<Button>();

    Image& face = ui::createImage(frame.transform(), "Face", kBlue);
    rectOf(face.gameObject()).stretch(8.0f);
    ui::roundCorners(face, 16.0f);
    face.raycastTarget = false;
    Image& shade = ui::createImage(face.transform(), "Shade", Color{0.05f, 0.07f, 0.1f, 0.7f});
    rectOf(shade.gameObject()).stretch();
    ui::roundCorners(shade, 16.0f);
    shade.raycastTarget = false;
    shade.gameObject().setActive(false);

    Label& number = ui::createLabel(frame.transform(), "Number", n, 72.0f, TextAnchor::MiddleCenter);
    rectOf(number.gameObject()).stretch();
    rectOf(number.gameObject()).anchoredPosition.y = 16.0f; // above the padlock's corner
    number.bold = true;

    // The padlock in the lower right corner: a ring over a body with a keyhole.
    GameObject& lock = ui::createElement(frame.transform(), "Lock", {50.0f, 60.0f}).gameObject();
    rectOf(lock).place({1.0f, 0.0f}, {50.0f, 60.0f}, {-8.0f, 8.0f});
    lock.transform().setLocalScale(Vec3(0.7f)); // a corner mark, clear of the number
    Image& shackle = ui::createImage(lock.transform(), "Shackle", Color::fromHex(0xd9dde2), {32.0f, 36.0f});
    ui::roundCorners(shackle, 15.0f);
    rectOf(shackle.gameObject()).place({0.5f, 1.0f}, {32.0f, 36.0f}, {0.0f, 0.0f});
    Image& hole = ui::createImage(shackle.transform(), "Hole", Color::fromHex(0x1d2b3a), {18.0f, 22.0f});
    ui::roundCorners(hole, 8.0f);
    rectOf(hole.gameObject()).place({0.5f, 0.0f}, {18.0f, 22.0f}, {0.0f, 0.0f});
    Image& body = ui::createImage(lock.transform(), "Body", Color::fromHex(0xd9dde2), {50.0f, 36.0f});
    ui::roundCorners(body, 7.0f);
    rectOf(body.gameObject()).place({0.5f, 0.0f}, {50.0f, 36.0f}, {0.0f, 0.0f});
    Image& keyhole = ui::createImage(body.transform(), "Keyhole", Color::fromHex(0x1d2b3a), {8.0f, 14.0f});
    ui::roundCorners(keyhole, 4.0f);
    for (Image* part : {&shackle, &hole, &body, &keyhole})
        part->raycastTarget = false;
    lock.setActive(false);

    Image& badge = ui::createImage(frame.transform(), "AdBadge", kGreen, {64.0f, 32.0f});
    ui::roundCorners(badge, 10.0f);
    rectOf(badge.gameObject()).place({0.0f, 1.0f}, {64.0f, 32.0f}, {40.0f, -22.0f});
    badge.raycastTarget = false;
    Label& adText = ui::createLabel(badge.transform(), "Text", "AD", 20.0f, TextAnchor::MiddleCenter);
    rectOf(adText.gameObject()).stretch();
    adText.bold = true;
    badge.gameObject().setActive(false);
    return button;
}
} // namespace

void buildLevelSelectionScene(World& world) {
    resetGlobalFlags();
    world.time().timeScale = 1.0f;
    runMusic(world);
    GameObject& selectSound = world.createObject("LevelSelectSound");
    AudioSource& selectSource = selectSound.addComponent<AudioSource>();
    selectSource.clip = world.system<ClipBank>().get("chime");

    BackKey& back = addBackKey(world);
    Canvas& canvas = screenCanvas(world, levelspath::kLevelCanvas, "Choose a level");
    Transform& root = canvas.transform();
    LevelSelection& selection = canvas.gameObject().addComponent<LevelSelection>();
    selection.LevelSelectSound = selectSource;

    // The offer of the next level for an ad, and what a failed ad shows.
    GameObject& offer = modal(root, "WatchAdPanel", "Unlock this level?", {640.0f, 340.0f});
    Transform& offerCard = cardOf(offer);
    Label& offerText = text(offerCard, "Text", "", 140.0f, 28.0f);
    button(offerCard, "WatchButton", "Watch ad", {0.5f, 0.0f}, {-140.0f, 70.0f}, {240.0f, 64.0f}, kGreen,
           [&selection] { selection.ShowRewardedAd(); });
    button(offerCard, "CancelButton", "Not now", {0.5f, 0.0f}, {140.0f, 70.0f}, {240.0f, 64.0f}, kGrey,
           [&offer] { offer.setActive(false); });
    selection.WatchAd = offer;

    GameObject& noInternet = modal(root, "NoInternetPanel", "No ad available", {600.0f, 320.0f});
    Transform& noInternetCard = cardOf(noInternet);
    text(noInternetCard, "Text", "Check your connection and try again later.", 140.0f, 26.0f);
    button(noInternetCard, "OkButton", "OK", {0.5f, 0.0f}, {0.0f, 70.0f}, {200.0f, 64.0f}, kBlue,
           [&noInternet, &offer] {
               noInternet.setActive(false);
               offer.setActive(false);
           });
    selection.NoInternet = noInternet;

    GameObject& grid =
        ui::createElement(root, objectName(levelspath::kLevelGrid), {1000.0f, 400.0f}).gameObject();
    rectOf(grid).place({0.5f, 0.5f}, {1000.0f, 400.0f}, {0.0f, -20.0f});
    const int open = _GamePrefs::GetOpenLevelNumber();
    for (int k = 0; k < kLevels; ++k) {
        const int level = k + 1;
        const Vec2 position{(float(k % 5) - 2.0f) * 195.0f, k < 5 ? 100.0f : -100.0f};
        Button& b = levelButton(grid.transform(), level, position);
        if (level == open + 1) b.transform().child(3)->gameObject().setActive(true);
        b.onClick.addListener([&selection, &offer, &offerText, level] {
            selection.LevelSelected(level);
            // The level right after the open one may be opened for an ad; others wait their turn.
            if (level == selection.OpenLevels + 1 && level != 1) {
                offerText.text = "Watch a short ad to open level " + std::to_string(level) + " now.";
                offer.setActive(true);
            }
        });
        selection.Levels.emplace_back(b);
    }
    LevelGridLayout& layout = canvas.gameObject().addComponent<LevelGridLayout>();
    layout.grid = rectOf(grid);
    if (Transform* title = root.find("Title"))
        layout.title = *title->gameObject().getComponent<RectTransform>();
    for (const Ref<Button>& b : selection.Levels)
        if (const Button* level = b.get())
            layout.buttons.emplace_back(*level->gameObject().getComponent<RectTransform>());
    button(root, "BackButton", "Back", {0.0f, 1.0f}, {110.0f, -80.0f}, {160.0f, 60.0f}, kGrey,
           [&selection] { selection.BackBtn(); });
    // Panels above the grid and the back button.
    offer.transform().setAsLastSibling();
    noInternet.transform().setAsLastSibling();
    selection.LoadScreen = loadingScreen(root, "LoadScreen", "GamePlay", true).gameObject();
    back.add(offer);
    back.add(noInternet, [&noInternet, &offer] {
        noInternet.setActive(false);
        offer.setActive(false);
    });
}
