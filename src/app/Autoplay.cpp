#include "app/Autoplay.h"
#include "app/Replay.h"
#include "app/SoakWatch.h"

#include "autoplay/StoreBot.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "platform/automation/AutomationDriver.h"
#include "story/StoreStage.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace {
// Sums of dollar amounts read to the cent, as the day lines are (no 256580.39999999988).
double inCents(double dollars) {
    return std::round(dollars * 100.0) / 100.0;
}
} // namespace

int runAutoplay(World& world, SceneManager& scenes, const AppOptions& options, const DriverWindow& window) {
    AutomationDriver::Hooks hooks;
    hooks.scenes = &scenes;
    hooks.beforeFrame = window.beforeFrame;
    SoakWatch watch;
    hooks.afterFrame = [&world, &watch, after = window.afterFrame] {
        if (after) after();
        watch.frame(world);
    };
    replayrun::recordCommands(hooks, world);
    AutomationDriver driver(world, std::move(hooks));
    StoreBot bot([&driver](const Json& command) { return driver.handleCommand(command); });
    // The bot keeps the working store; a data directory where it was never bought and cleaned
    // starts there.
    if (skipToWorkingStore(world.system<Prefs>()))
        Log::info(
            "Autoplay: the store here was not bought and cleaned yet; starting with it bought and cleaned");
    if (!bot.begin()) {
        Log::error("Autoplay: the store could not be loaded");
        return 1;
    }

    const auto started = std::chrono::steady_clock::now();
    int status = 0, days = 0, served = 0, goods = 0;
    double revenue = 0.0, spent = 0.0, balance = 0.0;
    while ((options.days < 0 || days < options.days) && !world.quitRequested()) {
        StoreBot::DayReport report;
        if (!bot.playDay(report)) {
            status = 1;
            break;
        }
        std::printf("%s\n", report.jsonLine().c_str());
        std::fflush(stdout);
        ++days;
        Log::info("Autoplay: day " + std::to_string(days) + " ended with " + std::to_string(report.objects) +
                  " objects; " + watch.dayFigures(world));
        served += report.customersServed;
        goods += report.goodsSold;
        revenue += report.revenue;
        spent += report.spent;
        balance = report.balance;
    }
    Json summary = {
        {"summary", true},
        {"days", days},
        {"customersServed", served},
        {"goodsSold", goods},
        {"revenue", inCents(revenue)},
        {"spent", inCents(spent)},
        {"balance", inCents(balance)},
        {"wallSeconds", std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()}};
    std::printf("%s\n", summary.dump().c_str());
    std::fflush(stdout);
    driver.shutDown();
    return status;
}
