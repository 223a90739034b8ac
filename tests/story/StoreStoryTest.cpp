#include "GameTestWorld.h"

#include "ads/TimeAdHandler.h"
#include "commerce/ManageCoins.h"
#include "core/GamePrefs.h"
#include "core/SavedKeys.h"
#include "platform/physics/BoxCollider.h"
#include "store/Doors.h"
#include "story/DirtyStore.h"
#include "story/SaleStore.h"
#include "story/StoreStage.h"

#include <gtest/gtest.h>

namespace {

// Purchased must be exactly 1, since 2 still means for sale, whereas a cleaned value of 7 counts
// the same as 1. Cleaned has no effect until the store is purchased, as the row 0, 1 shows.
TEST(StoreStage, theTwoSavedFlagsDecideTheStage) {
    struct Case {
        int32_t purchased, cleaned;
        StoreStage stage;
    };
    const Case cases[] = {
        {0, 0, StoreStage::ForSale},         {0, 1, StoreStage::ForSale}, {1, 0, StoreStage::Dirty},
        {1, 1, StoreStage::OpenForBusiness}, {2, 0, StoreStage::ForSale}, {1, 7, StoreStage::OpenForBusiness},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storeStage(c.purchased, c.cleaned), c.stage) << c.purchased << ", " << c.cleaned;
}

// The dealer, the doors, the player's and car's start places and the dirty store, built with the
// story flags already saved (the dealer decides when it is created).
struct StoryFixture {
    // Must stay the first member: the references below are initialised from it in the order they
    // are declared.
    GameTestWorld t;
    Interactor& player = t.player();
    GameObject& money = t.object("Money");
    GameObject& entrance = t.object("Entrance", nullptr, {0, 0, 10});
    // The doors count as usable when this collider is enabled, which is what the tests check.
    BoxCollider& doorway = entrance.addComponent<BoxCollider>();
    Doors& doors = entrance.addComponent<Doors>();
    GameObject& car = t.object("Car", nullptr, {30, 0, 30});
    GameObject& playerStart = t.object("PlayerStart", nullptr, {-5, 0, -5});
    GameObject& carStart = t.object("CarStart", nullptr, {-8, 0, -5});
    GameObject& panel = t.object("PurchasePanel");
    GameObject& congrats = t.object("Congrats");
    GameObject& cutScene = t.object("CutScene");
    GameObject& storeCanvas = t.object("StoreCanvas");
    GameObject& dirty = t.object("DirtyStoreStage");
    SaleStore* dealer = nullptr;

    StoryFixture(int32_t purchased, int32_t cleaned, float coins = 1300.0f) {
        t.world.system<Prefs>().setInt(SavedKeys::StorePurchased, purchased);
        t.world.system<Prefs>().setInt(SavedKeys::StoreCleaned, cleaned);
        _GamePrefs::SetCoins(coins);
        money.addComponent<ManageCoins>();
        // Away from PlayerStart, so that a test can tell whether the dealer moved the player
        // there. The car likewise begins away from CarStart.
        player.transform().setPosition({1, 0, 1});
        carStart.transform().setEulerAngles({0, 90, 0});
        for (GameObject* o : {&panel, &congrats, &cutScene, &storeCanvas, &dirty})
            o->setActive(false);
        GameObject& dealerObject = t.world.createObject("Dealer");
        dealerObject.setActive(false); // wired first, created live below
        dealer = &dealerObject.addComponent<SaleStore>();
        dealer->doors = doors;
        dealer->purchasePanel = panel;
        dealer->congratsPanel = congrats;
        dealer->cutScene = cutScene;
        dealer->storeCanvas = storeCanvas;
        dealer->dirtyStore = dirty;
        dealer->player = player.transform();
        dealer->car = car.transform();
        dealer->playerStartPos = playerStart.transform();
        dealer->carStartPos = carStart.transform();
        dealerObject.setActive(true);
        t.step();
    }
};

// Only the cleaned store leaves the player and the car where they are; the two earlier stages put
// them at their start places. The dirty-store object is switched on in both purchased stages, even
// when the store is already clean.
TEST(SaleStore, eachStageStartsWithTheDealerDoorsAndStartPlacesItNeeds) {
    struct Case {
        int32_t purchased, cleaned;
        bool dealer, doorsUsable, dirtyShown, movedToStart;
    };
    for (Case c : {Case{0, 0, true, false, false, true}, Case{1, 0, false, true, true, true},
                   Case{1, 1, false, true, true, false}}) {
        StoryFixture f(c.purchased, c.cleaned);
        SCOPED_TRACE(std::to_string(c.purchased) + ", " + std::to_string(c.cleaned));
        EXPECT_EQ(f.dealer->gameObject().activeSelf(), c.dealer);
        EXPECT_EQ(f.doorway.enabled(), c.doorsUsable);
        EXPECT_EQ(f.dirty.activeSelf(), c.dirtyShown);
        // Compares the two answers, so the check also fails when the player is moved in a stage
        // that should leave him alone.
        EXPECT_EQ(f.player.transform().position() == f.playerStart.transform().position(), c.movedToStart);
        EXPECT_EQ(f.car.transform().position() == f.carStart.transform().position(), c.movedToStart);
    }
}

TEST(SaleStore, buyingPaysUnlocksSavesAndPlaysTheCutSceneAtAThirdOfTheSpeed) {
    StoryFixture f(0, 0);
    f.dealer->SetFocus(f.player);
    EXPECT_EQ(f.t.promptText(), "Tap To Talk");
    f.dealer->Interact(f.player);
    EXPECT_TRUE(f.panel.activeSelf());
    f.dealer->PurchaseStore();
    // 1300 less the price of 1000.
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 300.0f);
    EXPECT_EQ(f.t.world.system<Prefs>().getInt(SavedKeys::StorePurchased), 1);
    EXPECT_FALSE(f.panel.activeSelf());
    EXPECT_FALSE(f.t.promptShown());
    EXPECT_TRUE(f.doorway.enabled());
    EXPECT_TRUE(f.congrats.activeSelf());
    EXPECT_TRUE(f.dirty.activeSelf());
    EXPECT_TRUE(f.cutScene.activeSelf());
    EXPECT_EQ(f.t.instruction(), "Turn On Lights.");
    EXPECT_FLOAT_EQ(f.t.world.time().timeScale, SaleStore::kCutSceneTimeScale);
    // The sequence runs on scaled time. After 14 s it has seen 4.9 s and is still playing; half a
    // second more brings it to 14.5 x 0.35 = 5.075 s, and it is over. Only then does the time
    // scale return to 1, the dealer disappear and the store canvas show.
    f.t.run(14.0f); // 4.9 s of scaled time
    EXPECT_TRUE(f.dealer->gameObject().activeSelf());
    f.t.run(0.5f);
    EXPECT_FLOAT_EQ(f.t.world.time().timeScale, 1.0f);
    EXPECT_FALSE(f.dealer->gameObject().activeSelf());
    EXPECT_TRUE(f.storeCanvas.activeSelf());
}

TEST(SaleStore, aBalanceBelowThePriceBuysNothing) {
    // One coin below the price. The purchase must leave the coins, the doors and the saved flag
    // untouched.
    StoryFixture f(0, 0, 999.0f);
    f.dealer->Interact(f.player);
    f.dealer->PurchaseStore();
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 999.0f);
    // The fixture has already saved a 0 under this key, so the key existing proves nothing; what
    // matters is that its value is not 1.
    EXPECT_FALSE(f.t.world.system<Prefs>().hasKey(SavedKeys::StorePurchased) &&
                 f.t.world.system<Prefs>().getInt(SavedKeys::StorePurchased) == 1);
    EXPECT_FALSE(f.doorway.enabled());
    EXPECT_FALSE(f.dirty.activeSelf());
    EXPECT_TRUE(f.panel.activeSelf()) << "still open, to cancel";
    f.dealer->Cancel();
    EXPECT_FALSE(f.panel.activeSelf());
}

// Nothing steps the world between the purchase and the checks, so the time scale, the dealer and
// the cut scene must already be in their final state when PurchaseStore() returns. The purchase is
// also made without opening the panel first.
TEST(SaleStore, withoutTheCutSceneThePurchaseEndsInTheSameFrame) {
    StoryFixture f(0, 0);
    f.dealer->showCutScene = false;
    f.dealer->PurchaseStore();
    EXPECT_FLOAT_EQ(f.t.world.time().timeScale, 1.0f);
    EXPECT_FALSE(f.dealer->gameObject().activeSelf());
    EXPECT_FALSE(f.cutScene.activeSelf());
}

struct RevealFixture {
    GameTestWorld t;
    GameObject& sim = t.object("StoreSim");
    GameObject& model = t.object("StoreModel");
    GameObject& dirty = t.object("Dirty");
    GameObject& cut = t.object("Reveal");
    GameObject& fade = t.object("Fade");
    GameObject& canvas = t.object("StoreCanvas");
    GameObject& arrow = t.object("LeverArrow");
    GameObject& ads = t.object("Ads");
    TimeAdHandler& adHandler = ads.addComponent<TimeAdHandler>();
    DirtyStore* store = nullptr;

    explicit RevealFixture(int32_t cleaned, bool withCutScene = true) {
        t.player();
        t.world.system<Prefs>().setInt(SavedKeys::StorePurchased, 1);
        t.world.system<Prefs>().setInt(SavedKeys::StoreCleaned, cleaned);
        cut.setActive(false);
        fade.setActive(false);
        // The component is added to a live object and wired afterwards, so it has to choose what
        // to show during the step() below, when the references are set. The saved flags are
        // already in place by then.
        store = &t.object("DirtyStore").addComponent<DirtyStore>();
        store->storeSim = sim;
        store->storeModel = model;
        store->dirtyStore = dirty;
        // Left unset, the reference stays empty, which is how a reveal without a cut scene is
        // tested.
        if (withCutScene) store->cutScene = cut;
        store->fadeImage = fade;
        store->storeCanvas = canvas;
        store->timeAdHandler = adHandler;
        store->leverArrow = arrow;
        t.step();
    }
};

TEST(DirtyStore, aDirtyStoreHidesTheWorkingOneAndTheRevealBringsItBackOnce) {
    RevealFixture f(0);
    EXPECT_FALSE(f.sim.activeSelf());
    EXPECT_FALSE(f.model.activeSelf());
    EXPECT_TRUE(f.dirty.activeSelf());
    EXPECT_TRUE(f.arrow.activeSelf());
    EXPECT_FALSE(f.adHandler.enabled());
    EXPECT_EQ(f.t.instruction(), "Go To Store & Turn On Lights.");

    // The second call comes while the first reveal is running and must not start another. The
    // cleaned flag is saved at once, before the fade has finished, so quitting halfway through
    // does not bring the dirt back.
    f.store->StoreCleaned();
    f.store->StoreCleaned();
    EXPECT_EQ(f.t.world.system<Prefs>().getInt(SavedKeys::StoreCleaned), 1);
    EXPECT_TRUE(f.fade.activeSelf());
    EXPECT_FALSE(f.canvas.activeSelf());
    // Just past the first fade of about a second. The stores are swapped while the fade image is
    // up, and the cut scene starts.
    f.t.run(1.05f);
    EXPECT_TRUE(f.sim.activeSelf());
    EXPECT_FALSE(f.dirty.activeSelf());
    EXPECT_TRUE(f.cut.activeSelf());
    // 13.65 s in all, and the cut scene is still showing under the second fade. One more second,
    // 14.65 s in all, ends the reveal: the canvas and the ad handler come back and the component's
    // own object turns off.
    f.t.run(12.6f);
    EXPECT_TRUE(f.cut.activeSelf()) << "the second fade's second";
    f.t.run(1.0f);
    EXPECT_FALSE(f.cut.activeSelf());
    EXPECT_TRUE(f.adHandler.enabled());
    EXPECT_FALSE(f.fade.activeSelf());
    EXPECT_TRUE(f.canvas.activeSelf());
    EXPECT_FALSE(f.store->gameObject().activeSelf());
}

// With no cut scene the stores are swapped and the reveal finishes at the same point, so 1.05 s
// covers the whole of it.
TEST(DirtyStore, withoutACutSceneTheRevealEndsAfterTheFade) {
    RevealFixture f(0, false);
    f.store->StoreCleaned();
    f.t.run(1.05f);
    EXPECT_TRUE(f.sim.activeSelf());
    EXPECT_TRUE(f.adHandler.enabled());
    EXPECT_FALSE(f.store->gameObject().activeSelf());
}

// With the flag already saved, the first step shows the working store directly, with no fade and
// no arrow to the lever, and the ad handler is enabled from the start.
TEST(DirtyStore, aCleanedStoreStartsAsTheWorkingStore) {
    RevealFixture f(1);
    EXPECT_TRUE(f.sim.activeSelf());
    EXPECT_TRUE(f.model.activeSelf());
    EXPECT_FALSE(f.dirty.activeSelf());
    EXPECT_FALSE(f.arrow.activeSelf());
    EXPECT_TRUE(f.adHandler.enabled());
}

} // namespace
