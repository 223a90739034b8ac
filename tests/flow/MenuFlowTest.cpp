// The screens between start-up and play: the main menu's settings and back key, the level
// screen's locks and its ad unlock, and the loading screen that changes scenes.
#include "GameTestWorld.h"
#include "SceneOpening.h"
#include "platform/TempDir.h"

#include "ads/MobAdsNetwork.h"
#include "core/GamePrefs.h"
#include "core/SavedKeys.h"
#include "flow/LevelSelection.h"
#include "flow/LoadingScreen.h"
#include "flow/MenuButtons.h"
#include "flow/QualitySetting.h"
#include "platform/Screen.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

// ---- Main menu --------------------------------------------------------------------------------

struct Menu : GameTestWorld {
    MenuButtons* menu = nullptr;
    GameObject *settings, *privacy, *exitPanel, *bonus;
    GameObject *soundOn, *soundOff, *musicOn, *musicOff, *vibOn, *vibOff, *qualityHigh, *qualityLow;

    GameObject& state(const std::string& name, bool active) {
        GameObject& o = object(name);
        o.setActive(active);
        return o;
    }
    // `driverPick`: the quality the window chose for the graphics driver before the menu starts.
    explicit Menu(const std::filesystem::path& dataDir = {}, RenderQuality driverPick = RenderQuality::Low) {
        if (!dataDir.empty()) world.system<Prefs>().open(dataDir);
        world.system<Renderer>().quality = driverPick;
        QualitySetting::applyAtStart(world, "");
        settings = &state("Settings", false);
        privacy = &state("Privacy", true);
        exitPanel = &state("Exit", false);
        bonus = &state("Bonus", false);
        // The toggles' scene state: on shown.
        soundOn = &state("SoundOn", true);
        soundOff = &state("SoundOff", false);
        musicOn = &state("MusicOn", true);
        musicOff = &state("MusicOff", false);
        vibOn = &state("VibOn", true);
        vibOff = &state("VibOff", false);
        qualityHigh = &state("QualityHigh", true);
        qualityLow = &state("QualityLow", false);
        GameObject& o = object("Menu");
        o.setActive(false);
        menu = &o.addComponent<MenuButtons>();
        menu->SettingsPanel = *settings;
        menu->PrivPolicy = *privacy;
        menu->ExitPanel = *exitPanel;
        menu->startBonus = *bonus;
        menu->soundOn = *soundOn;
        menu->soundOff = *soundOff;
        menu->musicOn = *musicOn;
        menu->musicOff = *musicOff;
        menu->vibOn = *vibOn;
        menu->vibOff = *vibOff;
        menu->qualityHigh = *qualityHigh;
        menu->qualityLow = *qualityLow;
        o.setActive(true);
        step();
    }
    void back() {
        world.system<Input>().injectKey(Key::Escape, true);
        step();
        world.system<Input>().injectKey(Key::Escape, false);
        step();
    }
};

// Nothing is pressed here: the constructor's single step has to save the defaults, accept the
// policy and open the welcome. A vibration value of 2 means on; the next test gets 1 by switching
// it off.
TEST(MainMenu, theFirstRunSavesTheDefaultsShowsTheWelcomeOnceAndAcceptsThePolicy) {
    Menu m;
    EXPECT_EQ(_GamePrefs::GetVibration(), 2);
    EXPECT_EQ(_GamePrefs::GetPolicy(), 1);
    EXPECT_FALSE(m.privacy->activeSelf());
    EXPECT_TRUE(m.bonus->activeSelf());
    EXPECT_TRUE(m.soundOn->activeSelf());
    EXPECT_TRUE(m.musicOn->activeSelf());
    EXPECT_TRUE(m.vibOn->activeSelf()); // its scene state
    EXPECT_FALSE(m.world.system<Audio>().listenerPaused());
}

// The sound's saved value, its toggle and the listener are all checked, so a vibration change that
// reached any of them would show.
TEST(MainMenu, turningVibrationOffLeavesTheSoundAlone) {
    Menu m;
    m.menu->ChangeVib();
    EXPECT_EQ(_GamePrefs::GetVibration(), 1);
    EXPECT_TRUE(m.vibOff->activeSelf());
    EXPECT_FALSE(m.vibOn->activeSelf());
    EXPECT_FLOAT_EQ(_GamePrefs::GetSound(), 2.0f);
    EXPECT_TRUE(m.soundOn->activeSelf());
    EXPECT_FALSE(m.world.system<Audio>().listenerPaused());
}

// The directory is declared outside the inner block, so it outlives the first menu and serves the
// second. The first world is gone by then, so the settings can only come from what was stored
// there.
TEST(MainMenu, settingsSurviveARestart) {
    TempDir dir;
    {
        Menu m(dir.path());
        m.menu->ChangeSound();
        m.menu->ChangeMusic();
        m.menu->ChangeVib();
        EXPECT_TRUE(m.world.system<Audio>().listenerPaused());
        // Ends the run as the application would, before the world is destroyed.
        m.world.applicationQuit();
    }
    // The fixture builds its toggles with "on" shown again, so every "off" seen below was set from
    // the saved values.
    Menu again(dir.path());
    EXPECT_TRUE(again.soundOff->activeSelf());
    EXPECT_FALSE(again.soundOn->activeSelf());
    EXPECT_TRUE(again.musicOff->activeSelf());
    EXPECT_TRUE(again.vibOff->activeSelf());
    EXPECT_TRUE(again.world.system<Audio>().listenerPaused());
    EXPECT_FALSE(again.bonus->activeSelf()); // the welcome was given on the first run
}

TEST(MainMenu, theQualityToggleShowsWhatIsDrawnAppliesAtOnceAndIsSaved) {
    TempDir dir;
    {
        // No choice yet: the toggle shows the driver's pick, and nothing is saved for it.
        Menu m(dir.path(), RenderQuality::Low);
        EXPECT_TRUE(m.qualityLow->activeSelf());
        EXPECT_FALSE(m.qualityHigh->activeSelf());
        EXPECT_FALSE(m.world.system<Prefs>().hasKey(SavedKeys::Quality));
        m.menu->ChangeQuality();
        EXPECT_EQ(m.world.system<Renderer>().quality, RenderQuality::High);
        EXPECT_EQ(_GamePrefs::GetQuality(), 2);
        EXPECT_TRUE(m.qualityHigh->activeSelf());
        EXPECT_FALSE(m.qualityLow->activeSelf());
        m.menu->ChangeQuality();
        EXPECT_EQ(m.world.system<Renderer>().quality, RenderQuality::Low);
        EXPECT_EQ(_GamePrefs::GetQuality(), 1);
        EXPECT_TRUE(m.qualityLow->activeSelf());
        m.menu->ChangeQuality();
        m.world.applicationQuit();
    }
    // The next run on the same software renderer draws at the saved high.
    Menu again(dir.path(), RenderQuality::Low);
    EXPECT_EQ(again.world.system<Renderer>().quality, RenderQuality::High);
    EXPECT_TRUE(again.qualityHigh->activeSelf());
    EXPECT_FALSE(again.qualityLow->activeSelf());
}

TEST(QualitySetting, atStartTheCommandLineThenTheSavedChoiceThenTheDriversPickDecide) {
    struct Case {
        int saved;               // 0: never chosen
        const char* commandLine; // --quality, as the window already applied it
        RenderQuality windowPick, expected;
    };
    const Case cases[] = {
        {0, "", RenderQuality::Low, RenderQuality::Low}, // a software renderer picks low by itself
        {0, "", RenderQuality::High, RenderQuality::High},
        {2, "", RenderQuality::Low, RenderQuality::High}, // unless the player chose high
        {1, "", RenderQuality::High, RenderQuality::Low},
        {2, "low", RenderQuality::Low, RenderQuality::Low}, // the command line wins for its run
        {1, "high", RenderQuality::High, RenderQuality::High},
        {7, "", RenderQuality::Low, RenderQuality::Low}, // a stored value that means nothing
        {-1, "", RenderQuality::High, RenderQuality::High},
    };
    for (const Case& c : cases) {
        GameTestWorld t;
        if (c.saved) _GamePrefs::SetQuality(c.saved);
        t.world.system<Renderer>().quality = c.windowPick;
        EXPECT_EQ(QualitySetting::applyAtStart(t.world, c.commandLine), c.expected)
            << c.saved << " '" << c.commandLine << "'";
        EXPECT_EQ(t.world.system<Renderer>().quality, c.expected);
        EXPECT_EQ(_GamePrefs::GetQuality(), c.saved); // starting never rewrites the choice
    }
}

// Presses the key in three situations: settings open, privacy open, neither open. Each panel is
// closed through its own method before the next press, so that only one condition holds at a time.
TEST(MainMenu, theBackKeyAsksToLeaveUnlessSettingsOrPrivacyAreOpen) {
    Menu m;
    m.menu->showSettings();
    m.back();
    EXPECT_FALSE(m.exitPanel->activeSelf());
    m.menu->closeSettings();
    m.menu->privClicked();
    m.back();
    EXPECT_FALSE(m.exitPanel->activeSelf());
    m.menu->PrivAccepted();
    m.back();
    EXPECT_TRUE(m.exitPanel->activeSelf());
    m.menu->dontExit();
    EXPECT_FALSE(m.exitPanel->activeSelf());
}

TEST(MainMenu, rateUsSaysSoWhereTheStorePageCannotBeOpenedAndOnlyThere) {
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "opened" : "no program takes the address");
        Menu m;
        GameObject& notice = m.state("RateNotice", false);
        m.menu->rateNotice = notice;
        m.object("Ads").addComponent<MobAdsNetwork>().loadMenuAfterStartUp = false;
        std::vector<std::string> asked;
        m.world.system<OpenUrl>().setSpawner([&](const std::string&, const std::vector<std::string>& args) {
            asked.insert(asked.end(), args.begin(), args.end());
            return opens;
        });
        m.menu->Rate();
        m.step();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].rfind("market://details?id=", 0), 0u) << asked[0];
        EXPECT_EQ(notice.activeSelf(), !opens);
        m.world.runFor(MenuButtons::kRateNoticeSeconds + 0.5f);
        EXPECT_FALSE(notice.activeSelf()) << "the notice goes by itself";
    }
}

// ---- Mode selection ---------------------------------------------------------------------------

TEST(ModeSelection, eachCardSaysAtItsFootHowFarThePlayerHasCome) {
    struct Case {
        int openLevel, storePurchased;
        double coins;
        const char* levels;
        const char* store;
    };
    const Case cases[] = {
        {1, 0, 1300.0, "Level 1 of 10 open", "The store is for sale"},
        {4, 1, 2450.4, "Level 4 of 10 open", "Balance: $2450"},
        {10, 1, 0.0, "All 10 levels open", "Balance: $0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        GameTestWorld t;
        _GamePrefs::SetOpenLevelNumber(c.openLevel);
        t.world.system<Prefs>().setInt(SavedKeys::StorePurchased, c.storePurchased);
        _GamePrefs::SetCoins(c.coins);
        openGameScene(t.world, "ModeSelection");
        EXPECT_EQ(t.world.find("ModeCanvas/LevelsButton/Foot/Progress")->getComponent<Label>()->text,
                  c.levels);
        EXPECT_EQ(t.world.find("ModeCanvas/FreePlayButton/Foot/Progress")->getComponent<Label>()->text,
                  c.store);
    }
}

TEST(ModeSelection, theCardsStandInARowOnAWideScreenAndStackedOnANarrowOneAllOnScreen) {
    for (const Vec2 size : {Vec2(1280.0f, 720.0f), Vec2(720.0f, 1280.0f), Vec2(1920.0f, 1080.0f)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        GameTestWorld t;
        t.world.system<Screen>().width = int(size.x);
        t.world.system<Screen>().height = int(size.y);
        openGameScene(t.world, "ModeSelection");
        std::vector<Vec4> rects;
        for (const char* path : {"ModeCanvas/LevelsButton", "ModeCanvas/FreePlayButton",
                                 "ModeCanvas/BackButton", "ModeCanvas/Title"}) {
            const Vec4 r = t.world.find(path)->getComponent<RectTransform>()->screenRect();
            EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.z <= size.x && r.y + r.w <= size.y)
                << path << " leaves the screen";
            for (const Vec4& o : rects)
                EXPECT_FALSE(std::min(r.x + r.z, o.x + o.z) > std::max(r.x, o.x) &&
                             std::min(r.y + r.w, o.y + o.w) > std::max(r.y, o.y))
                    << path << " overlaps another";
            rects.push_back(r);
        }
        const bool row = size.x > size.y;
        EXPECT_EQ(std::abs(rects[0].y - rects[1].y) < 1.0f, row) << "side by side only when wide";
    }
}

// ---- Level selection --------------------------------------------------------------------------

struct Levels : GameTestWorld {
    LevelSelection* selection = nullptr;
    GameObject *loadScreen, *noInternet, *watchAd;
    // In level order, so level n is at index n - 1.
    std::vector<Button*> buttons;
    // Null until rewardedReady() is called; a test must call that before it uses this pointer.
    MobAdsNetwork* ads = nullptr;

    // The open level is saved before the selection exists, because its locks follow from that
    // number.
    explicit Levels(int open) {
        _GamePrefs::SetOpenLevelNumber(open);
        loadScreen = &object("LoadScreen");
        noInternet = &object("NoInternet");
        watchAd = &object("WatchAd");
        for (GameObject* o : {loadScreen, noInternet, watchAd})
            o->setActive(false);
        GameObject& screen = object("Levels");
        screen.setActive(false);
        selection = &screen.addComponent<LevelSelection>();
        // The order of the children matters: Face is 0, Number 1, Lock 2 and AdBadge 3, with Shade
        // as the first child of Face. locked() finds them by index, so an object inserted in
        // between would make it read the wrong one.
        for (int k = 0; k < 10; ++k) {
            GameObject& b = object("Level" + std::to_string(k + 1));
            GameObject& face = object("Face", &b.transform());
            object("Shade", &face.transform()).setActive(false);
            object("Number", &b.transform());
            // Lock, shade and badge start inactive, so a lock that is seen later was switched on
            // by the selection.
            object("Lock", &b.transform()).setActive(false);
            object("AdBadge", &b.transform()).setActive(false);
            buttons.push_back(&b.addComponent<Button>());
            selection->Levels.emplace_back(*buttons.back());
        }
        selection->LoadScreen = *loadScreen;
        selection->NoInternet = *noInternet;
        selection->WatchAd = *watchAd;
        screen.setActive(true);
        step();
    }
    // Takes the level number counted from 1. Both the lock and the shade must be active; a button
    // showing just one of them counts as not locked.
    bool locked(int level) {
        Transform& t = buttons[size_t(level - 1)]->transform();
        return t.child(2)->gameObject().activeSelf() && t.child(0)->child(0)->gameObject().activeSelf();
    }
    // A rewarded ad ready to show: the service is told a first-network ad is loaded.
    void rewardedReady() {
        ads = &object("Ads").addComponent<MobAdsNetwork>();
        ads->loadMenuAfterStartUp = false;
        ads->isRewardedAdLoaded = true;
    }
};

// With level 3 open, 1 to 3 must be free and 4 to 10 locked. The loading screen is then expected
// between 0.25 and 0.35 seconds after a tap on an open level, and not at all for level 5.
TEST(LevelSelection, locksEveryLevelAboveTheOpenOneAndLoadsOnlyOpenLevels) {
    Levels l(3);
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(l.locked(level), level > 3) << "level " << level;
    struct Tap {
        int level;
        bool loads;
    };
    for (const Tap tap : {Tap{5, false}, Tap{3, true}, Tap{1, true}}) {
        // A successful tap leaves the screen active, so it is hidden again; otherwise the early
        // check for level 1 would see the screen of level 3.
        l.loadScreen->setActive(false);
        l.selection->LevelSelected(tap.level);
        // The tapped number is saved at once, even for a locked level.
        EXPECT_EQ(_GamePrefs::GetCurrentLevelNumber(), tap.level);
        l.run(0.25f);
        EXPECT_FALSE(l.loadScreen->activeSelf()) << "level " << tap.level;
        l.run(0.1f);
        EXPECT_EQ(l.loadScreen->activeSelf(), tap.loads) << "level " << tap.level;
    }
}

// With level 3 open, an ad for level 4 raises the open number to 4, while one for level 6 leaves
// it at 3.
TEST(LevelSelection, anAdOpensTheLevelRightAfterTheOpenOneAndNoOther) {
    struct Case {
        int tapped;
        int openAfter;
    };
    for (const Case c : {Case{4, 4}, Case{6, 3}}) {
        Levels l(3);
        l.rewardedReady();
        l.selection->LevelSelected(c.tapped);
        // Shown by hand, so that finding it hidden at the end proves the reward closed it.
        l.watchAd->setActive(true);
        l.selection->ShowRewardedAd();
        // An assertion that ends the test, because the next line calls the action and must not do
        // so when none was registered.
        ASSERT_TRUE(l.ads->successAction);
        // Plays the part of the ad service reporting a watched ad; the step after it lets the
        // selection act on the reward.
        l.ads->successAction();
        l.step();
        EXPECT_EQ(_GamePrefs::GetOpenLevelNumber(), c.openAfter) << "tapped " << c.tapped;
        EXPECT_EQ(l.selection->OpenLevels, c.openAfter);
        EXPECT_FALSE(l.watchAd->activeSelf());
        // Child 2 is the lock. It must be gone exactly when the tapped level was opened: gone for
        // 4, still there for 6.
        EXPECT_EQ(l.buttons[size_t(c.tapped - 1)]->transform().child(2)->gameObject().activeSelf(),
                  c.openAfter != c.tapped);
    }
}

// The first world is offline and has no ad service at all; the second is online with a service
// that has no rewarded ad loaded. Both must end on the same panel.
TEST(LevelSelection, withoutNetworkOrWithoutAnAdTheNoInternetPanelShowsAndNothingOpens) {
    Levels offline(1);
    offline.world.system<Reachability>().setOffline(true);
    offline.selection->LevelSelected(2);
    offline.selection->ShowRewardedAd();
    EXPECT_TRUE(offline.noInternet->activeSelf());

    Levels noAd(1);
    noAd.object("Ads").addComponent<MobAdsNetwork>().loadMenuAfterStartUp = false;
    noAd.selection->LevelSelected(2);
    noAd.selection->ShowRewardedAd();
    EXPECT_TRUE(noAd.noInternet->activeSelf());
    EXPECT_EQ(_GamePrefs::GetOpenLevelNumber(), 1);
}

// ---- Loading screen ---------------------------------------------------------------------------

struct Loading : GameTestWorld {
    LoadingScreen* screen = nullptr;
    GameObject *plain, *withAd;
    Image* bar = nullptr;
    MobAdsNetwork* ads = nullptr;
    int interstitials = 0;

    // Builds the first scene in a callback, so the pointers of the fixture are filled when that
    // scene is loaded and not before.
    Loading(bool showAd, bool online) {
        world.system<Reachability>().setOffline(!online);
        SceneManager& scenes = world.system<SceneManager>();
        // The flag is captured by value, because the scene manager keeps the callback and the
        // constructor's parameter ends with the constructor.
        scenes.addScene("Here", 0, [this, showAd](World&) {
            ads = &object("Ads").addComponent<MobAdsNetwork>();
            ads->loadMenuAfterStartUp = false;
            GameObject& o = object("LoadScreen");
            // Stays inactive after the setup; each test starts the loading by activating it.
            o.setActive(false);
            plain = &object("Loading", &o.transform());
            withAd = &object("LoadingAd", &o.transform());
            bar = &object("Bar", &o.transform()).addComponent<Image>();
            screen = &o.addComponent<LoadingScreen>();
            screen->sceneToLoad = "There";
            screen->showAd = showAd;
            screen->loading = *plain;
            screen->loadingAd = *withAd;
            screen->loadingBar = *bar;
        });
        scenes.addScene("There", 1, [](World&) {});
        // The pair gets the scene built within the constructor; the step and the tests rely on the
        // pointers it sets.
        scenes.load(0);
        scenes.applyPendingLoads();
        step();
    }
    std::string scene() { return world.system<SceneManager>().activeSceneName(); }
    // Counts log lines that mention an interstitial request in either of two wordings; a line with
    // both counts once. The log may hold earlier lines, so callers compare two counts instead of
    // using one alone.
    int interstitialRequests() {
        int n = 0;
        for (const LogLine& line : Log::lines())
            if (line.text.find("interstitial load") != std::string::npos ||
                line.text.find("load (Interstitial") != std::string::npos)
                ++n;
        return n;
    }
};

// Half full after 2 seconds means 4 seconds in all, so the scene is checked at 3.9 and 4.1. The
// tolerance of 0.02 allows for 0.08 seconds of frame time.
TEST(LoadingScreen, theBarFillsOverItsTimeAndTheSceneSwitchesNoEarlier) {
    Loading l(false, true);
    l.screen->gameObject().setActive(true);
    l.step();
    EXPECT_EQ(l.ads->statusOfCustomBanner, BannerStatus::Show);
    EXPECT_EQ(l.ads->statusOfBanner, BannerStatus::Hide);
    l.run(2.0f);
    EXPECT_NEAR(l.bar->fillAmount, 0.5f, 0.02f);
    l.run(1.9f);
    EXPECT_EQ(l.scene(), "Here");
    l.run(0.2f);
    EXPECT_EQ(l.scene(), "There");
    // Goes through the static instance and not the fixture's pointer, because the scene that set
    // the pointer has been replaced.
    EXPECT_EQ(MobAdsNetwork::instance->statusOfCustomBanner, BannerStatus::Hide);
    EXPECT_EQ(MobAdsNetwork::instance->statusOfBanner, BannerStatus::Show);
}

// The screen is set to show an ad in both cases, so the network alone decides. Offline it shows
// the plain panel, asks for nothing and still changes scenes.
TEST(LoadingScreen, anAdIsAnnouncedAndAskedForOnlyWhenOnline) {
    struct Case {
        bool online;
        bool adShown;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        Loading l(true, c.online);
        l.screen->gameObject().setActive(true);
        l.step();
        EXPECT_EQ(l.withAd->activeSelf(), c.adShown) << "online " << c.online;
        EXPECT_EQ(l.plain->activeSelf(), !c.adShown);
        // Taken after the first step, so the comparison covers only requests made during the rest
        // of the loading time.
        const int before = l.interstitialRequests();
        l.run(4.2f);
        EXPECT_EQ(l.interstitialRequests() > before, c.adShown) << "online " << c.online;
        EXPECT_EQ(l.scene(), "There");
    }
}

// A pause or result panel leaves the time scale at 0. If the screen waited in scaled time without
// resuming it first, 4.2 seconds would bring neither the bar nor the scene forward.
TEST(LoadingScreen, startedWhileTimeStandsStillItResumesTimeAndStillSwitches) {
    Loading l(false, true);
    l.world.time().timeScale = 0.0f;
    l.screen->gameObject().setActive(true);
    l.run(4.2f);
    EXPECT_EQ(l.world.time().timeScale, 1.0f);
    EXPECT_EQ(l.scene(), "There");
}

} // namespace
