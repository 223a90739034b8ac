// The ad service at start-up and when serving rewarded ads over the simulated networks: consent
// decides whether the networks start, the main menu always follows, and a rewarded ad that did
// not load is asked for again and rewards at most once.
#include "GameTestWorld.h"

#include "ads/AdConsentController.h"
#include "ads/MobAdsNetwork.h"
#include "platform/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/ServicePanels.h"
#include "platform/services/simulated/ConsentService.h"
#include "platform/services/simulated/PrimaryAdNetwork.h"
#include "platform/services/simulated/SecondaryAdNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct StartUp : GameTestWorld {
    MobAdsNetwork* ads = nullptr;
    int menuLoads = 0;

    explicit StartUp(ConsentBehaviour consent, AdFill fill = AdFill::Fill) {
        world.system<ConsentService>().setBehaviour(consent);
        world.system<PrimaryAdNetwork>().setFill(fill);
        world.system<SecondaryAdNetwork>().setFill(fill);
        SceneManager& scenes = world.system<SceneManager>();
        scenes.addScene("Startup", 0, [this](World&) {
            GameObject& service = object("AdService");
            AdConsentController& consentController = service.addComponent<AdConsentController>();
            ads = &service.addComponent<MobAdsNetwork>();
            ads->_consentController = consentController;
        });
        scenes.addScene("MainMenu", 1, [this](World&) { ++menuLoads; });
        scenes.load(0);
        scenes.applyPendingLoads();
    }
    bool primaryInitialised() { return world.system<PrimaryAdNetwork>().isInitialized(); }
    bool secondaryInitialised() { return world.system<SecondaryAdNetwork>().isInitialized(); }
    int logged(const std::string& text) {
        return int(std::count_if(Log::lines().begin(), Log::lines().end(),
                                 [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
    }
};

struct NoAdsCase {
    const char* name;
    ConsentBehaviour consent;
    bool consentSavedAsZero; // gathering failed
};
// Test lists and failures name the case, not its bytes.
void PrintTo(const NoAdsCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsentWithoutAds : public ::testing::TestWithParam<NoAdsCase> {};

TEST_P(ConsentWithoutAds, reachesTheMenuAfterOneAndAHalfSecondsWithNoNetworkStarted) {
    StartUp s(GetParam().consent);
    s.run(1.4f);
    EXPECT_EQ(s.menuLoads, 0);
    s.run(0.4f);
    EXPECT_EQ(s.menuLoads, 1);
    EXPECT_FALSE(s.primaryInitialised());
    EXPECT_FALSE(s.secondaryInitialised());
    Prefs& prefs = s.world.system<Prefs>();
    EXPECT_EQ(prefs.hasKey("Consent"), GetParam().consentSavedAsZero);
    if (GetParam().consentSavedAsZero) {
        EXPECT_EQ(prefs.getInt("Consent", -1), 0);
    }
    // Without networks a rewarded request fails at once.
    int failed = 0;
    MobAdsNetwork::instance->ShowRewardedAd([] {}, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
}

INSTANTIATE_TEST_SUITE_P(Consent, ConsentWithoutAds,
                         ::testing::Values(NoAdsCase{"refused", ConsentBehaviour::Refused, false},
                                           NoAdsCase{"failing", ConsentBehaviour::Error, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdStartUp, aStoredConsentStartsTheNetworksAtOnceAndTheRefreshNeitherRestartsThemNorLoadsTheMenuTwice) {
    StartUp s(ConsentBehaviour::Obtained);
    s.step(); // the service's first frame
    EXPECT_EQ(s.logged("Ad network 1: initialize"), 1);
    s.run(2.9f);
    EXPECT_EQ(s.logged("Showing app open ad."), 0);
    s.run(1.4f); // the app-open ad 3 s in, the menu 1.5 s later
    EXPECT_EQ(s.logged("Showing app open ad."), 1);
    EXPECT_EQ(s.menuLoads, 0);
    s.run(0.4f);
    EXPECT_EQ(s.menuLoads, 1);
    s.run(3.0f);
    EXPECT_EQ(s.menuLoads, 1);
    EXPECT_EQ(s.logged("Ad network 1: initialize"), 1);
    EXPECT_TRUE(s.primaryInitialised());
    EXPECT_TRUE(s.secondaryInitialised());
}

TEST(AdStartUp, aRequiredFormHoldsEverythingUntilAnsweredThenTheMenuFollowsFourAndAHalfSecondsLater) {
    StartUp s(ConsentBehaviour::Required);
    s.run(3.0f);
    ServicePanels& panels = s.world.system<ServicePanels>();
    ASSERT_NE(panels.top(PanelKind::Consent), nullptr);
    EXPECT_FALSE(s.primaryInitialised());
    EXPECT_EQ(s.menuLoads, 0);
    EXPECT_TRUE(panels.press(PanelKind::Consent, "Accept"));
    s.run(0.5f);
    EXPECT_TRUE(s.primaryInitialised());
    s.run(3.8f);
    EXPECT_EQ(s.menuLoads, 0);
    s.run(0.5f);
    EXPECT_EQ(s.menuLoads, 1);
}

TEST(AdStartUp, anotherSceneOpenedDuringStartUpIsNotReplacedByTheMenu) {
    StartUp s(ConsentBehaviour::Obtained);
    s.world.system<SceneManager>().addScene("Store", 2, [](World&) {});
    s.world.system<SceneManager>().load("Store");
    s.run(6.0f);
    EXPECT_EQ(s.menuLoads, 0);
    EXPECT_EQ(s.world.system<SceneManager>().activeSceneName(), "Store");
    EXPECT_NE(MobAdsNetwork::instance.get(), nullptr); // the service lives on in the other scene
}

// Watches the shown full-screen ad of the first network to its end and closes it.
void watchToTheEnd(StartUp& s) {
    s.run(5.5f);
    EXPECT_TRUE(s.world.system<PrimaryAdNetwork>().closeShownAd());
    s.step(2);
}

TEST(RewardedAd, aFailedLoadIsRequestedAgainByTheNextRequestAndTheAdRewardsOnce) {
    StartUp s(ConsentBehaviour::Refused, AdFill::NoFill);
    s.run(0.5f);
    MobAdsNetwork& ads = *s.ads;
    int rewards = 0, failures = 0;
    auto request = [&] { ads.ShowRewardedAd([&] { ++rewards; }, [&] { ++failures; }); };
    request();
    EXPECT_EQ(failures, 1);
    s.run(1.0f);
    EXPECT_EQ(s.logged("Rewarded ad failed to load an ad with error : "), 1);
    EXPECT_FALSE(ads.isRewardedAdLoaded);

    // The network fills again: the next request fails too but asks again, and that ad loads.
    s.world.system<PrimaryAdNetwork>().setFill(AdFill::Fill);
    request();
    EXPECT_EQ(failures, 2);
    s.run(1.0f);
    ASSERT_TRUE(ads.isRewardedAdLoaded);
    request();
    EXPECT_EQ(failures, 2);
    watchToTheEnd(s);
    EXPECT_EQ(rewards, 1);

    // Reloading after use: the loaded flag stays set, a request finds no ad and calls nothing.
    EXPECT_TRUE(ads.isRewardedAdLoaded);
    request();
    EXPECT_EQ(s.logged("Catch"), 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(failures, 2);
}

TEST(RewardedAd, aSkippedAdOfTheSecondNetworkStillRewards) {
    StartUp s(ConsentBehaviour::Obtained);
    s.world.system<PrimaryAdNetwork>().setFill(AdFill::NoFill); // only the second network fills
    s.run(2.0f);
    ASSERT_TRUE(s.secondaryInitialised());
    ASSERT_FALSE(s.ads->isRewardedAdLoaded);
    int rewards = 0, failures = 0;
    s.ads->ShowRewardedAd([&] { ++rewards; }, [&] { ++failures; });
    s.run(2.5f);
    SecondaryAdNetwork& second = s.world.system<SecondaryAdNetwork>();
    ASSERT_TRUE(second.adShowing());
    EXPECT_TRUE(second.skipShownAd());
    s.step(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(failures, 0);
}

TEST(AdService, aBannerHiddenWhileLoadingStaysHiddenAndAReturnFromAnInterstitialShowsNoAppOpenAd) {
    StartUp s(ConsentBehaviour::Obtained);
    s.ads->AppOpenRequired = true;
    s.step();
    s.ads->HideBanner();
    s.run(1.5f);
    ASSERT_TRUE(s.ads->bannerView);
    EXPECT_TRUE(s.ads->bannerView->isLoaded());
    EXPECT_FALSE(s.ads->bannerView->isVisible());
    s.ads->ShowBanner();
    EXPECT_TRUE(s.ads->bannerView->isVisible());

    s.run(6.0f); // past the start-up app-open ad
    PrimaryAdNetwork& network = s.world.system<PrimaryAdNetwork>();
    if (network.adShowing()) {
        s.run(3.5f);
        network.closeShownAd();
        s.step(2);
    }
    s.run(1.0f);
    const int appOpenShows = s.logged("Showing app open ad.");
    s.ads->ShowInterstitial();
    watchToTheEnd(s);
    EXPECT_EQ(s.logged("Showing app open ad."), appOpenShows); // the resume came from the interstitial
    s.run(1.0f);
    s.world.applicationPause(true);
    s.world.applicationPause(false);
    EXPECT_EQ(s.logged("Showing app open ad."), appOpenShows + 1);
}

} // namespace
