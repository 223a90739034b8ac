#include "GameTestWorld.h"

#include "ads/InterAd.h"
#include "ads/MobAdsNetwork.h"
#include "commerce/Coins.h"
#include "commerce/ManageCoins.h"
#include "core/GamePrefs.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/Reachability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Wallet : GameTestWorld {
    ManageCoins* coins = nullptr;
    Label* balance = nullptr;
    GameObject *watchAd = nullptr, *noInternet = nullptr;
    MobAdsNetwork* ads = nullptr;

    Wallet() {
        GameObject& hud = object("Coins");
        balance = &object("Balance", &hud.transform()).addComponent<Label>();
        watchAd = &object("WatchAd", &hud.transform());
        noInternet = &object("NoInternet", &hud.transform());
        watchAd->setActive(false);
        noInternet->setActive(false);
        coins = &hud.addComponent<ManageCoins>();
        coins->coinsText = *balance;
        coins->watchAd = *watchAd;
        coins->noInternet = *noInternet;
        ads = &object("Ads").addComponent<MobAdsNetwork>();
        step();
    }
};

TEST(Coins, aFreshInstallShowsThirteenHundredAndPurchasesStopAtTheBalance) {
    Wallet m;
    EXPECT_EQ(m.balance->text, "1300");
    EXPECT_TRUE(Coins::Purchase(1300.0f));
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 0.0f);
    EXPECT_FALSE(Coins::Purchase(0.5f));
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 0.0f);
    EXPECT_EQ(m.balance->text, "0");
}

TEST(Coins, theBalanceShowsItsIntegerPartAndCreditsMayGoBelowZero) {
    Wallet m;
    _GamePrefs::SetCoins(12.9f);
    Coins::Addcoins(0.0f);
    EXPECT_EQ(m.balance->text, "12");
    Coins::Addcoins(-20.0f);
    EXPECT_EQ(m.balance->text, "-7");
}

// A float holds no cents past $131,072: the balance is kept in whole cents at double precision, so
// a store that has earned a few hundred thousand still adds up to the cent.
TEST(Coins, aLargeBalanceStillMovesByTheCent) {
    Wallet m;
    _GamePrefs::SetCoins(250000.0);
    for (int i = 0; i < 100; ++i)
        Coins::Addcoins(0.01f);
    EXPECT_EQ(_GamePrefs::GetCoins(), 250001.0);
    EXPECT_TRUE(Coins::Purchase(0.37f));
    EXPECT_EQ(_GamePrefs::GetCoins(), 250000.63);
    EXPECT_FALSE(Coins::Purchase(250000.64f)) << "a cent short";
    EXPECT_EQ(m.balance->text, "250000");
}

// The balance's cap at its boundary: a credit that reaches it exactly is taken, a cent more is not,
// and the display shows the whole amount either way.
TEST(Coins, aCreditUpToTheCapIsTakenAndACentBeyondItRefused) {
    struct Case {
        const char* name;
        double balance;
        float credit;
        double after;
        const char* shown;
    };
    const Case cases[] = {
        {"reaching the cap", _GamePrefs::kMostCoins - 1.0, 1.0f, _GamePrefs::kMostCoins, "10000000000000"},
        {"a cent beyond it", _GamePrefs::kMostCoins, 0.01f, _GamePrefs::kMostCoins, "10000000000000"},
        {"spending at the cap", _GamePrefs::kMostCoins, -0.01f, _GamePrefs::kMostCoins - 0.01,
         "9999999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wallet m;
        _GamePrefs::SetCoins(c.balance);
        Coins::Addcoins(0.0f); // shown
        Coins::Addcoins(c.credit);
        EXPECT_EQ(_GamePrefs::GetCoins(), c.after);
        EXPECT_EQ(m.balance->text, c.shown);
    }
}

// Hostile amounts and damaged balances: nothing is bought for free and the balance stays finite.
TEST(Coins, nonFiniteOrNegativeAmountsAndBalancesMoveNoMoney) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float balance;
        bool purchase; // else a credit
        float amount;
        bool succeeds;
        float after; // balance afterwards; NaN = as it was
    };
    const Case cases[] = {
        {"purchase from a NaN balance", nan, true, 10.0f, false, nan},
        {"purchase from an infinite balance", inf, true, 10.0f, false, nan},
        {"purchase of NaN", 100.0f, true, nan, false, 100.0f},
        {"purchase of infinity", 100.0f, true, inf, false, 100.0f},
        {"negative purchase", 100.0f, true, -50.0f, false, 100.0f},
        {"purchase the balance covers", 100.0f, true, 100.0f, true, 0.0f},
        {"credit of 1e39 (infinity as a float)", 100.0f, false, float(1e39), false, 100.0f},
        {"credit of NaN", 100.0f, false, nan, false, 100.0f},
        {"credit that overflows", 3e38f, false, 3e38f, false, 3e38f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wallet m;
        _GamePrefs::SetCoins(c.balance);
        if (c.purchase)
            EXPECT_EQ(Coins::Purchase(c.amount), c.succeeds);
        else
            Coins::Addcoins(c.amount);
        if (std::isnan(c.after))
            EXPECT_TRUE(std::isnan(_GamePrefs::GetCoins()) || _GamePrefs::GetCoins() == c.balance);
        else
            EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), c.after);
    }
}

TEST(Coins, withoutAManagerPurchasesAreRefusedAndCreditsIgnored) {
    // A plain world has no ManageCoins. The balance can still be read and shows the starting 1300,
    // which proves that neither call touched it.
    GameTestWorld t;
    EXPECT_FALSE(Coins::Purchase(1.0f));
    Coins::Addcoins(100.0f);
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 1300.0f);
}

TEST(Coins, aRewardedAdThatCompletesAddsExactlyTwoHundredFifty) {
    Wallet m;
    m.ads->isRewardedAdLoaded = true; // the network wrapper holds a loaded ad
    m.coins->WatchAdConfirm();
    EXPECT_TRUE(m.watchAd->activeSelf());
    m.coins->showRewardedAd();
    ASSERT_TRUE(m.ads->successAction);
    m.ads->successAction();
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 1550.0f);
    EXPECT_FALSE(m.watchAd->activeSelf());
}

TEST(Coins, aRewardedAdWithNothingReadyFailsAtOnceAndShowsNoInternet) {
    Wallet m;
    m.coins->showRewardedAd();
    EXPECT_TRUE(m.noInternet->activeSelf());
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 1300.0f);
}

TEST(Coins, offlineTheAdIsNotEvenAskedFor) {
    Wallet m;
    m.world.system<Reachability>().setOffline(true);
    m.ads->isRewardedAdLoaded = true;
    m.coins->showRewardedAd();
    EXPECT_TRUE(m.noInternet->activeSelf());
    EXPECT_FALSE(m.ads->successAction);
}

TEST(AdService, onlyTheLatestRewardedRequestsCallbacksRunAndFailureIsSynchronous) {
    Wallet m;
    int first = 0, second = 0;
    m.ads->ShowRewardedAd([&] { ++first; }, [&] { first += 10; });
    EXPECT_EQ(first, 10); // before returning
    m.ads->isRewardedAdLoaded = true;
    m.ads->ShowRewardedAd([&] { ++first; }, [&] { first += 100; });
    m.ads->ShowRewardedAd([&] { ++second; }, [] {});
    m.ads->successAction();
    EXPECT_EQ(first, 10);
    EXPECT_EQ(second, 1);
}

TEST(AdService, bannerRequestsAreRememberedAndASecondServiceRemovesItself) {
    Wallet m;
    m.ads->HideBanner();
    EXPECT_EQ(m.ads->statusOfBanner, BannerStatus::Hide);
    m.ads->ShowBanner();
    m.ads->ShowCustomBanner();
    EXPECT_EQ(m.ads->statusOfBanner, BannerStatus::Show);
    EXPECT_EQ(m.ads->statusOfCustomBanner, BannerStatus::Show);
    GameObject& second = m.object("Ads2");
    second.addComponent<MobAdsNetwork>();
    Ref<GameObject> secondRef(second);
    m.step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(MobAdsNetwork::instance.get(), m.ads);
}

TEST(AdService, rateUsOpensTheStorePageAndInterAdWithoutAPlayerDoesNothing) {
    Wallet m;
    std::vector<std::string> opened;
    m.world.system<OpenUrl>().setSpawner([&](const std::string&, const std::vector<std::string>& args) {
        opened.insert(opened.end(), args.begin(), args.end());
        return true;
    });
    m.ads->PackageName = "com.example.storekeeper";
    m.ads->RateUs();
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.example.storekeeper"}));
    InterAd::ShowInterAd();
    SUCCEED();
}

} // namespace
