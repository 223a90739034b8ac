// The store's guidance and adverts as a player meets them: the tutorial cards at their moments
// and once only, the minimap hidden indoors, the periodic advert over the working store alone,
// the coins button's offer, and the HUD pieces clear of one another at every window shape.
#include "WorkingStore.h"

#include "ads/TimeAdHandler.h"
#include "core/GlobalFlags.h"
#include "core/Interactor.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/store/StorePaths.h"
#include "store/StoreStatus.h"
#include "vehicle/Enter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Store {
    World world{World::Config{1.0f / 60.0f, 1}};

    // `working`: bought and cleaned; otherwise a store still for sale.
    explicit Store(bool working = true) { load(working); }
    void load(bool working) {
        SceneManager& scenes = world.system<SceneManager>();
        if (working) seedWorkingStore(world);
        registerGameScenes(scenes);
        ASSERT_TRUE(scenes.load("Store"));
        scenes.applyPendingLoads();
        world.step();
    }
    GameObject& at(const std::string& path) {
        GameObject* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : world.createObject("missing " + path);
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    void press(const std::string& path) { at(path).getComponent<Button>()->click(); }
    // The player set down at a point, as a walk there would leave them.
    void standAt(Vec3 place) {
        at("Player").transform().setPosition(place);
        world.runFor(0.3f);
    }
};

constexpr const char* kWelcome = "TutorialCanvas/StoreWelcomeTutorialHolder/Card";
constexpr const char* kStock = "TutorialCanvas/StoreStockTutorialHolder/Card";
constexpr const char* kCheckout = "TutorialCanvas/StoreCheckoutTutorialHolder/Card";

TEST(StoreGuidance, eachTutorialCardShowsAtItsMomentUntilDismissedOnce) {
    Store s;
    EXPECT_TRUE(s.shown(kWelcome));
    EXPECT_FALSE(s.shown(kStock));
    EXPECT_FALSE(s.shown(kCheckout));
    s.press(std::string(kWelcome) + "/GotIt");
    EXPECT_FALSE(s.shown(kWelcome));
    EXPECT_EQ(s.world.system<Prefs>().getInt("StoreWelcomeTutorial"), 1);

    s.standAt({0.0f, 0.1f, 1.2f}); // through the doors
    EXPECT_TRUE(s.shown(kStock));
    s.press(std::string(kStock) + "/GotIt");
    s.standAt({0.0f, 0.1f, 5.0f});
    s.standAt({0.0f, 0.1f, 1.2f}); // in again: once per visit of the scene, and dismissed anyway
    EXPECT_FALSE(s.shown(kStock));

    StoreStatus& sign = *s.at(storepath::kStoreSign).getComponent<StoreStatus>();
    sign.Interact(*s.at("Player").getComponent<Interactor>());
    s.world.runFor(1.0f);
    EXPECT_TRUE(s.shown(kCheckout));

    // Next time the store loads, only the card never dismissed comes back at its moment.
    s.load(true);
    EXPECT_FALSE(s.shown(kWelcome));
    s.at(storepath::kStoreSign)
        .getComponent<StoreStatus>()
        ->Interact(*s.at("Player").getComponent<Interactor>());
    s.world.runFor(1.0f);
    EXPECT_TRUE(s.shown(kCheckout));
}

TEST(StoreGuidance, theMinimapGivesWayIndoorsAndTheNotebookTypesItsPage) {
    Store s;
    Canvas& map = *s.at(storepath::kMiniMapCanvas).getComponent<Canvas>();
    EXPECT_TRUE(map.enabled());
    s.standAt({0.0f, 0.1f, 5.0f});
    EXPECT_FALSE(map.enabled());
    EXPECT_EQ(s.at("HUD/PromptUI/InstructionPanel/InstructionText").getComponent<Label>()->text,
              "Head To The Laptop On The Checkout Counter.");
    s.standAt({0.0f, 0.1f, -4.0f});
    EXPECT_TRUE(map.enabled());

    s.at("Store/Guidance/Notebook")
        .getComponent<IInteractabe>()
        ->Interact(*s.at("Player").getComponent<Interactor>());
    s.world.step();
    ASSERT_TRUE(s.shown("TutorialCanvas/NotebookPage"));
    const Label& page = *s.at("TutorialCanvas/NotebookPage/Body").getComponent<Label>();
    s.world.runFor(1.0f);
    const size_t typed = page.text.size();
    EXPECT_GT(typed, 0u);
    s.world.runFor(10.0f);
    EXPECT_GT(page.text.size(), typed);
    s.press("TutorialCanvas/NotebookPage/Close");
    EXPECT_FALSE(s.shown("TutorialCanvas/NotebookPage"));
}

TEST(StoreGuidance, thePeriodicAdvertComesOverTheWorkingStoreOnly) {
    for (bool working : {true, false}) {
        Store s(working);
        const Label& count = *s.at("HUD/AdCountdown/Pill/AdCountText").getComponent<Label>();
        s.world.runFor(57.5f);
        EXPECT_EQ(count.text, working ? "Ad in 3s" : "") << working;
        EXPECT_EQ(s.shown("HUD/AdCountdown/Pill"), working);
        s.world.runFor(3.0f);
        EXPECT_EQ(s.shown(storepath::kLoadingAdPanel), working) << working;
        EXPECT_EQ(GamePlayBtnsShared::isPaused, working) << "the counter ignores taps meanwhile";
        s.world.runFor(2.0f);
        EXPECT_FALSE(s.shown(storepath::kLoadingAdPanel));
        EXPECT_FALSE(GamePlayBtnsShared::isPaused);
    }
}

// The advert's words say nothing untrue, and an advert that falls while the player is at the wheel
// is passed over with no countdown, as one that falls while the laptop shop is open.
TEST(StoreGuidance, thePeriodicAdvertThanksForAnOpenStoreOnlyAndSkipsTheDrive) {
    struct Case {
        const char* what;
        bool open, driving;
    };
    for (const Case& c :
         {Case{"closed", false, false}, Case{"open", true, false}, Case{"at the wheel", false, true}}) {
        SCOPED_TRACE(c.what);
        Store s;
        if (c.open)
            s.at(storepath::kStoreSign)
                .getComponent<StoreStatus>()
                ->Interact(*s.at("Player").getComponent<Interactor>());
        if (c.driving)
            s.at("Outside/PlayerCar").getComponent<Enter>()->Interact(*s.world.findFirst<Interactor>());
        s.world.runFor(57.5f);
        EXPECT_EQ(s.at("HUD/AdCountdown/Pill/AdCountText").getComponent<Label>()->text,
                  c.driving ? "" : "Ad in 3s");
        s.world.runFor(3.0f);
        EXPECT_EQ(s.shown(storepath::kLoadingAdPanel), !c.driving);
        if (!c.driving) {
            EXPECT_EQ(s.at("LoadingAdCanvas/LoadingAdPanel/LoadingAd/Thanks").getComponent<Label>()->text,
                      c.open ? "Thank you for keeping the store open!" : "Thank you for playing!");
        }
    }
}

TEST(StoreGuidance, theCoinsButtonOpensTheOfferAndNoThanksClosesIt) {
    Store s;
    s.press("HUD/FreeCoins");
    EXPECT_TRUE(s.shown("AdOfferCanvas/WatchAdPanel"));
    s.press("AdOfferCanvas/WatchAdPanel/Card/NoThanks");
    EXPECT_FALSE(s.shown("AdOfferCanvas/WatchAdPanel"));
    EXPECT_FALSE(s.shown("AdOfferCanvas/NoInternetPanel"));
}

Vec4 screenRect(Store& s, const std::string& path) {
    return s.at(path).getComponent<RectTransform>()->screenRect();
}
bool overlap(Vec4 a, Vec4 b) {
    return std::min(a.x + a.z, b.x + b.z) - std::max(a.x, b.x) > 1.0f &&
           std::min(a.y + a.w, b.y + b.w) - std::max(a.y, b.y) > 1.0f;
}

TEST(StoreGuidance, theCoinsButtonCountdownMinimapAndCardsKeepClearOfTheHudAtEveryShape) {
    struct Shape {
        const char* name;
        int width, height;
    };
    const char* mine[] = {"HUD/FreeCoins", "HUD/AdCountdown", "MiniMapCanvas/MiniMap", kWelcome};
    const char* theirs[] = {storepath::kClockPanel, "HUD/PromptUI/InstructionPanel", "HUD/CoinsPanel",
                            "HUD/InteractButton",   "HUD/Controls/Joystick",         "HUD/DeliveryPanel"};
    for (Shape shape : {Shape{"16:9", 1280, 720}, Shape{"4:3", 960, 720}, Shape{"21:9", 1680, 720},
                        Shape{"portrait", 480, 720}, Shape{"tall phone", 720, 1600}}) {
        Store s;
        Screen& screen = s.world.system<Screen>();
        screen.width = shape.width;
        screen.height = shape.height;
        s.at("HUD/PromptUI/InstructionPanel/InstructionText").getComponent<Label>()->text =
            "Items Are Deliverd Outside Store, Pick And Place Items On Shelf.";
        s.at("HUD/DeliveryPanel").setActive(true);
        s.world.step(3);
        for (size_t i = 0; i < std::size(mine); ++i) {
            const Vec4 r = screenRect(s, mine[i]);
            EXPECT_TRUE(r.x >= -1.0f && r.y >= -1.0f && r.x + r.z <= float(shape.width) + 1.0f &&
                        r.y + r.w <= float(shape.height) + 1.0f)
                << shape.name << ": " << mine[i] << " is off screen";
            for (const char* other : theirs)
                EXPECT_FALSE(overlap(r, screenRect(s, other)))
                    << shape.name << ": " << mine[i] << " on " << other;
            for (size_t j = i + 1; j < std::size(mine); ++j)
                EXPECT_FALSE(overlap(r, screenRect(s, mine[j])))
                    << shape.name << ": " << mine[i] << " on " << mine[j];
        }
    }
}

} // namespace
