// The autoplay bot's program killed (SIGKILL) at random moments, some in the middle of a long
// step, over one data directory: after each kill the preference file is read as it is on disk,
// then the game is started again on it, and the balance, every shelf with its goods and price,
// the pending deliveries and the day must be exactly what the file holds. Then the bot plays on.
//
// Not part of the default run (a few minutes): scripts/kill-harness.sh runs it, or
//   storekeeper_tests --gtest_also_run_disabled_tests --gtest_filter='AutoplayKills.*'
// STOREKEEPER_KILL_RUNS=N changes the number of kills (60 by default).
#include "DrivenGame.h"
#include "WorkingStore.h"

#include "platform/TempDir.h"
#include "scenes/store/StorePaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::vector<int> idsIn(const Json& saved) {
    std::vector<int> ids;
    const Json list = saved.is_string() ? Json::parse(saved.get<std::string>(), nullptr, false) : Json();
    if (list.is_object())
        for (const Json& id : list.value("target", Json::array()))
            if (id.is_number_integer()) ids.push_back(id.get<int>());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Compares the restarted game with the file; returns how many things disagreed.
int compare(DrivenGame& game, const std::map<std::string, Json>& disk, int restart) {
    int faults = 0;
    auto expect = [&](bool agrees, const std::string& what) {
        EXPECT_TRUE(agrees) << "restart " << restart << ": " << what;
        faults += !agrees;
    };
    auto onDisk = [&](const char* key) { return disk.count(key) ? disk.at(key) : Json(); };

    // The balance, and the books it goes with (written in the same frame).
    const Json coins = game.ask({{"cmd", "prefs"}, {"key", "Coins"}});
    // A 32-bit float in the game, a double in the file.
    const Json shown = coins.value("value", Json());
    expect(shown.is_number() == onDisk("Coins").is_number() &&
               (!shown.is_number() || float(shown.get<double>()) == float(onDisk("Coins").get<double>())),
           "balance " + coins.dump() + " vs " + onDisk("Coins").dump() + " on disk");
    if (onDisk("Coins").is_number() && onDisk("DayStartCoins").is_number()) {
        const double books =
            onDisk("DayStartCoins").get<double>() +
            (onDisk("DayRevenueCents").is_number() ? onDisk("DayRevenueCents").get<double>() : 0.0) / 100.0 -
            (onDisk("DaySpentCents").is_number() ? onDisk("DaySpentCents").get<double>() : 0.0) / 100.0;
        expect(std::fabs(books - onDisk("Coins").get<double>()) < 0.01,
               "the day's books give " + std::to_string(books) + ", the balance is " +
                   onDisk("Coins").dump());
    }

    // The day.
    const Json clock = game.ask({{"cmd", "get"}, {"path", "TimeManager"}, {"component", "TimeManager"}});
    const Json day = clock.value("fields", Json::object()).value("currentDayIndex", Json());
    expect(!onDisk("CurrentDayIndex").is_number() || day == onDisk("CurrentDayIndex"),
           "day " + day.dump() + " vs " + onDisk("CurrentDayIndex").dump() + " on disk");

    // Every shelf: its goods, how many, and the price they sell at.
    for (const Json& p : game.ask({{"cmd", "query"}, {"component", "Shelf"}}).value("paths", Json::array())) {
        const std::string path = p.get<std::string>();
        const Json shelf = game.ask({{"cmd", "get"}, {"path", path}, {"component", "Shelf"}})["fields"];
        const Json saved = onDisk(shelfKey(path).c_str());
        const Json records =
            saved.is_string() ? Json::parse(saved.get<std::string>(), nullptr, false) : Json();
        int count = 0;
        Json first;
        if (records.is_object())
            for (const Json& record : records.value("target", Json::array())) {
                count += record.value("itemCount", 0);
                if (first.is_null()) first = record;
            }
        const int capacity = int(shelf["positionsToPlace"].size());
        expect(int(shelf["placedItems"].size()) == std::min(count, capacity),
               path + " shows " + std::to_string(shelf["placedItems"].size()) + " goods, the file " +
                   std::to_string(count));
        if (count > 0) {
            const Json info = first["itemInfo"];
            expect(shelf["itemInfo"]["ID"] == info["ID"] && shelf["itemInfo"]["price"] == info["price"] &&
                       shelf["itemProfit"] == first["itemProfit"],
                   path + " sells " + shelf["itemInfo"].dump() + " at " + shelf["itemProfit"].dump() +
                       " %, the file says " + first.dump());
        }
    }

    // Pending deliveries: the boxes put out again at the drop-off and those still queued.
    const Json delivery =
        game.ask({{"cmd", "get"}, {"path", storepath::kDelivery}, {"component", "ManageDelivery"}})["fields"];
    std::vector<int> restored;
    for (const Json& id : delivery.value("productID", Json::array()))
        restored.push_back(id.get<int>());
    const Json dropOff = game.ask({{"cmd", "find"}, {"path", storepath::kDropOff}});
    for (const Json& name : dropOff.value("children", Json::array())) {
        const Json box = game.ask({{"cmd", "get"},
                                   {"path", "Outside/Delivery/DropOff/" + name.get<std::string>()},
                                   {"component", "Collectable"}});
        if (box.value("ok", false)) restored.push_back(box["fields"]["itemInfo"]["ID"].get<int>());
    }
    std::sort(restored.begin(), restored.end());
    // Opened boxes come back too, beside the full ones.
    std::vector<int> expected = idsIn(onDisk("ManageDelivery"));
    const Json opened = onDisk("OpenBoxes").is_string()
                            ? Json::parse(onDisk("OpenBoxes").get<std::string>(), nullptr, false)
                            : Json();
    if (opened.is_object())
        for (const Json& box : opened.value("target", Json::array()))
            expected.push_back(box.value("ID", 0));
    std::sort(expected.begin(), expected.end());
    expect(restored == expected,
           "deliveries " + Json(restored).dump() + " vs " + Json(expected).dump() + " on disk");
    return faults;
}

TEST(AutoplayKills, DISABLED_afterEveryKillTheRestartedGameShowsWhatTheFileCommitted) {
    const char* runsText = std::getenv("STOREKEEPER_KILL_RUNS");
    const int runs = runsText ? std::max(1, std::atoi(runsText)) : 60;
    TempDir dir;
    const fs::path data = dir.path() / "data";
    seedWorkingStore(data);
    std::mt19937 random(20261225);
    int agreed = 0;
    for (int restart = 0; restart < runs; ++restart) {
        {
            DrivenProgram bot({STOREKEEPER_BINARY, "--headless", "--autoplay", "--days", "100000",
                               "--data-dir", data.string(), "--seed", std::to_string(restart + 1)},
                              dir.path() / "bot.stderr");
            // The bot's day is mostly long steps (the clock run on while it waits): most kills
            // land inside one; a few come as soon as the store is up.
            const int ms = restart % 10 == 0 ? 150 + int(random() % 200) : 300 + int(random() % 2700);
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            bot.killNow();
        }
        const std::map<std::string, Json> disk = prefsOnDisk(data);
        DrivenGame game(data, dir.path() / "game.stderr", unsigned(restart + 1));
        game.ok({{"cmd", "step"}, {"frames", 1}}); // the shelves and deliveries read their saves
        agreed += compare(game, disk, restart) == 0;
        game.program().killNow(); // nothing written after the restore: the bot goes on from the file
    }
    std::printf("autoplay kills: %d of %d restarts showed what the file held\n", agreed, runs);
    EXPECT_EQ(agreed, runs);
}

} // namespace
