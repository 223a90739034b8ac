#include "ServiceTestWorld.h"

#include "platform/services/simulated/SecondaryAdNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
using namespace servicetest;

// Writes down every listener call as one line.
struct Journal : SecondaryAdListener {
    // One list for all kinds of call, so the order between initialisation, load and show events
    // can be checked too.
    std::vector<std::string> lines;
    void onInitializationComplete() override { lines.push_back("init complete"); }
    void onInitializationFailed(SecondaryInitializationError, const std::string& m) override {
        lines.push_back("init failed: " + m);
    }
    void onAdLoaded(const std::string& p) override { lines.push_back("loaded " + p); }
    // The error is written as its number and the message is left out. Tests build the expected
    // line from the same enum, so renumbering it would not break them.
    void onAdFailedToLoad(const std::string& p, SecondaryLoadError e, const std::string&) override {
        lines.push_back("load failed " + p + " " + std::to_string(int(e)));
    }
    void onShowFailure(const std::string& p, SecondaryShowError e, const std::string&) override {
        lines.push_back("show failed " + p + " " + std::to_string(int(e)));
    }
    void onShowStart(const std::string& p) override { lines.push_back("start " + p); }
    void onShowClick(const std::string& p) override { lines.push_back("click " + p); }
    void onShowComplete(const std::string& p, ShowCompletionState s) override {
        lines.push_back("complete " + p + (s == ShowCompletionState::Skipped ? " skipped" : " completed"));
    }
};

struct SecondaryAds : ::testing::Test, ServiceWorld {
    SecondaryAdNetwork& ads = world.system<SecondaryAdNetwork>();
    Journal journal;

    // Waits for initialisation before loading, because an earlier load would fail. The journal is
    // cleared last, so tests see only the lines that their own calls cause.
    void initialiseAndLoad(const std::string& placement) {
        ads.initialize("game-1", true, &journal);
        stepUntil([&] { return ads.isInitialized(); });
        ads.load(placement, &journal);
        stepUntil([&] { return ads.isLoaded(placement); });
        journal.lines.clear();
    }
};

TEST_F(SecondaryAds, beforeInitialisationLoadsAndShowsFail) {
    EXPECT_TRUE(ads.isSupported());
    EXPECT_FALSE(ads.isInitialized());
    ads.load("Rewarded_Android", &journal);
    ads.show("Rewarded_Android", &journal);
    // One frame delivers both failures, in the order in which the calls were made.
    world.step();
    EXPECT_EQ(
        journal.lines,
        (std::vector<std::string>{
            "load failed Rewarded_Android " + std::to_string(int(SecondaryLoadError::InitializeFailed)),
            "show failed Rewarded_Android " + std::to_string(int(SecondaryShowError::NotInitialized))}));
}

TEST_F(SecondaryAds, aPlacementIsSkippedOrWatchedToTheEnd) {
    struct Case {
        const char* control;
        int frames; // after the start
        const char* outcome;
    };
    // An ad may be skipped after 20 frames but closed only after 50, and the control used decides
    // whether it is reported as skipped or completed.
    const Case cases[] = {{"Skip", 20, "complete Rewarded_Android skipped"},
                          {"Close", 50, "complete Rewarded_Android completed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // A new probe for each case starts with an empty list; it is destroyed at the end of the
        // case so that it does not see the next ad.
        auto& probe = world.createObject("Probe").addComponent<PauseProbe>();
        initialiseAndLoad("Rewarded_Android");
        ads.show("Rewarded_Android", &journal);
        world.step();
        EXPECT_EQ(journal.lines, std::vector<std::string>{"start Rewarded_Android"});
        ASSERT_NE(fullScreen(), nullptr);
        EXPECT_EQ(fullScreen()->title, "Advertisement");
        EXPECT_FALSE(ads.isLoaded("Rewarded_Android")) << "a shown ad is used up";
        // Stops one frame short. For Skip, the press is refused after 19 frames and accepted after
        // 20, which fixes the exact moment.
        world.step(c.frames - 1);
        EXPECT_FALSE(panels.press(PanelKind::FullScreenAd, c.control)) << "not yet";
        world.step();
        EXPECT_TRUE(panels.press(PanelKind::FullScreenAd, c.control));
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"start Rewarded_Android", c.outcome}));
        EXPECT_EQ(fullScreen(), nullptr);
        EXPECT_EQ(probe.pauses, (std::vector<bool>{true, false}));
        world.destroy(probe.gameObject());
    }
}

TEST_F(SecondaryAds, showingWhatIsNotLoadedOrWhileAnotherShowsFails) {
    initialiseAndLoad("Interstitial_Android");
    // Three calls without a frame between them. The placement that was not loaded does not block
    // the next one, and the third call finds the second already holding the screen, though its
    // overlay has not started yet.
    ads.show("Rewarded_Android", &journal);
    ads.show("Interstitial_Android", &journal);
    ads.show("Interstitial_Android", &journal);
    world.step();
    EXPECT_EQ(
        journal.lines,
        (std::vector<std::string>{
            "show failed Rewarded_Android " + std::to_string(int(SecondaryShowError::NotReady)),
            "start Interstitial_Android",
            "show failed Interstitial_Android " + std::to_string(int(SecondaryShowError::AlreadyShowing))}));
    // No frame is stepped here, so the click line has to be written during the call.
    EXPECT_TRUE(ads.clickShownAd());
    EXPECT_EQ(journal.lines.back(), "click Interstitial_Android");
}

TEST_F(SecondaryAds, noFillAndAMissingGameIdAreReported) {
    ads.initialize("", false, &journal);
    world.step(10);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"init failed: the game id is empty"});
    EXPECT_FALSE(ads.isInitialized());

    journal.lines.clear();
    // Lack of fill affects loading only: initialisation still completes, and the load then reports
    // NoFill.
    ads.setFill(AdFill::NoFill);
    ads.initialize("game-1", false, &journal);
    stepUntil([&] { return ads.isInitialized(); });
    ads.load("Interstitial_Android", &journal);
    world.step(10);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"init complete",
                                                       "load failed Interstitial_Android " +
                                                           std::to_string(int(SecondaryLoadError::NoFill))}));
}

TEST_F(SecondaryAds, aListenerThatIsGoneIsNotCalled) {
    auto gone = std::make_unique<Journal>();
    // The network gets a plain pointer and does not own the listener, which is destroyed before
    // the result is due. The network has to notice this and finish initialising without making the
    // call.
    ads.initialize("game-1", false, gone.get());
    gone.reset();
    world.step(10); // would call into freed memory; the sanitizer build catches that
    EXPECT_TRUE(ads.isInitialized());
}

} // namespace
