#include "ServiceTestWorld.h"

#include "platform/Log.h"
#include "platform/services/simulated/PrimaryAdNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {
using namespace servicetest;

struct PrimaryAds : ::testing::Test, ServiceWorld {
    PrimaryAdNetwork& ads = world.system<PrimaryAdNetwork>();

    // A failed load hands over a null ad, which leaves the wait condition false, so the helper
    // then uses up its 100 frames and returns null. Callers check the result before using it.
    std::shared_ptr<RewardedAd> loadRewarded() {
        std::shared_ptr<RewardedAd> loaded;
        ads.loadRewarded(
            "unit-rewarded", AdRequest{},
            [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { loaded = std::move(ad); });
        stepUntil([&] { return loaded != nullptr; }, 100);
        return loaded;
    }
};

TEST_F(PrimaryAds, aRewardedAdWithFillRewardsOnceWhenTheOverlayClosesAfterTheCountdown) {
    // Notes each pause and resume of the game, so the test can check that the overlay pauses it
    // once and that closing resumes it once.
    auto& probe = world.createObject("Probe").addComponent<PauseProbe>();
    std::shared_ptr<RewardedAd> ad = loadRewarded();
    ASSERT_TRUE(ad);
    ASSERT_TRUE(ad->canShowAd());
    int opened = 0, closed = 0, impressions = 0, paid = 0, rewards = 0;
    ad->onAdFullScreenContentOpened.subscribe([&] { ++opened; });
    ad->onAdFullScreenContentClosed.subscribe([&] {
        ++closed;
        // The order is checked inside the handler, because the totals compared at the end could
        // not show which event came first.
        EXPECT_EQ(rewards, 1) << "the reward comes before the closed event";
    });
    ad->onAdImpressionRecorded.subscribe([&] { ++impressions; });
    ad->onAdPaid.subscribe([&](const AdValue& value) {
        ++paid;
        EXPECT_GT(value.valueMicros, 0);
    });

    ad->show([&](const Reward& reward) {
        ++rewards;
        EXPECT_GT(reward.amount, 0.0);
    });
    // The ad counts as used as soon as show() is called, before its overlay appears in the next
    // frame.
    EXPECT_FALSE(ad->canShowAd());
    EXPECT_EQ(opened, 0) << "events arrive in a later frame, not inside show()";
    world.step();
    ASSERT_NE(fullScreen(), nullptr);
    EXPECT_EQ(fullScreen()->title, "Advertisement");
    EXPECT_EQ(fullScreen()->text, "Reward in 5 s");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(impressions, 1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(probe.pauses, std::vector<bool>{true});

    // Twenty frames take two seconds off the countdown, from 5 to 3, so one frame lasts a tenth of
    // a second.
    world.step(20);
    EXPECT_EQ(fullScreen()->text, "Reward in 3 s");
    EXPECT_FALSE(panels.press(PanelKind::FullScreenAd, "Close"))
        << "the close control waits for the countdown";
    // Closing from code obeys the same countdown as the button does.
    EXPECT_FALSE(ads.closeShownAd());
    // These 30 frames and the earlier 20 make up the 50 that the countdown needs. Running out does
    // not close the overlay or give the reward; the press below does both.
    world.step(30);
    EXPECT_EQ(rewards, 0) << "no reward while the overlay is up";
    EXPECT_TRUE(panels.press(PanelKind::FullScreenAd, "Close"));
    EXPECT_EQ(fullScreen(), nullptr);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(probe.pauses, (std::vector<bool>{true, false}));
    // Further frames show that nothing is delivered a second time.
    world.step(10);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(opened, 1);
}

TEST_F(PrimaryAds, everyKindOfFullScreenAdCarriesTheLoadError) {
    struct Case {
        const char* name;
        AdFill fill;
        bool offline;
        const char* unit;
        int code;
    };
    // The offline case keeps the fill setting at Fill, so the network error can come only from the
    // offline flag. Both settings are written for each case, so nothing carries over from the one
    // before.
    const Case cases[] = {{"nofill", AdFill::NoFill, false, "unit", AdError::NoFill},
                          {"offline", AdFill::Fill, true, "unit", AdError::NetworkError},
                          {"no unit", AdFill::Fill, false, "", AdError::InvalidRequest}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.setFill(c.fill);
        ads.setOffline(c.offline);
        std::vector<int> codes;
        int ads_given = 0;
        // Generic because the three load calls pass different ad types. A failed ASSERT leaves
        // only this lambda, without adding a code, so the count below would then stay short of
        // three.
        auto note = [&](auto ad, std::optional<AdError> error) {
            ads_given += ad != nullptr;
            ASSERT_TRUE(error);
            EXPECT_FALSE(error->message.empty());
            codes.push_back(error->code);
        };
        ads.loadInterstitial(c.unit, AdRequest{}, note);
        ads.loadRewarded(c.unit, AdRequest{}, note);
        ads.loadAppOpen(c.unit, AdRequest{}, note);
        stepUntil([&] { return codes.size() == 3; }, 100);
        // The parentheses matter: they build three copies of the code, while braces would make a
        // list of two numbers.
        EXPECT_EQ(codes, std::vector<int>(3, c.code));
        EXPECT_EQ(ads_given, 0);
    }
}

TEST_F(PrimaryAds, aSlowNetworkAnswersLaterThanAFillingOne) {
    // Returns the number of frames until a real ad arrives. A failed load does not set done and
    // would run to the limit of 1000.
    auto framesToLoad = [&](AdFill fill) {
        ads.setFill(fill);
        bool done = false;
        ads.loadInterstitial("unit", AdRequest{}, [&](auto ad, auto) { done = ad != nullptr; });
        return stepUntil([&] { return done; }, 1000);
    };
    const int fill = framesToLoad(AdFill::Fill);
    const int slow = framesToLoad(AdFill::Slow);
    EXPECT_GT(fill, 0);
    // As an example, if a filling network took 5 frames, a slow one would need at least 21 to
    // pass.
    EXPECT_GT(slow, fill * 4);
}

TEST_F(PrimaryAds, anAdShowsOnceAndNotOverAnother) {
    std::shared_ptr<RewardedAd> first = loadRewarded();
    std::shared_ptr<RewardedAd> second = loadRewarded();
    std::vector<int> failures;
    second->onAdFullScreenContentFailed.subscribe([&](const AdError& e) { failures.push_back(e.code); });
    first->onAdFullScreenContentFailed.subscribe([&](const AdError& e) { failures.push_back(e.code); });
    // An empty reward callback is accepted. The first ad takes the screen right away, so the
    // second cannot be shown even before a frame has passed.
    first->show(nullptr);
    EXPECT_FALSE(second->canShowAd());
    second->show(nullptr);
    world.step();
    EXPECT_EQ(failures, std::vector<int>{AdError::NotReady});
    // Sixty frames outlast the 50-frame countdown, so the close below is accepted.
    world.step(60);
    ASSERT_TRUE(ads.closeShownAd());
    // The screen is free again, so this failure is about the ad itself: it reports AlreadyShown,
    // where the blocked second ad reported NotReady.
    first->show(nullptr);
    world.step();
    EXPECT_EQ(failures, (std::vector<int>{AdError::NotReady, AdError::AlreadyShown}));
    EXPECT_EQ(fullScreen(), nullptr);
}

TEST_F(PrimaryAds, anInterstitialCanBeClosedAfterItsCountdownAndReportsClicks) {
    std::shared_ptr<InterstitialAd> ad;
    ads.loadInterstitial("unit", AdRequest{}, [&](auto loaded, auto) { ad = loaded; });
    stepUntil([&] { return ad != nullptr; });
    int clicks = 0, closed = 0;
    ad->onAdClicked.subscribe([&] { ++clicks; });
    ad->onAdFullScreenContentClosed.subscribe([&] { ++closed; });
    ad->show();
    world.step();
    EXPECT_EQ(fullScreen()->text, "Close in 5 s");
    EXPECT_TRUE(panels.press(PanelKind::FullScreenAd, "Learn more"));
    EXPECT_EQ(clicks, 1);
    ad.reset(); // the client keeps a shown ad alive until it closes
    // The condition does the closing: closeShownAd returns false during the countdown and closes
    // the ad on the first frame that allows it. The count therefore measures the countdown
    // exactly, from the frame in which the overlay appeared.
    const int frames = stepUntil([&] { return ads.closeShownAd(); });
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(ads.shownAd(), nullptr);
}

TEST_F(PrimaryAds, aBannerHiddenWhileLoadingStaysHiddenUntilShown) {
    std::shared_ptr<BannerView> banner =
        ads.createBannerView("unit-banner", AdSize::banner(), AdPosition::Bottom);
    int loaded = 0;
    banner->onBannerAdLoaded.subscribe([&] { ++loaded; });
    banner->loadAd(AdRequest{});
    // Hiding before the load has finished must be remembered. The load still completes and raises
    // its event, but no panel appears until show() is called, which then takes effect without a
    // frame.
    banner->hide();
    stepUntil([&] { return loaded == 1; });
    EXPECT_TRUE(banner->isLoaded());
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(panels.top(PanelKind::Banner), nullptr);

    banner->show();
    const ServicePanel* shown = panels.top(PanelKind::Banner);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 320);
    EXPECT_EQ(shown->height, 50);
    EXPECT_EQ(shown->position, int(AdPosition::Bottom));

    banner->destroy();
    EXPECT_EQ(panels.top(PanelKind::Banner), nullptr);
    banner->show();
    EXPECT_EQ(panels.top(PanelKind::Banner), nullptr) << "a destroyed banner never comes back";
}

TEST_F(PrimaryAds, aBannerShowsItselfWhenLoadedAndAFailedLoadIsReported) {
    auto banner = ads.createBannerView("unit", AdSize::mediumRectangle(), AdPosition::Center);
    banner->loadAd(AdRequest{});
    stepUntil([&] { return banner->isLoaded(); });
    // No show() call was needed: a banner that was not hidden appears once it has loaded.
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(panels.top(PanelKind::Banner)->height, 250);

    // Changed only after the first banner has loaded, so that one keeps its panel while the next
    // load fails.
    ads.setFill(AdFill::NoFill);
    auto other = ads.createBannerView("unit", AdSize::banner(), AdPosition::Top);
    std::optional<AdError> failure;
    other->onBannerAdLoadFailed.subscribe([&](const AdError& e) { failure = e; });
    other->loadAd(AdRequest{});
    stepUntil([&] { return failure.has_value(); });
    EXPECT_EQ(failure->code, AdError::NoFill);
    EXPECT_FALSE(other->isVisible());
    // The failed banner has no panel, so the one that disappears here belongs to this banner.
    banner.reset();
    EXPECT_EQ(panels.top(PanelKind::Banner), nullptr) << "a released banner takes its panel with it";
}

// Runs work on the main thread in the frame after the one that asked.
class AsksInUpdate : public Component {
public:
    // Must be set before the component's first update, which uses it without a check.
    PrimaryAdNetwork* ads = nullptr;
    std::vector<int64_t> ranInFrame;
    // Limits the component to one request, so ranInFrame holds one entry however many frames
    // follow.
    bool asked = false;
    FIELDS(AsksInUpdate)

protected:
    void update() override {
        if (asked) return;
        asked = true;
        // The action keeps a pointer to this component, which has to live until the next frame.
        ads->runOnMainThread([this] { ranInFrame.push_back(world().time().frameCount); });
    }
};

TEST_F(PrimaryAds, mainThreadActionsRunAtTheNextFrame) {
    // Runs frames 0 to 2, so the component first updates in frame 3 and its action is expected in
    // frame 4.
    world.step(3);
    auto& asker = world.createObject("Asker").addComponent<AsksInUpdate>();
    asker.ads = &ads;
    world.step(); // frame 3 asks
    EXPECT_TRUE(asker.ranInFrame.empty());
    world.step();
    EXPECT_EQ(asker.ranInFrame, std::vector<int64_t>{4});

    std::vector<int64_t> between;
    ads.runOnMainThread([&] { between.push_back(world.time().frameCount); });
    world.step();
    EXPECT_EQ(between, std::vector<int64_t>{5}) << "asked between frames: the coming frame";
}

TEST_F(PrimaryAds, initialisationCompletesLaterAndEveryCallIsLoggedWithTheNetworksName) {
    // Empties the log, because the complete list of lines is compared at the end.
    Log::take();
    bool done = false;
    ads.setRaiseAdEventsOnMainThread(true);
    ads.initialize([&] { done = true; });
    EXPECT_FALSE(ads.isInitialized());
    stepUntil([&] { return done; });
    EXPECT_TRUE(ads.isInitialized());
    // A null callback is accepted. No frame is stepped afterwards, so the log holds the load
    // request and no result.
    ads.loadAppOpen("unit-open", AdRequest{}, nullptr);
    // The full-width size is logged with a width of -1, and Top is logged as position 0. The
    // banner is released at the end of this statement, which adds no log line.
    ads.createBannerView("unit-banner", AdSize::fullWidth(), AdPosition::Top)->hide();
    std::vector<std::string> lines;
    for (const LogLine& line : Log::take()) {
        EXPECT_EQ(line.level, LogLevel::Info);
        EXPECT_EQ(line.text.rfind("Ad network 1: ", 0), 0u) << line.text;
        lines.push_back(line.text);
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Ad network 1: raise ad events on the main thread: yes",
                                        "Ad network 1: initialize", "Ad network 1: initialization complete",
                                        "Ad network 1: app open ad load (unit-open)",
                                        "Ad network 1: banner create (unit-banner, -1x50, position 0)",
                                        "Ad network 1: banner hide (unit-banner)"}));
}

} // namespace
