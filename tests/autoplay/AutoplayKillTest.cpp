// The autoplay bot's program killed (SIGKILL) at random moments, some in the middle of a long
// step, over one data directory: after each kill the preference file is read as it is on disk,
// then the game is started again on it, and the balance, every shelf with its goods and price,
// the pending deliveries and the day must be exactly what the file holds. The goods are counted
// like the money, over every day the bot has played: what was bought is on the shelves (goods
// customers held or had laid on the counter unpaid included), in boxes, pending or sold. Most
// kills come while the store is open, customers shop and the bot bills them at the counter. Then
// the bot plays on.
//
// Not part of the default run (a few minutes): scripts/kill-harness.sh runs it, or
//   storekeeper_tests --gtest_also_run_disabled_tests --gtest_filter='AutoplayKills.*'
// STOREKEEPER_KILL_RUNS=N changes the number of kills (60 by default).
#include "DrivenGame.h"
#include "GoodsOnDisk.h"
#include "WorkingStore.h"

#include "platform/TempDir.h"
#include "scenes/store/StorePaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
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

// How often `what` stands in the program's log so far.
int timesLogged(const fs::path& log, const std::string& what) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    int times = 0;
    for (size_t at = all.find(what); at != std::string::npos; at = all.find(what, at + what.size()))
        ++times;
    return times;
}

// What the log says of the store at the kill: open (opened since the last day's end) and with
// customers paid for since it opened.
struct AtTheKill {
    bool open = false, billing = false;
};

AtTheKill storeAtTheKill(const fs::path& log) {
    std::ifstream in(log);
    AtTheKill at;
    for (std::string line; std::getline(in, line);) {
        if (line.find("Analytics: Store_Open") != std::string::npos) at = {true, false};
        if (line.find("Analytics: Day_End_") != std::string::npos) at = {};
        if (at.open && line.find("Analytics: Payment_Recieved_") != std::string::npos) at.billing = true;
    }
    return at;
}

TEST(AutoplayKills, DISABLED_afterEveryKillTheRestartedGameShowsWhatTheFileCommittedAndEveryGoodIsCounted) {
    const char* runsText = std::getenv("STOREKEEPER_KILL_RUNS");
    const int runs = runsText ? std::max(1, std::atoi(runsText)) : 60;
    const std::map<int, int> perBox = goodsPerBox(STOREKEEPER_BINARY);
    ASSERT_FALSE(perBox.empty()) << "no catalog beside the program";
    TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path botLog = dir.path() / "bot.stderr";
    seedWorkingStore(data);

    // The store's shelves, and the goods it holds before anything is bought.
    std::vector<std::string> shelfKeys;
    int startingGoods = 0;
    {
        DrivenGame game(data, dir.path() / "game.stderr", 1);
        game.ok({{"cmd", "step"}, {"frames", 1}});
        for (const Json& path :
             game.ask({{"cmd", "query"}, {"component", "Shelf"}}).value("paths", Json::array()))
            shelfKeys.push_back(shelfKey(path.get<std::string>()));
        game.program().killNow();
        const GoodsCount start = goodsOnDisk(prefsOnDisk(data), perBox, shelfKeys);
        startingGoods = start.accountedFor() - start.bought;
    }
    ASSERT_FALSE(shelfKeys.empty());

    std::mt19937 random(20261225);
    int agreed = 0, killsOpen = 0, killsBilling = 0;
    GoodsCount last;
    for (int restart = 0; restart < runs; ++restart) {
        AtTheKill at;
        {
            DrivenProgram bot({STOREKEEPER_BINARY, "--headless", "--autoplay", "--days", "100000",
                               "--data-dir", data.string(), "--seed", std::to_string(restart + 1)},
                              botLog);
            // Two kills in three wait for the store to open and come while customers shop and pay;
            // the others at any moment of the bot's day, most inside a long step (the clock run
            // on while it waits), a few as soon as the store is up.
            if (restart % 3 != 2) {
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (timesLogged(botLog, "Analytics: Store_Open") == 0 &&
                       std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 600));
            } else {
                const int ms = restart % 10 == 2 ? 150 + int(random() % 200) : 300 + int(random() % 2700);
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            }
            bot.killNow();
            at = storeAtTheKill(botLog);
        }
        killsOpen += at.open;
        killsBilling += at.billing;
        const std::map<std::string, Json> disk = prefsOnDisk(data);
        // The bot grows the store: the units it placed by now hold goods too.
        std::vector<std::string> keys = shelfKeys;
        for (const std::string& placed : placedShelfKeys(disk))
            keys.push_back(placed);
        const GoodsCount goods = goodsOnDisk(disk, perBox, keys);
        const bool counted = goods.accountedFor() == goods.bought + startingGoods;
        EXPECT_TRUE(counted) << "restart " << restart << ": " << goods.text() << " (the store started with "
                             << startingGoods << ")";
        EXPECT_GE(goods.sold, last.sold) << "a sale was undone before restart " << restart;
        EXPECT_GE(goods.bought, last.bought) << "a purchase was undone before restart " << restart;
        last = goods;
        if (std::getenv("KH_DEBUG"))
            std::fprintf(stderr, "RESTART %d: %s; store %s%s\n", restart, goods.text().c_str(),
                         at.open ? "open" : "shut", at.billing ? ", billing" : "");

        DrivenGame game(data, dir.path() / "game.stderr", unsigned(restart + 1));
        game.ok({{"cmd", "step"}, {"frames", 1}}); // the shelves and deliveries read their saves
        agreed += compare(game, disk, restart) == 0 && counted;
        game.program().killNow(); // nothing written after the restore: the bot goes on from the file
    }
    std::printf("autoplay kills: %d of %d restarts showed what the file held and counted every good "
                "(%d bought, %d sold); %d kills with the store open, %d of them with customers billed\n",
                agreed, runs, last.bought, last.sold, killsOpen, killsBilling);
    EXPECT_EQ(agreed, runs);
    EXPECT_GT(last.sold, 0) << "no customer ever paid: the count never saw a sale";
    EXPECT_GT(killsBilling, runs / 3) << "too few kills came while the counter billed";
}

} // namespace
