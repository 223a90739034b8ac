// The store's own advert placements: the interstitial behind its loading panel, the periodic
// advert with its countdown, and the coins button with its offer of coins for an advert.
#include "GameTestWorld.h"
#include "InterAdCounter.h"

#include "ads/AdConsentController.h"
#include "ads/MobAdsNetwork.h"
#include "ads/RewardedAdButton.h"
#include "ads/ShowInterAd.h"
#include "ads/TimeAdHandler.h"
#include "commerce/ManageCoins.h"
#include "core/GamePrefs.h"
#include "platform/Registered.h"
#include "platform/audio/Audio.h"
#include "platform/services/Reachability.h"
#include "platform/services/simulated/PrimaryAdNetwork.h"
#include "platform/services/simulated/SecondaryAdNetwork.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The periodic advert over a store part that is on, with a counting stand-in for the loading
// panel's sequence.
struct PeriodicAd {
    GameTestWorld t;
    GameObject& storeSim = t.object("StoreSim");
    Label& label = t.object("AdCountText").addComponent<Label>();
    InterAdCounter& ads = t.object("InterAd").addComponent<InterAdCounter>();
    TimeAdHandler* handler = nullptr;

    explicit PeriodicAd(float adTime = 60.0f) {
        t.world.system<Registered<InterAdPlayer>>().object = ads;
        GameObject& o = t.object("TimeAdHandler");
        o.setActive(false);
        handler = &o.addComponent<TimeAdHandler>();
        handler->adTime = adTime;
        handler->CountText = label;
        handler->storeSim = storeSim;
        label.text = "left over";
        o.setActive(true);
        t.step();
    }
};

TEST(TimeAdHandler, theFirstAdvertComesAboutFiftyNineSecondsInAnnouncedSecondBySecond) {
    PeriodicAd p;
    EXPECT_EQ(p.label.text, "");
    EXPECT_NEAR(p.handler->timeCounter, 60.0f, 0.05f) << "the counter starts from adTime, not 30";
    struct Moment {
        float at; // seconds since the start
        const char* text;
        int adverts;
    };
    const Moment moments[] = {{30.0f, "", 0},          {56.5f, "", 0},         {57.5f, "Ad in 3s", 0},
                              {58.5f, "Ad in 2s", 0},  {59.5f, "Ad in 1s", 0}, {60.2f, "", 0},
                              {60.5f, "", 1},          {62.5f, "", 1},         {119.7f, "Ad in 3s", 1},
                              {121.6f, "Ad in 1s", 1}, {122.6f, "", 2}};
    for (const Moment& m : moments) {
        p.t.run(m.at - float(p.t.world.time().time));
        EXPECT_EQ(p.label.text, m.text) << "at " << m.at << " s";
        EXPECT_EQ(p.ads.shown, m.adverts) << "at " << m.at << " s";
    }
}

TEST(TimeAdHandler, holdsItsPlaceWhileTheGameIsPausedOrTheStoreIsOff) {
    PeriodicAd p;
    p.t.run(20.0f);
    const float left = p.handler->timeCounter;
    p.t.world.time().timeScale = 0.0f;
    p.t.run(120.0f);
    EXPECT_FLOAT_EQ(p.handler->timeCounter, left);
    EXPECT_EQ(p.ads.shown, 0);
    p.t.world.time().timeScale = 1.0f;
    p.storeSim.setActive(false);
    p.t.run(120.0f);
    EXPECT_FLOAT_EQ(p.handler->timeCounter, left);
    EXPECT_EQ(p.ads.shown, 0);
    p.storeSim.setActive(true);
    p.t.run(left + 1.4f);
    EXPECT_EQ(p.ads.shown, 1);
}

TEST(TimeAdHandler, aCycleWhoseAdvertIsSkippedStillStartsOverAFullIntervalLater) {
    struct Case {
        const char* name;
        bool paused, shopOpen, offline;
        bool countdown; // a paused game still hears the countdown; the advert is what it skips
    };
    for (Case c : {Case{"paused", true, false, false, true}, Case{"shop open", false, true, false, false},
                   Case{"offline", false, false, true, false}}) {
        PeriodicAd p(10.0f); // the countdown from 6 s, the check at 9 + 1.3 s
        p.t.run(5.5f);
        p.t.world.system<Reachability>().setOffline(c.offline);
        GamePlayBtnsShared::isPaused = c.paused;
        OnlineStoreManagerShared::isOnline = c.shopOpen;
        p.t.run(2.0f);
        EXPECT_EQ(p.label.text, c.countdown ? "Ad in 3s" : "") << c.name;
        p.t.run(5.0f);
        EXPECT_EQ(p.ads.shown, 0) << c.name;
        EXPECT_FALSE(p.handler->showAd) << c.name;
        EXPECT_GT(p.handler->timeCounter, 7.0f) << c.name << ": the counter starts over";
        GamePlayBtnsShared::isPaused = false;
        OnlineStoreManagerShared::isOnline = false;
        p.t.world.system<Reachability>().setOffline(false);
        p.t.run(p.handler->timeCounter + 0.5f);
        EXPECT_EQ(p.ads.shown, 1) << c.name;
    }
}

TEST(TimeAdHandler, theShopOpenedDuringTheCountdownEmptiesTheLabelAtTheNextStep) {
    PeriodicAd p(10.0f);
    p.t.run(7.6f); // "Ad in 3s" since 7 s
    ASSERT_EQ(p.label.text, "Ad in 3s");
    OnlineStoreManagerShared::isOnline = true;
    p.t.run(0.5f);
    EXPECT_EQ(p.label.text, "");
    p.t.run(3.0f);
    EXPECT_EQ(p.ads.shown, 0) << "no advert over the open shop either";
}

TEST(TimeAdHandler, aCounterLeftExactlyOnTheMarkStillStartsTheAdvert) {
    PeriodicAd p;
    p.handler->timeCounter = 1.0f;
    p.t.run(1.4f);
    EXPECT_EQ(p.ads.shown, 1);
}

TEST(TimeAdHandler, switchedOffMidCycleItPicksUpAgainWhenSwitchedOn) {
    PeriodicAd p(10.0f);
    p.t.run(9.3f); // the advert routine has started, the countdown shows
    ASSERT_TRUE(p.handler->showAd);
    p.handler->setEnabled(false);
    EXPECT_EQ(p.label.text, "");
    p.t.run(30.0f);
    EXPECT_EQ(p.ads.shown, 0);
    p.handler->setEnabled(true);
    p.t.run(1.5f);
    EXPECT_EQ(p.ads.shown, 1) << "not left waiting on a routine that was stopped";
}

// The loading-ad panel with its two displays, and an ad service whose interstitial has loaded.
struct LoadingPanel {
    GameTestWorld t;
    GameObject& panel = t.object("LoadingAdPanel");
    GameObject& loadingAd = t.object("LoadingAd", &panel.transform());
    GameObject& loading = t.object("Loading", &panel.transform());
    ShowInterAd& show = t.object("ShowInterAd").addComponent<ShowInterAd>();
    MobAdsNetwork* ads = nullptr;

    LoadingPanel() {
        for (GameObject* o : {&panel, &loadingAd, &loading})
            o->setActive(false);
        show.loadingAdPanel = panel;
        show.loadingAd = loadingAd;
        show.loading = loading;
        GameObject& service = t.object("AdService");
        service.setActive(false);
        ads = &service.addComponent<MobAdsNetwork>();
        ads->_consentController = service.addComponent<AdConsentController>();
        ads->loadMenuAfterStartUp = false;
        service.setActive(true);
        // Networks started, ads loaded, and the start-up's app-open advert closed.
        t.run(3.5f);
        PrimaryAdNetwork& network = t.world.system<PrimaryAdNetwork>();
        for (int guard = 0; guard < 20 && network.adShowing(); ++guard) {
            t.run(0.5f);
            network.closeShownAd();
        }
        t.step(3);
    }
    bool advertOnScreen() { return t.world.system<PrimaryAdNetwork>().adShowing(); }
};

TEST(ShowInterAd, theInterstitialComesBehindTheLoadingPanelWithTheGamePausedMeanwhile) {
    LoadingPanel l;
    ASSERT_EQ(Registered<InterAdPlayer>::current(), &l.show);
    ASSERT_TRUE(l.ads->interstitial1);
    InterAd::ShowInterAd();
    EXPECT_TRUE(l.panel.activeSelf());
    EXPECT_TRUE(l.loadingAd.activeSelf());
    EXPECT_FALSE(l.loading.activeSelf());
    EXPECT_TRUE(GamePlayBtnsShared::isPaused);
    l.t.run(1.9f);
    EXPECT_FALSE(l.advertOnScreen());
    EXPECT_TRUE(l.panel.activeSelf());
    l.t.run(0.2f);
    EXPECT_FALSE(l.panel.activeSelf());
    EXPECT_FALSE(GamePlayBtnsShared::isPaused);
    EXPECT_TRUE(l.advertOnScreen());
}

TEST(ShowInterAd, offlineOnlyThePlainDisplayIsSetAndNothingPauses) {
    LoadingPanel l;
    l.t.world.system<Reachability>().setOffline(true);
    l.show.ShowAd();
    l.t.run(3.0f);
    EXPECT_TRUE(l.loading.activeSelf());
    EXPECT_FALSE(l.loadingAd.activeSelf());
    EXPECT_FALSE(l.panel.activeSelf());
    EXPECT_FALSE(GamePlayBtnsShared::isPaused);
    EXPECT_FALSE(l.advertOnScreen());
}

TEST(ShowInterAd, switchedOffWhileThePanelIsUpTheGameIsNotLeftPaused) {
    LoadingPanel l;
    l.show.ShowAd();
    l.t.run(1.0f);
    l.show.gameObject().setActive(false);
    EXPECT_FALSE(GamePlayBtnsShared::isPaused);
    EXPECT_FALSE(l.panel.activeSelf());
    l.t.run(2.0f);
    EXPECT_FALSE(l.advertOnScreen());
}

TEST(InterAd, withNoPlayerRegisteredOrItsObjectGoneNothingHappens) {
    GameTestWorld t;
    t.world.system<Registered<InterAdPlayer>>().object = Ref<InterAdPlayer>();
    InterAd::ShowInterAd();
    GameObject& o = t.object("Counter");
    InterAdCounter& counter = o.addComponent<InterAdCounter>();
    t.world.system<Registered<InterAdPlayer>>().object = counter;
    t.world.destroy(o);
    t.step();
    InterAd::ShowInterAd();
    EXPECT_EQ(Registered<InterAdPlayer>::current(), nullptr);
}

// The coins button on the HUD over the money manager, its offer panel and the ad service.
struct CoinsForAnAdvert : LoadingPanel {
    Label& coins = t.object("CoinsText").addComponent<Label>();
    GameObject& offer = t.object("WatchAdPanel");
    GameObject& noInternet = t.object("NoInternetPanel");
    ManageCoins& money = t.object("Money").addComponent<ManageCoins>();
    RewardedAdButton& button = t.object("CoinsButton").addComponent<RewardedAdButton>();

    CoinsForAnAdvert() {
        offer.setActive(false);
        noInternet.setActive(false);
        money.watchAd = offer;
        money.noInternet = noInternet;
        button.coinsText = coins;
        button.watchAd = offer;
        t.step();
    }
    // Presses the coins button, then the offer's watch button.
    void watch() {
        button.WatchAdConfirm();
        money.showRewardedAd();
    }
    void watchToTheEnd() {
        PrimaryAdNetwork& network = t.world.system<PrimaryAdNetwork>();
        t.run(1.0f);
        EXPECT_FALSE(network.closeShownAd()) << "the close control waits for the countdown";
        t.run(network.rewardedSeconds);
        EXPECT_TRUE(network.closeShownAd());
        t.step(3);
    }
};

TEST(RewardedAdButton, theLabelShowsTheWholeCoinsOfTheSavedBalance) {
    CoinsForAnAdvert c;
    struct Case {
        float balance;
        const char* shown;
    };
    for (Case k : {Case{1300.7f, "1300"}, Case{0.4f, "0"}, Case{-12.9f, "-12"},
                   Case{std::numeric_limits<float>::quiet_NaN(), "0"}, Case{2500.0f, "2500"}}) {
        _GamePrefs::SetCoins(k.balance);
        c.t.step();
        EXPECT_EQ(c.coins.text, k.shown) << k.balance;
    }
    c.coins.text = "scribbled over";
    c.t.step();
    EXPECT_EQ(c.coins.text, "2500");
}

TEST(RewardedAdButton, aWatchedAdvertCreditsItsCoinsOnceAndClosesTheOffer) {
    CoinsForAnAdvert c;
    _GamePrefs::SetCoins(1000.0f);
    c.button.WatchAdConfirm();
    EXPECT_TRUE(c.offer.activeSelf());
    EXPECT_TRUE(c.t.world.system<Audio>().listenerPaused());
    c.money.showRewardedAd();
    c.money.showRewardedAd(); // a second press while the advert is up shows nothing more
    c.watchToTheEnd();
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 1000.0f + ManageCoins::kAdReward.dollars());
    EXPECT_FALSE(c.offer.activeSelf());
    c.t.run(3.0f);
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 1000.0f + ManageCoins::kAdReward.dollars());
    EXPECT_EQ(c.coins.text, "1250");

    // The next advert has loaded meanwhile: another watch, another credit.
    c.watch();
    c.watchToTheEnd();
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 1000.0f + 2 * ManageCoins::kAdReward.dollars());
}

TEST(RewardedAdButton, noAdvertToShowCreditsNothingAndSaysSo) {
    struct Case {
        const char* name;
        bool offline;
        bool saysSo; // the second network failing to show calls neither callback
    };
    for (Case k : {Case{"nothing loaded", false, false}, Case{"offline", true, true}}) {
        CoinsForAnAdvert c;
        c.t.world.system<PrimaryAdNetwork>().setFill(AdFill::NoFill);
        c.t.world.system<SecondaryAdNetwork>().setFill(AdFill::NoFill);
        c.ads->isRewardedAdLoaded = false;
        c.ads->rewardedAd.reset();
        if (k.offline) c.t.world.system<Reachability>().setOffline(true);
        _GamePrefs::SetCoins(500.0f);
        c.watch();
        c.t.run(8.0f);
        EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 500.0f) << k.name;
        EXPECT_EQ(c.noInternet.activeSelf(), k.saysSo) << k.name;
        c.money.NoInternetOk();
        EXPECT_FALSE(c.offer.activeSelf()) << k.name;
        EXPECT_FALSE(c.t.world.system<Audio>().listenerPaused()) << k.name;
    }
}

TEST(RewardedAdButton, aBalanceThatIsNoNumberTakesNoCreditAndTheOfferWithoutAPanelDoesNothing) {
    CoinsForAnAdvert c;
    _GamePrefs::SetCoins(std::numeric_limits<float>::infinity());
    c.watch();
    c.watchToTheEnd();
    EXPECT_EQ(_GamePrefs::GetCoins(), std::numeric_limits<float>::infinity()) << "refused and logged";
    EXPECT_EQ(c.coins.text, "0");

    c.button.watchAd = Ref<GameObject>();
    c.t.world.system<Audio>().setListenerPaused(false);
    c.button.WatchAdConfirm();
    EXPECT_FALSE(c.t.world.system<Audio>().listenerPaused());
}

} // namespace
