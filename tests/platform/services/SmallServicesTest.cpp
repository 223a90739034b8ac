#include "ServiceTestWorld.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/services/AppQuit.h"
#include "platform/services/OpenUrl.h"
#include "platform/services/RatePopup.h"
#include "platform/services/Reachability.h"
#include "platform/services/Services.h"
#include "platform/services/Vibration.h"
#include "platform/services/simulated/ConsentService.h"
#include "platform/services/simulated/PrimaryAdNetwork.h"
#include "platform/services/simulated/SecondaryAdNetwork.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
using namespace servicetest;

// ServiceWorld is a base rather than a member because bases are built before members: `popup`
// takes its reference from a world that already exists.
struct RateWorld : ::testing::Test, ServiceWorld {
    RatePopup& popup = world.system<RatePopup>();
    std::vector<std::string> opened;
    void SetUp() override {
        // Stands in for the launcher and reports success, so nothing is really opened. The address
        // is the first argument, and at(0) throws if a launch comes with none.
        world.system<OpenUrl>().setSpawner([this](const std::string&, const std::vector<std::string>& args) {
            opened.push_back(args.at(0));
            return true;
        });
        popup.storeAddress = "market://details?id=com.example.storekeeper";
    }
};

TEST_F(RateWorld, thePopupWaitsForThreeEventsAndAppearsOnceARun) {
    popup.countEvent();
    popup.countEvent();
    EXPECT_FALSE(popup.showIfConditionsMet());
    popup.countEvent();
    EXPECT_TRUE(popup.showIfConditionsMet());
    const ServicePanel* panel = panels.top(PanelKind::RatePopup);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panels.press(PanelKind::RatePopup, "Rate now"));
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.storekeeper"});
    EXPECT_FALSE(popup.isShowing());
    // One more event after the answer does not bring the popup back in the same run.
    popup.countEvent();
    EXPECT_FALSE(popup.showIfConditionsMet()) << "once a run";
}

TEST_F(RateWorld, thePopupStaysAwayOfflineAndOverAnAd) {
    for (int i = 0; i < 3; ++i)
        popup.countEvent();
    // Each obstacle is raised alone with the three events already counted, so each refusal has one
    // cause. The final success shows that a refused attempt does not use up the run's one showing.
    world.system<Reachability>().setOffline(true);
    EXPECT_FALSE(popup.showIfConditionsMet());
    world.system<Reachability>().setOffline(false);
    const int ad = panels.open(ServicePanel{0, PanelKind::FullScreenAd});
    EXPECT_FALSE(popup.showIfConditionsMet());
    panels.close(ad);
    EXPECT_TRUE(popup.showIfConditionsMet());
    EXPECT_TRUE(panels.press(PanelKind::RatePopup, "Later"));
    EXPECT_TRUE(opened.empty());
}

// Writes down its quit callback and what the preference store held at that moment.
class QuitProbe : public Component {
public:
    // Must be set before the world quits, because the callback writes through it without a check.
    std::vector<std::string>* journal = nullptr;
    FIELDS(QuitProbe)

protected:
    void onApplicationQuit() override { journal->push_back("component quit"); }
};

TEST(AppQuit, runsTheQuitCallbacksThenFlushesThePreferencesThenStops) {
    World world(World::Config{kFrame, 1});
    std::vector<std::string> journal;
    world.createObject("Probe").addComponent<QuitProbe>().journal = &journal;
    AppQuit& quit = world.system<AppQuit>();
    quit.setFlushPreferences([&] { journal.push_back("flush"); });
    quit.quit();
    // The second call must add nothing: the journal still holds two entries, not four.
    quit.quit();
    EXPECT_EQ(journal, (std::vector<std::string>{"component quit", "flush"}));
    EXPECT_TRUE(world.quitRequested());
    EXPECT_TRUE(quit.quitCallbacksRan());
}

TEST(AppQuit, aConfiguredRunKeepsWhatWasSetInTheFrameItQuit) {
    const auto dir = std::filesystem::temp_directory_path() / ("sk-quit-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        World world(World::Config{kFrame, 1});
        Prefs& prefs = world.system<Prefs>();
        ASSERT_TRUE(prefs.open(dir));
        configureServices(world, ServiceOptions{.headless = true}, dir.string());
        world.step();
        prefs.setInt("Coins", 1234); // no end of frame follows: only the quit's flush writes it
        world.system<AppQuit>().quit();
    }
    World later;
    Prefs& prefs = later.system<Prefs>();
    ASSERT_TRUE(prefs.open(dir));
    EXPECT_EQ(prefs.getInt("Coins"), 1234);
    std::filesystem::remove_all(dir);
}

TEST(Vibration, withoutAHapticDeviceItLogs) {
    World world;
    // Drops the lines logged so far, so that the message found below comes from this call.
    Log::take();
    world.system<Vibration>().vibrate();
    EXPECT_TRUE(Log::contains("Vibration: 400 ms (no haptic device)"));
    EXPECT_EQ(world.system<Vibration>().vibrations(), 1);
}

TEST(Services, theCommandLineSetsEachServicesBehaviour) {
    World world(World::Config{kFrame, 1});
    ServiceOptions options;
    options.headless = true;
    options.ads = "nofill";
    options.consent = "required";
    options.offline = true;
    configureServices(world, options, "");
    EXPECT_EQ(world.system<PrimaryAdNetwork>().fill(), AdFill::NoFill);
    EXPECT_EQ(world.system<ConsentService>().behaviour(), ConsentBehaviour::Required);
    EXPECT_EQ(world.system<Reachability>().internetReachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(world.system<Vibration>().hasDevice());

    World other(World::Config{kFrame, 1});
    options.ads = "plenty";
    options.consent = "maybe";
    Log::take();
    configureServices(other, options, "");
    EXPECT_EQ(other.system<PrimaryAdNetwork>().fill(), AdFill::Fill);
    EXPECT_EQ(other.system<ConsentService>().behaviour(), ConsentBehaviour::Obtained);
    int errors = 0;
    for (const LogLine& line : Log::take())
        errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 2);
}

} // namespace
