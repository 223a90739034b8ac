#include "scenes/MainMenuScene.h"

#include "core/GlobalFlags.h"
#include "core/PlayerSettings.h"
#include "flow/BackKey.h"
#include "flow/LoadingScreen.h"
#include "flow/MenuButtons.h"
#include "flow/SettingsMenu.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "platform/scene/ObjectPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFactory.h"
#include "scenes/FlowUi.h"
#include "scenes/MainMenuPaths.h"
#include "scenes/SettingsPanelUi.h"
#include "uifx/UISlideIn.h"

using namespace flowui;

void buildMainMenuScene(World& world) {
    resetGlobalFlags();
    world.time().timeScale = 1.0f;
    BackKey& back = addBackKey(world);
    AudioSource& clickSound = menuSounds(world);
    GameObject& playSound = world.createObject("PlaySound");
    AudioSource& playSource = playSound.addComponent<AudioSource>();
    playSource.clip = world.system<ClipBank>().get("chime");

    Canvas& canvas = screenCanvas(world, mainmenupath::kMenuCanvas, "Storekeeper");
    canvas.uiRoom = PlayerSettings::kPanelRoom;
    Transform& root = canvas.transform();
    Label& tagline = text(root, "Tagline", "Run your own little electronics store", 200.0f, 28.0f, 640.0f);
    tagline.setColor(Color{1.0f, 1.0f, 1.0f, 0.7f});

    MenuButtons& menu = canvas.gameObject().addComponent<MenuButtons>();
    menu.NormalSounds = clickSound;
    menu.playBtn = playSource;

    button(root, objectName(mainmenupath::kPlayButton), "Play", {0.5f, 0.5f}, {0.0f, 30.0f}, {320.0f, 96.0f},
           kAccent, [&menu] { menu.Play(); });
    button(root, "SettingsButton", "Settings", {0.5f, 0.5f}, {-170.0f, -90.0f}, {300.0f, 70.0f}, kBlue,
           [&menu] { menu.showSettings(); });
    button(root, "RateButton", "Rate us", {0.5f, 0.5f}, {170.0f, -90.0f}, {300.0f, 70.0f}, kBlue,
           [&menu] { menu.Rate(); });
    // Where no program of the device takes the store page's address, Rate us says so.
    Image& rateNotice =
        ui::createImage(root, "RateNotice", Color{0.07f, 0.1f, 0.14f, 0.92f}, {640.0f, 56.0f});
    ui::roundCorners(rateNotice, 14.0f);
    rateNotice.raycastTarget = false;
    rectOf(rateNotice.gameObject()).place({0.5f, 0.5f}, {640.0f, 56.0f}, {0.0f, -175.0f});
    label(rateNotice.transform(), "Text", "The store page cannot be opened on this device.", 24.0f,
          {620.0f, 48.0f}, {0.5f, 0.5f}, {0.0f, 0.0f});
    rateNotice.gameObject().setActive(false);
    menu.rateNotice = rateNotice.gameObject();
    button(root, "PrivacyButton", "Privacy", {0.0f, 0.0f}, {24.0f, 24.0f}, {180.0f, 50.0f}, kGrey,
           [&menu] { menu.privClicked(); });

    // Settings: four toggles, clear of the title.
    GameObject& settings = modal(root, "SettingsPanel", "Settings", {520.0f, 630.0f});
    Transform& settingsCard = cardOf(settings);
    settingsCard.gameObject().addComponent<UISlideIn>(); // up from the foot each time it opens
    Toggle sound = toggle(settingsCard, "SoundToggle", "Sound", {0.0f, -115.0f});
    Toggle music = toggle(settingsCard, "MusicToggle", "Music", {0.0f, -195.0f});
    Toggle vibration = toggle(settingsCard, "VibrationToggle", "Vibration", {0.0f, -275.0f});
    // "On" is high: shadows, ground occlusion and smooth edges; low is what a software renderer
    // keeps at full speed.
    Toggle quality = toggle(settingsCard, "QualityToggle", "Quality", {0.0f, -355.0f}, "High", "Low", kBlue);
    sound.button->onClick.addListener([&menu] { menu.ChangeSound(); });
    music.button->onClick.addListener([&menu] { menu.ChangeMusic(); });
    vibration.button->onClick.addListener([&menu] { menu.ChangeVib(); });
    quality.button->onClick.addListener([&menu] { menu.ChangeQuality(); });
    button(settingsCard, "CloseButton", "Close", {0.5f, 0.0f}, {0.0f, 36.0f}, {200.0f, 60.0f}, kGrey,
           [&menu] { menu.closeSettings(); });
    // Controls, screen and sound: the panel the pause panels open too, over this one.
    SettingsMenu& settingsMenu = buildSettingsPanel(root, back, &clickSound);
    button(settingsCard, "MoreButton", "Controls, screen, sound", {0.5f, 1.0f}, {0.0f, -435.0f},
           {400.0f, 64.0f}, kBlue, [&settingsMenu] { settingsMenu.Open(); });
    menu.SettingsPanel = settings;
    menu.soundOn = *sound.on;
    menu.soundOff = *sound.off;
    menu.musicOn = *music.on;
    menu.musicOff = *music.off;
    menu.vibOn = *vibration.on;
    menu.vibOff = *vibration.off;
    menu.qualityHigh = *quality.on;
    menu.qualityLow = *quality.off;

    // Privacy: what is kept, the policy page and the accept button.
    GameObject& privacy = modal(root, "PrivacyPanel", "Privacy", {720.0f, 420.0f});
    Transform& privacyCard = cardOf(privacy);
    text(privacyCard, "Text",
         "Your progress is kept on this device only. Ads are shown with your consent; read the policy for "
         "details.",
         150.0f, 26.0f);
    button(privacyCard, "PolicyButton", "Read the policy", {0.5f, 0.0f}, {-150.0f, 70.0f}, {260.0f, 64.0f},
           kBlue, [&menu] { menu.VisitWeb(); });
    button(privacyCard, "AcceptButton", "Accept", {0.5f, 0.0f}, {150.0f, 70.0f}, {260.0f, 64.0f}, kGreen,
           [&menu] { menu.PrivAccepted(); });
    // Consent once given can be withdrawn (or given after a refusal) where it was asked.
    button(privacyCard, "ConsentButton", "Change ad consent", {0.5f, 0.0f}, {0.0f, 150.0f}, {340.0f, 56.0f},
           kGrey, [&menu] { menu.ChangeConsent(); });
    menu.PrivPolicy = privacy;

    // The exit question (the back key).
    GameObject& exit = modal(root, "ExitPanel", "Leave the game?", {560.0f, 300.0f});
    Transform& exitCard = cardOf(exit);
    button(exitCard, "StayButton", "Stay", {0.5f, 0.0f}, {-130.0f, 70.0f}, {220.0f, 64.0f}, kGreen,
           [&menu] { menu.dontExit(); });
    button(exitCard, "ExitButton", "Exit", {0.5f, 0.0f}, {130.0f, 70.0f}, {220.0f, 64.0f}, kRed,
           [&menu] { menu.Exit(); });
    menu.ExitPanel = exit;

    // The first-run welcome.
    GameObject& bonus =
        modal(root, objectName(mainmenupath::kStartBonusPanel), "Welcome, storekeeper!", {720.0f, 380.0f});
    Transform& bonusCard = cardOf(bonus);
    text(bonusCard, "Text",
         "You start with $1300 to stock your store. Pick free play to run the store, or play the levels.",
         150.0f, 26.0f);
    button(bonusCard, objectName(mainmenupath::kStartBonusOk), "Let's go", {0.5f, 0.0f}, {0.0f, 70.0f},
           {260.0f, 64.0f}, kAccent, [&bonus] { bonus.setActive(false); });
    menu.startBonus = bonus;

    menu.loadScreen = loadingScreen(root, "LoadScreen", "ModeSelection", false).gameObject();

    // The back key closes each panel as its own button does; the exit question as "Stay" does.
    back.add(settings, [&menu] { menu.closeSettings(); });
    back.add(privacy, [&menu] { menu.PrivAccepted(); });
    back.add(exit, [&menu] { menu.dontExit(); });
    back.add(bonus);
}
