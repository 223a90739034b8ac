#include "GameTestWorld.h"

#include "ads/InterAd.h"
#include "ads/MobAdsNetwork.h"
#include "commerce/Coins.h"
#include "commerce/ManageCoins.h"
#include "core/GamePrefs.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/Reachability.h"

#include <gtest/gtest.h>

namespace {

struct Money : GameTestWorld {
    ManageCoins* coins = nullptr;
    Label* balance = nullptr;
    GameObject *watchAd = nullptr, *noInternet = nullptr;
    MobAdsNetwork* ads = nullptr;

    Money() {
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
    Money m;
    EXPECT_EQ(m.balance->text, "1300");
    EXPECT_TRUE(Coins::Purchase(1300.0f));
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 0.0f);
    EXPECT_FALSE(Coins::Purchase(0.5f));
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 0.0f);
    EXPECT_EQ(m.balance->text, "0");
}

TEST(Coins, theBalanceShowsItsIntegerPartAndCreditsMayGoBelowZero) {
    Money m;
    _GamePrefs::SetCoins(12.9f);
    Coins::Addcoins(0.0f);
    EXPECT_EQ(m.balance->text, "12");
    Coins::Addcoins(-20.0f);
    EXPECT_EQ(m.balance->text, "-7");
}

TEST(Coins, withoutAManagerPurchasesAreRefusedAndCreditsIgnored) {
    GameTestWorld t;
    EXPECT_FALSE(Coins::Purchase(1.0f));
    Coins::Addcoins(100.0f);
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 1300.0f);
}

TEST(Coins, aRewardedAdThatCompletesAddsExactlyTwoHundredFifty) {
    Money m;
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
    Money m;
    m.coins->showRewardedAd();
    EXPECT_TRUE(m.noInternet->activeSelf());
    EXPECT_FLOAT_EQ(_GamePrefs::GetCoins(), 1300.0f);
}

TEST(Coins, offlineTheAdIsNotEvenAskedFor) {
    Money m;
    m.world.system<Reachability>().setOffline(true);
    m.ads->isRewardedAdLoaded = true;
    m.coins->showRewardedAd();
    EXPECT_TRUE(m.noInternet->activeSelf());
    EXPECT_FALSE(m.ads->successAction);
}

TEST(AdService, onlyTheLatestRewardedRequestsCallbacksRunAndFailureIsSynchronous) {
    Money m;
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
    Money m;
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
    Money m;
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
