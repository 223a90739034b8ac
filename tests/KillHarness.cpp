// KillHarness.cpp — the store played through the automation protocol and killed (SIGKILL) at
// random moments, a hundred times over one data directory: after each restart the money spent
// must equal the goods it bought (boxes pending, waiting, carried or opened, and goods on the
// shelves), and no kind of goods may shrink or grow without a purchase. The store stays closed, so
// nothing but the player moves goods.
//
// Not part of the default run (it takes a minute or two): scripts/kill-harness.sh runs it, or
//   storekeeper_tests --gtest_also_run_disabled_tests --gtest_filter='KillHarness.*'
// STOREKEEPER_KILL_RUNS=N changes the number of kills.
#include "DrivenGame.h"
#include "WorkingStore.h"
#include "platform/Fields.h"
#include "platform/TempDir.h"
#include "scenes/store/StorePaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Goods {
    std::string variant, shelfType;
    float price = 0.0f; // one item
    int perBox = 1;
};

std::map<int, Goods> readCatalog() {
    std::ifstream in(fs::path(STOREKEEPER_BINARY).parent_path() / "assets" / "catalog.json");
    const Json root = Json::parse(in, nullptr, false);
    std::map<int, Goods> goods;
    if (root.is_discarded()) return goods;
    for (const Json& e : root["goods"])
        goods[e["ID"].get<int>()] =
            Goods{e.value("variant", std::string("Box")), e["shelfType"].get<std::string>(),
                  e["price"].get<float>(), e.value("itemsPerBox", 1)};
    return goods;
}

// What the saves account for: goods of each kind, and what they cost.
struct Ledger {
    float coins = 1300.0f;
    std::map<int, int> items;           // goods ID -> items pending, in boxes or on shelves
    double value = 0.0;                 // their purchase price
    std::map<std::string, int> onShelf; // shelf key -> items
};

// The driven store, with what its saves account for.
class Game : public DrivenGame {
public:
    using DrivenGame::DrivenGame;

    Ledger ledger(const std::map<int, Goods>& catalog, const std::vector<std::string>& shelfKeys) {
        Ledger l;
        const Json coins = ask({{"cmd", "prefs"}, {"key", "Coins"}});
        if (coins.value("exists", false)) l.coins = coins["value"].get<float>();
        auto add = [&](int id, int count) {
            auto it = catalog.find(id);
            l.items[id] += count;
            l.value += double(count) * (it == catalog.end() ? 0.0 : double(it->second.price));
        };
        const Json boxes = Json::parse(prefString("ManageDelivery"), nullptr, false);
        if (boxes.is_object())
            for (const Json& id : boxes["target"])
                add(id.get<int>(), catalog.count(id.get<int>()) ? catalog.at(id.get<int>()).perBox : 0);
        const Json opened = Json::parse(prefString("OpenBoxes"), nullptr, false);
        if (opened.is_object())
            for (const Json& box : opened["target"])
                add(box["ID"].get<int>(), box["itemCount"].get<int>());
        for (const std::string& key : shelfKeys) {
            const Json shelf = Json::parse(prefString(key), nullptr, false);
            if (!shelf.is_object()) continue;
            for (const Json& record : shelf["target"]) {
                const int count = record["itemCount"].get<int>();
                if (count > 0) add(record["itemInfo"]["ID"].get<int>(), count);
                l.onShelf[key] += count;
            }
        }
        return l;
    }
};

// One session of play: buys, waits for deliveries, carries boxes to fitting shelves or throws
// them, in a random order, until `commands` ran out or the program was killed.
void play(Game& game, std::mt19937& random, const std::map<int, Goods>& catalog,
          const std::map<std::string, std::string>& shelfOfType, int commands, bool killInAStep,
          float& credited) {
    auto chance = [&](int percent) { return int(random() % 100) < percent; };
    // Money for more orders; committed (a frame) before anything is killed, so the harness knows it.
    const Json coins = game.ask({{"cmd", "prefs"}, {"key", "Coins"}});
    if (coins.contains("value") && coins["value"].is_number() && coins["value"].get<float>() < 500.0f) {
        game.ok({{"cmd", "call"},
                 {"path", "Money"},
                 {"component", "ManageCoins"},
                 {"method", "Addcoins"},
                 {"args", {1000}}});
        game.ok({{"cmd", "step"}, {"frames", 1}});
        credited += 1000.0f;
    }
    game.ok({{"cmd", "set"},
             {"path", storepath::kDelivery},
             {"component", "ManageDelivery"},
             {"fields", {{"deliveryTime", 1.0}}}});
    auto carriedBox = [&]() -> std::string {
        const Json state = game.ask({{"cmd", "get"}, {"path", "Player"}, {"component", "Interactor"}});
        const Json carried =
            state.contains("fields") ? state["fields"].value("collectedItem", Json()) : Json();
        return carried.is_string() ? carried.get<std::string>() : std::string();
    };
    for (int done = 0; done < commands; ++done) {
        const std::string carried = carriedBox();
        if (chance(30)) { // buy one or two boxes on the laptop: a TV or everyday goods
            if (!carried.empty()) game.ok({{"cmd", "button"}, {"name", "Throw"}, {"action", "tap"}});
            game.ok({{"cmd", "step"}, {"frames", 2}});
            game.ok({{"cmd", "aim"}, {"path", storepath::kLaptop}});
            game.ok({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
            game.ok({{"cmd", "step"}, {"frames", 2}});
            const Json panel = game.ask({{"cmd", "find"}, {"path", storepath::kShopPanel}});
            if (panel.value("activeInHierarchy", false)) {
                // Any row of either list: each is named by its goods.
                const std::string list = std::string("LaptopCanvas/StorePanel/") +
                                         (chance(50) ? "ElectronicsList" : "EverydayList") +
                                         "/Viewport/Content";
                const Json rows =
                    game.ask({{"cmd", "find"}, {"path", list}}).value("children", Json::array());
                const std::string row =
                    list + "/" +
                    (rows.empty() ? std::string() : rows[random() % rows.size()].get<std::string>());
                if (chance(30))
                    game.ok({{"cmd", "call"},
                             {"path", row},
                             {"component", "Product"},
                             {"method", "QuantityChanged"},
                             {"args", {1}}});
                game.ok({{"cmd", "call"},
                         {"path", row},
                         {"component", "Product"},
                         {"method", "AddToCartButton"}});
                game.ok({{"cmd", "call"},
                         {"path", storepath::kLaptop},
                         {"component", "OnlineStoreManager"},
                         {"method", "Buy"}});
            }
            game.ok({{"cmd", "call"},
                     {"path", storepath::kLaptop},
                     {"component", "OnlineStoreManager"},
                     {"method", "Close"}});
        } else if (carried.empty()) { // pick up a box at the drop-off
            const Json dropOff = game.ask({{"cmd", "find"}, {"path", storepath::kDropOff}});
            if (dropOff.contains("children") && !dropOff["children"].empty()) {
                const Json& children = dropOff["children"];
                const std::string box = children[random() % children.size()].get<std::string>();
                game.ok({{"cmd", "aim"}, {"path", "Outside/Delivery/DropOff/" + box}});
                game.ok({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
                game.ok({{"cmd", "step"}, {"frames", 20}});
            }
        } else { // use the shelf that fits the carried box, or throw it somewhere
            const Json box = game.ask({{"cmd", "get"}, {"path", carried}, {"component", "Collectable"}});
            const int id = box.contains("fields") ? box["fields"]["itemInfo"]["ID"].get<int>() : -1;
            auto goods = catalog.find(id);
            if (goods != catalog.end() && shelfOfType.count(goods->second.shelfType) && !chance(15)) {
                game.ok({{"cmd", "aim"}, {"path", shelfOfType.at(goods->second.shelfType)}});
                game.ok({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
            } else {
                game.ok({{"cmd", "button"}, {"name", "Throw"}, {"action", "tap"}});
            }
        }
        // Time passes: goods fly onto shelves, deliveries count down and arrive. Some kills land
        // in the middle of this step.
        const int frames = 10 + int(random() % 240);
        if (killInAStep && done == commands - 1) {
            game.program().send(Json({{"cmd", "step"}, {"frames", 100000}}).dump());
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
            return;
        }
        game.ok({{"cmd", "step"}, {"frames", frames}});
    }
}

TEST(KillHarness, DISABLED_moneySpentAndGoodsReceivedAgreeAfterEveryKill) {
    const std::map<int, Goods> catalog = readCatalog();
    ASSERT_FALSE(catalog.empty());
    const char* runsText = std::getenv("STOREKEEPER_KILL_RUNS");
    const int runs = runsText ? std::max(1, std::atoi(runsText)) : 100;
    TempDir dir;
    const fs::path data = dir.path() / "data";
    seedWorkingStore(data); // the harness plays the working store
    std::mt19937 random(20261224);

    std::vector<std::string> shelfKeys;
    std::map<std::string, std::string> shelfOfType; // shelf type -> shelf path
    std::map<int, int> lastItems;
    float credited = 0.0f; // coins the harness added
    int agreed = 0;
    for (int run = 0; run < runs; ++run) {
        Game game(data, dir.path() / "stderr.txt", unsigned(run + 1));
        if (shelfKeys.empty()) {
            const Json shelves = game.ask({{"cmd", "query"}, {"component", "Shelf"}});
            for (const Json& p : shelves["paths"]) {
                const std::string path = p.get<std::string>();
                shelfKeys.push_back(shelfKey(path));
                const Json shelf = game.ask({{"cmd", "get"}, {"path", path}, {"component", "Shelf"}});
                shelfOfType[shelf["fields"]["itemInfo"]["shelfType"].get<std::string>()] = path;
            }
            ASSERT_FALSE(shelfKeys.empty());
        }
        // What the file held when the program was killed, before any frame of the new one.
        const Ledger saved = game.ledger(catalog, shelfKeys);
        const double spent = 1300.0 + double(credited) - double(saved.coins);
        bool agrees = std::fabs(spent - saved.value) < 0.5;
        EXPECT_NEAR(spent, saved.value, 0.5) << "restart " << run;
        for (const auto& [id, count] : lastItems) {
            const int now = saved.items.count(id) ? saved.items.at(id) : 0;
            EXPECT_GE(now, count) << "goods " << id << " were lost before restart " << run;
            agrees = agrees && now >= count;
        }
        if (std::getenv("KH_DEBUG")) {
            std::fprintf(stderr, "RESTART %d coins %.2f value %.2f:", run, double(saved.coins), saved.value);
            for (const auto& [id, count] : saved.items)
                std::fprintf(stderr, " %d:%d", id, count);
            std::fprintf(stderr, "\n");
        }
        lastItems = saved.items;

        // The restored store shows what the file holds.
        game.ok({{"cmd", "step"}, {"frames", 3}});
        const std::vector<std::string> keys = shelfKeys;
        for (const auto& [type, path] : shelfOfType) {
            const Json shelf = game.ask({{"cmd", "get"}, {"path", path}, {"component", "Shelf"}});
            const int shown = int(shelf["fields"]["placedItems"].size());
            const int inSave = saved.onShelf.count(shelfKey(path)) ? saved.onShelf.at(shelfKey(path)) : 0;
            EXPECT_EQ(shown, std::min(inSave, int(shelf["fields"]["positionsToPlace"].size()))) << path;
            agrees = agrees && shown == std::min(inSave, int(shelf["fields"]["positionsToPlace"].size()));
        }
        agreed += agrees;

        play(game, random, catalog, shelfOfType, 3 + int(random() % 6), random() % 3 != 0, credited);
        game.program().killNow();
    }
    std::printf("kill harness: %d of %d restarts agreed\n", agreed, runs);
    EXPECT_EQ(agreed, runs);
}

} // namespace
