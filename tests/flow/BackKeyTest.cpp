// The back key over every panel of every scene: it closes the panel on top and nothing else, and
// under an advert it changes nothing at all. With no panel open, the store pauses as the levels do:
// the clock, the customers and the advert countdown stand still until "Resume".
#include "SceneOpening.h"
#include "WorkingStore.h"
#include "ads/TimeAdHandler.h"
#include "core/Interactor.h"
#include "daycycle/TimeManager.h"
#include "flow/GamePlayBtns.h"
#include "flow/MenuButtons.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/TempDir.h"
#include "platform/World.h"
#include "platform/input/Input.h"
#include "platform/services/ServicePanels.h"
#include "platform/services/simulated/ConsentService.h"
#include "scenes/MainMenuPaths.h"
#include "scenes/gameplay/GamePlayPaths.h"
#include "scenes/store/StockedStore.h"
#include "scenes/store/StorePaths.h"
#include "store/Customer.h"
#include "store/StoreStatus.h"
#include "story/Level.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// What each scene shows that the back key may close or open: its panels and its screen-wide
// answers to the key (the exit question, the pause).
const std::map<std::string, std::vector<std::string>> kWatched = {
    {"MainMenu",
     {"MenuCanvas/SettingsPanel", "MenuCanvas/PrivacyPanel", "MenuCanvas/ExitPanel",
      mainmenupath::kStartBonusPanel}},
    {"LevelSelection", {"LevelCanvas/WatchAdPanel", "LevelCanvas/NoInternetPanel", "LevelCanvas/LoadScreen"}},
    {"GamePlay",
     {gameplaypath::kStoryPanel, gameplaypath::kPausePanel, gameplaypath::kObjectivePanel,
      "Panels/WatchAdPanel", "Panels/NoInternetPanel", "Panels/RateUsPanel"}},
    {"Store",
     {"HUD/PurchasePanel", "HUD/PurchaseCongratsPanel", storepath::kShopPanel, storepath::kPricePanel,
      "TutorialCanvas/NotebookPage", "AdOfferCanvas/WatchAdPanel", "AdOfferCanvas/NoInternetPanel",
      "StorePauseCanvas/PausePanel"}},
};

struct Scene {
    World world{World::Config{1.0f / 60.0f, 1}};
    TempDir dir;
    std::string name;

    explicit Scene(const std::string& scene, bool working = false) : name(scene) {
        world.system<Prefs>().open(dir.path());
        if (working) seedWorkingStore(world);
        openGameScene(world, scene.c_str());
        world.runFor(1.5f); // past the levels' first-play panel
        for (const std::string& path : kWatched.at(name))
            if (GameObject* o = world.find(path)) o->setActive(false);
        world.step(2);
    }
    bool shown(const std::string& path) {
        const GameObject* o = world.find(path);
        return o && o->activeInHierarchy();
    }
    std::map<std::string, bool> screen() {
        std::map<std::string, bool> state;
        for (const std::string& path : kWatched.at(name))
            state[path] = shown(path);
        return state;
    }
    void back() {
        world.system<Input>().injectKey(Key::Escape, true);
        world.step();
        world.system<Input>().injectKey(Key::Escape, false);
        // A button's press effect plays for a quarter of a second; the story card goes once the
        // level's fade has covered the screen.
        world.runFor(Level::kSwitchSeconds + 0.25f);
    }
};

struct PanelCase {
    const char* scene;
    const char* panel;
};
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.scene << ":" << c.panel;
}

class BackKeyPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(BackKeyPanel, closesThePanelOnTopAndLeavesTheScreenUnderItAsItWas) {
    const PanelCase c = GetParam();
    Scene s(c.scene);
    const std::map<std::string, bool> before = s.screen();
    GameObject* panel = s.world.find(c.panel);
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    s.world.step(2);
    ASSERT_TRUE(s.shown(c.panel));
    s.back();
    EXPECT_FALSE(s.shown(c.panel)) << "still open";
    EXPECT_EQ(s.screen(), before) << "the screen under it changed";
}

INSTANTIATE_TEST_SUITE_P(
    EveryPanel, BackKeyPanel,
    ::testing::Values(
        PanelCase{"MainMenu", "MenuCanvas/SettingsPanel"}, PanelCase{"MainMenu", "MenuCanvas/PrivacyPanel"},
        PanelCase{"MainMenu", "MenuCanvas/ExitPanel"}, PanelCase{"MainMenu", mainmenupath::kStartBonusPanel},
        PanelCase{"LevelSelection", "LevelCanvas/WatchAdPanel"},
        PanelCase{"LevelSelection", "LevelCanvas/NoInternetPanel"},
        PanelCase{"GamePlay", gameplaypath::kStoryPanel}, PanelCase{"GamePlay", gameplaypath::kPausePanel},
        PanelCase{"GamePlay", gameplaypath::kObjectivePanel}, PanelCase{"GamePlay", "Panels/WatchAdPanel"},
        PanelCase{"GamePlay", "Panels/NoInternetPanel"}, PanelCase{"GamePlay", "Panels/RateUsPanel"},
        PanelCase{"Store", "HUD/PurchasePanel"}, PanelCase{"Store", "HUD/PurchaseCongratsPanel"},
        PanelCase{"Store", storepath::kShopPanel}, PanelCase{"Store", storepath::kPricePanel},
        PanelCase{"Store", "TutorialCanvas/NotebookPage"}, PanelCase{"Store", "AdOfferCanvas/WatchAdPanel"},
        PanelCase{"Store", "AdOfferCanvas/NoInternetPanel"},
        PanelCase{"Store", "StorePauseCanvas/PausePanel"}),
    [](const ::testing::TestParamInfo<PanelCase>& info) {
        std::string name = std::string(info.param.scene) + "_" + info.param.panel;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(BackKey, underAnAdvertItChangesNothingInAnyScene) {
    for (const char* scene : {"MainMenu", "LevelSelection", "GamePlay", "Store"}) {
        SCOPED_TRACE(scene);
        Scene s(scene);
        const std::map<std::string, bool> before = s.screen();
        ServicePanel advert;
        advert.kind = PanelKind::FullScreenAd;
        advert.title = "Advertisement";
        const int id = s.world.system<ServicePanels>().open(advert);
        s.back();
        EXPECT_EQ(s.screen(), before);
        EXPECT_NE(s.world.system<ServicePanels>().get(id), nullptr)
            << "the advert is closed by its own control";
    }
}

TEST(BackKey, theExitQuestionsSecondBackPressAnswersStay) {
    Scene s("MainMenu");
    s.back();
    ASSERT_TRUE(s.shown("MenuCanvas/ExitPanel")) << "with nothing open, the menu asks to leave";
    s.back();
    EXPECT_FALSE(s.shown("MenuCanvas/ExitPanel"));
}

TEST(BackKey, inALevelEachPressClosesOneCardAndOnlyThenPauses) {
    World world{World::Config{1.0f / 60.0f, 1}};
    TempDir dir;
    world.system<Prefs>().open(dir.path());
    openGameScene(world, "GamePlay");
    world.runFor(1.5f); // the story, and the first play's "How to play" over it
    auto shown = [&world](const char* path) {
        const GameObject* o = world.find(path);
        return o && o->activeInHierarchy();
    };
    auto back = [&world] {
        world.system<Input>().injectKey(Key::Escape, true);
        world.step();
        world.system<Input>().injectKey(Key::Escape, false);
        world.runFor(Level::kFadeSeconds + 0.25f);
    };
    ASSERT_TRUE(shown(gameplaypath::kStoryPanel));
    ASSERT_TRUE(shown(gameplaypath::kObjectivePanel));
    back();
    EXPECT_FALSE(shown(gameplaypath::kObjectivePanel));
    EXPECT_TRUE(shown(gameplaypath::kStoryPanel));
    EXPECT_FALSE(shown(gameplaypath::kPausePanel));
    back();
    EXPECT_FALSE(shown(gameplaypath::kStoryPanel));
    EXPECT_FALSE(shown(gameplaypath::kPausePanel)) << "the press that closed the story paused too";
    back();
    EXPECT_TRUE(shown(gameplaypath::kPausePanel));
    EXPECT_FALSE(shown(gameplaypath::kStoryPanel)) << "the story card came back behind the pause";
}

TEST(BackKey, inFreePlayItPausesTheClockTheCustomersAndTheAdvertUntilResume) {
    Scene s("Store", true);
    // Goods on the shelves and the store open, so customers walk in.
    stockEveryShelf(s.world);
    s.world.find(storepath::kStoreSign)
        ->getComponent<StoreStatus>()
        ->Interact(*s.world.findFirst<Interactor>());
    std::vector<std::pair<Customer*, Vec3>> walking;
    for (int second = 0; second < 120 && walking.empty(); ++second) {
        s.world.runFor(1.0f);
        for (Customer* c : s.world.findAll<Customer>(false))
            walking.emplace_back(c, c->transform().position());
    }
    ASSERT_FALSE(walking.empty()) << "no customer came";
    TimeManager& clock = *s.world.findFirst<TimeManager>();
    TimeAdHandler& advert = *s.world.findFirst<TimeAdHandler>();

    s.back();
    ASSERT_TRUE(s.shown("StorePauseCanvas/PausePanel"));
    const float minute = clock.currentTime, countdown = advert.timeCounter;
    for (auto& [c, at] : walking)
        at = c->transform().position();
    s.world.runFor(10.0f);
    EXPECT_FLOAT_EQ(clock.currentTime, minute);
    EXPECT_FLOAT_EQ(advert.timeCounter, countdown);
    for (const auto& [c, at] : walking)
        EXPECT_LT(glm::length(c->transform().position() - at), 1e-4f) << c->gameObject().name();

    s.world.findFirst<GamePlayBtns>()->Resume(); // what its "Resume" button does
    s.world.runFor(2.0f);
    EXPECT_FALSE(s.shown("StorePauseCanvas/PausePanel"));
    EXPECT_GT(clock.currentTime, minute);
    EXPECT_LT(advert.timeCounter, countdown);
}

} // namespace

namespace {

TEST(Privacy, thePanelOpensTheConsentFormWhereConsentIsWithdrawnAndTheBackKeyLeavesTheFormAlone) {
    Scene s("MainMenu");
    ConsentService& consent = s.world.system<ConsentService>();
    consent.update({}, [](std::optional<FormError>) {});
    s.world.runFor(3.0f);
    s.world.find("MenuCanvas/PrivacyPanel")->setActive(true);
    MenuButtons& menu = *s.world.findFirst<MenuButtons>();
    menu.ChangeConsent();
    s.world.step(2);
    ASSERT_NE(s.world.system<ServicePanels>().top(PanelKind::Consent), nullptr);
    s.back();
    EXPECT_NE(s.world.system<ServicePanels>().top(PanelKind::Consent), nullptr)
        << "answered by its own buttons";
    EXPECT_TRUE(s.shown("MenuCanvas/PrivacyPanel"));
    s.world.system<ServicePanels>().press(PanelKind::Consent, "Accept");
    s.world.step(2);
    ASSERT_TRUE(consent.canRequestAds());
    menu.ChangeConsent();
    s.world.step(2);
    s.world.system<ServicePanels>().press(PanelKind::Consent, "Refuse");
    s.world.step(2);
    EXPECT_FALSE(consent.canRequestAds()) << "consent withdrawn";
}

} // namespace
