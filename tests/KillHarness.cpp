// KillHarness.cpp — the store played through the automation protocol and killed (SIGKILL) at
// random moments, a hundred times over one data directory, with the store open: customers shop
// and the player bills them at the counter and takes their cash or card, so kills land while
// customers hold goods, lay them on the counter, are billed or pay. After each restart the goods
// are counted like the money: what was bought is on the shelves (goods customers held or had not
// paid for included), in boxes (pending, waiting, carried or opened) or sold, and the money spent
// on it is the balance's loss plus the takings. Goods sell at the price they were bought for (the
// harness sets no profit), so the two agree to the cent. Shelf units are bought, carried in their
// flat boxes and placed, picked up again and sold back among the rest: each bought unit is in a
// box, standing or sold after every restart, and its price is in the same sum (a sold one brought
// half of it back, which the day's revenue holds beside the takings).
//
// Not part of the default run (it takes a minute or two): scripts/kill-harness.sh runs it, or
//   storekeeper_tests --gtest_also_run_disabled_tests --gtest_filter='KillHarness.*'
// STOREKEEPER_KILL_RUNS=N changes the number of kills. A second run hires a cashier and a stocker,
// who bill and carry instead of the player, so kills land in the middle of their work.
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
#include <set>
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

// Shelf unit prices by type, in cents, from assets/growth.json.
std::map<std::string, int64_t> readUnitPrices() {
    std::ifstream in(fs::path(STOREKEEPER_BINARY).parent_path() / "assets" / "growth.json");
    const Json root = Json::parse(in, nullptr, false);
    std::map<std::string, int64_t> prices;
    if (root.is_discarded()) return prices;
    for (const Json& u : root["shelfUnits"])
        prices[u["shelfType"].get<std::string>()] = std::llround(u["price"].get<double>() * 100.0);
    return prices;
}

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
    double revenue = 0.0;     // taken at the counter (the day's takings: the harness stays in one day)
    int sold = 0;             // goods paid for
    int bought = 0;           // goods bought on the laptop, over every day
    std::map<int, int> items; // goods ID -> items pending, in boxes or on shelves
    double value = 0.0;       // their purchase price
    std::map<std::string, int> onShelf; // shelf key -> items
    int units = 0;                      // shelf units bought: in their boxes, standing or sold back
    std::set<std::string> unitNames;    // every placed unit's name, sold ones included
    int unitNamesTwice = 0;             // names the list holds more than once
    double unitsPaid = 0.0;             // their prices
    double unitsBack = 0.0;             // what the sold ones brought back
    int unitsSold = 0;
};

// The driven store, with what its saves account for.
class Game : public DrivenGame {
public:
    using DrivenGame::DrivenGame;

    Ledger ledger(const std::map<int, Goods>& catalog, std::vector<std::string> shelfKeys,
                  const std::map<std::string, int64_t>& unitPrices) {
        Ledger l;
        auto unitPrice = [&](const std::string& type) {
            auto it = unitPrices.find(type);
            return it == unitPrices.end() ? int64_t(0) : it->second;
        };
        const Json boxed = Json::parse(prefString("PlacedShelfBoxes"), nullptr, false);
        if (boxed.is_object())
            for (const Json& box : boxed["target"]) {
                ++l.units;
                l.unitsPaid += double(unitPrice(box["shelfType"].get<std::string>())) / 100.0;
            }
        const Json placed = Json::parse(prefString("PlacedShelves"), nullptr, false);
        if (placed.is_object())
            for (const Json& unit : placed["target"]) {
                const int64_t price = unitPrice(unit["shelfType"].get<std::string>());
                ++l.units;
                if (!l.unitNames.insert(unit["name"].get<std::string>()).second) ++l.unitNamesTwice;
                l.unitsPaid += double(price) / 100.0;
                if (unit.value("sold", false)) {
                    l.unitsBack += double(price / 2) / 100.0;
                    ++l.unitsSold;
                } else {
                    shelfKeys.push_back("PlacedShelves" + unit["name"].get<std::string>());
                }
            }
        const Json coins = ask({{"cmd", "prefs"}, {"key", "Coins"}});
        if (coins.value("exists", false)) l.coins = coins["value"].get<float>();
        const Json revenue = ask({{"cmd", "prefs"}, {"key", "DayRevenueCents"}});
        if (revenue.value("exists", false)) l.revenue = revenue["value"].get<double>() / 100.0;
        const Json sold = ask({{"cmd", "prefs"}, {"key", "DayGoodsSold"}});
        if (sold.value("exists", false)) l.sold = sold["value"].get<int>();
        const Json bought = ask({{"cmd", "prefs"}, {"key", "GoodsBought"}});
        if (bought.value("exists", false)) l.bought = bought["value"].get<int>();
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

// The player at the counter: when the front customer's goods lie on it, takes the counter, taps
// each of them and takes the payment (the exact change, or the bill typed on the card machine),
// then leaves the counter. False when nobody waits with goods laid out. `stopBilling`: the kill
// comes after that many taps, in the middle of the bill.
bool serve(Game& game, std::mt19937& random, const std::string& carried, int stopBilling, bool& stopped) {
    const Json counter =
        game.ask({{"cmd", "get"}, {"path", "Store/CheckoutCounter"}, {"component", "CheckOutCounter"}});
    if (!counter.contains("fields") || counter["fields"]["customers"].empty() ||
        !counter["fields"]["customers"][0].is_string())
        return false;
    const std::string front = counter["fields"]["customers"][0].get<std::string>();
    const Json customer = game.ask({{"cmd", "get"}, {"path", front}, {"component", "Customer"}});
    if (!customer.contains("fields") || !customer["fields"]["itemsPlaced"].get<bool>()) return false;
    if (!carried.empty()) game.ok({{"cmd", "button"}, {"name", "Throw"}, {"action", "tap"}});
    game.ok({{"cmd", "aim"}, {"path", "Store/CheckoutCounter"}, {"distance", 1.5}});
    game.ok({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
    game.ok({{"cmd", "step"}, {"frames", 2}});
    int taps = 0;
    for (const Json& picked : customer["fields"]["pickedItems"]) {
        if (taps++ == stopBilling) {
            stopped = true;
            return true;
        }
        if (!picked["item"].is_string()) continue;
        const Json at = game.ask({{"cmd", "screenpoint"}, {"path", picked["item"]}});
        if (!at.value("inFront", false)) continue;
        game.ok({{"cmd", "pointer"}, {"x", at["x"]}, {"y", at["y"]}, {"action", "tap"}});
        game.ok({{"cmd", "step"}, {"frames", 1 + int(random() % 4)}});
    }
    game.ok({{"cmd", "step"}, {"frames", 2}});
    auto pay = [&](const char* method, const Json& args) {
        game.ok({{"cmd", "call"},
                 {"path", "PaymentCanvas"},
                 {"component", "PaymentManager"},
                 {"method", method},
                 {"args", args}});
    };
    const Json payment =
        game.ask({{"cmd", "get"}, {"path", "PaymentCanvas"}, {"component", "PaymentManager"}});
    if (game.ask({{"cmd", "find"}, {"path", "PaymentCanvas/ChangePanel"}})
            .value("activeInHierarchy", false)) {
        pay("AddChange", {payment["fields"]["changeToGive"]});
        pay("GiveChange", Json::array());
    } else if (game.ask({{"cmd", "find"}, {"path", "PaymentCanvas/CardPanel"}})
                   .value("activeInHierarchy", false)) {
        char bill[32];
        std::snprintf(bill, sizeof bill, "%.2f", payment["fields"]["totalPrice"].get<double>());
        for (const char* c = bill; *c; ++c)
            pay("EnterAmount", {std::string(1, *c)});
        pay("CardOk", Json::array());
    }
    game.ok({{"cmd", "step"}, {"frames", 1 + int(random() % 30)}});
    game.ok({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}}); // leaves the counter
    game.ok({{"cmd", "step"}, {"frames", 2}});
    return true;
}

// A flat box lying about is picked up, carried into the store and placed at one of a few free
// spots, the kill sometimes landing in the middle (`stopEarly`). False when no box lies about.
bool placeAUnit(Game& game, std::mt19937& random, const std::string& carried, bool stopEarly) {
    std::string lying;
    for (const Json& path :
         game.ask({{"cmd", "query"}, {"component", "FlatPack"}}).value("paths", Json::array())) {
        const Json box = game.ask({{"cmd", "get"}, {"path", path}, {"component", "FlatPack"}});
        if (box.contains("fields") && box["fields"]["carrier"].is_null()) lying = path.get<std::string>();
    }
    if (lying.empty()) return false;
    if (!carried.empty()) game.ok({{"cmd", "button"}, {"name", "Throw"}, {"action", "tap"}});
    game.ok({{"cmd", "step"}, {"frames", 2}});
    game.ok({{"cmd", "aim"}, {"path", lying}, {"distance", 1.4}});
    game.ok({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
    game.ok({{"cmd", "step"}, {"frames", 2}});
    if (stopEarly && random() % 3 == 0) return true; // killed carrying it
    game.ok({{"cmd", "aim"}, {"path", storepath::kCounter}, {"distance", 2.5}});
    game.ok({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
    game.ok({{"cmd", "step"}, {"frames", 2}});
    if (stopEarly && random() % 2 == 0) return true; // killed while placing
    const float spots[][2] = {{4.8f, 11.6f}, {6.4f, 11.6f}, {-7.3f, 2.5f}, {7.3f, 6.0f}, {-2.0f, 3.0f}};
    const auto& spot = spots[random() % 5];
    game.ok({{"cmd", "call"},
             {"path", "Store/ShelfGhost"},
             {"component", "ShelfGhost"},
             {"method", "AimAt"},
             {"args", {spot[0], spot[1]}}});
    game.ok({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
    game.ok({{"cmd", "step"}, {"frames", 2}});
    if (!game.ask({{"cmd", "get"}, {"path", "Store/ShelfGhost"}, {"component", "ShelfGhost"}})["fields"]
             .value("shelfType", "")
             .empty()) // refused there: out of placement, the box thrown down
        for (int i = 0; i < 2; ++i) {
            game.ok({{"cmd", "button"}, {"name", "Throw"}, {"action", "tap"}});
            game.ok({{"cmd", "step"}, {"frames", 2}});
        }
    return true;
}

// One session of play: buys, waits for deliveries, carries boxes to fitting shelves or throws
// them, in a random order, until `commands` ran out or the program was killed.
// True when the kill is to land in the middle of a long step; `midBill`: in the middle of a bill.
bool play(Game& game, std::mt19937& random, const std::map<int, Goods>& catalog,
          const std::map<std::string, std::string>& shelfOfType, int commands, bool killInAStep,
          float& credited, bool& midBill, bool withStaff, bool& placing) {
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
    // The sign always starts closed: open it, so customers come in and shop.
    game.ok({{"cmd", "aim"}, {"path", "Outside/TownEdge/Kerb"}, {"distance", 3.0}});
    game.ok({{"cmd", "aim"}, {"path", "Outside/StoreSign"}, {"distance", 1.6}});
    game.ok({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
    game.ok({{"cmd", "step"}, {"frames", 2}});
    for (int done = 0; done < commands; ++done) {
        const std::string carried = carriedBox();
        const bool last = done == commands - 1;
        const int stop = last && chance(50) ? int(random() % 3) : -1;
        if (withStaff && !chance(40)) {
            // The staff bill and carry; the player only waits and now and then buys.
        } else if (!withStaff && chance(35) && serve(game, random, carried, stop, midBill)) {
            if (last) { // killed in the middle of the bill, or just after the payment
                return false;
            }
        } else if (chance(10)) { // buy a shelf unit on the laptop's shelves page
            const char* types[] = {"Phone", "Bags", "Audio", "Home"};
            game.ok({{"cmd", "call"},
                     {"path", storepath::kShelvesPage},
                     {"component", "ShelfShop"},
                     {"method", "Buy"},
                     {"args", {types[random() % 4]}}});
        } else if (chance(15) && placeAUnit(game, random, carried, last)) { // carry a flat box in, place it
            if (last) {
                placing = true;
                return false;
            }
        } else if (chance(8)) { // a standing unit picked up or sold back, when empty
            const Json units = game.ask(
                {{"cmd", "get"}, {"path", storepath::kPlacedShelves}, {"component", "PlacedShelves"}});
            std::vector<std::string> standing;
            if (units.contains("fields"))
                for (const Json& unit : units["fields"]["units"])
                    if (!unit.value("sold", false)) standing.push_back(unit["name"].get<std::string>());
            if (!standing.empty())
                game.ok({{"cmd", "call"},
                         {"path", storepath::kShelvesPage},
                         {"component", "ShelfShop"},
                         {"method", chance(50) ? "SellBack" : "PickUp"},
                         {"args", {standing[random() % standing.size()]}}});
        } else if (chance(30)) { // buy one or two boxes on the laptop: a TV or everyday goods
            if (!carried.empty()) game.ok({{"cmd", "button"}, {"name", "Throw"}, {"action", "tap"}});
            game.ok({{"cmd", "step"}, {"frames", 2}});
            game.ok({{"cmd", "aim"}, {"path", storepath::kLaptop}});
            game.ok({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
            game.ok({{"cmd", "step"}, {"frames", 2}});
            const Json panel = game.ask({{"cmd", "find"}, {"path", storepath::kShopPanel}});
            if (panel.value("activeInHierarchy", false)) {
                // Any row of either list: each is named by its goods.
                const std::string list = chance(50) ? storepath::kElectronicsRows : storepath::kEverydayRows;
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
        } else if (withStaff) {
            // The stocker carries what is bought.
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
        // Now and then a longer wait, while customers walk in, shop and queue.
        const int frames = chance(30) ? 600 + int(random() % 1200) : 10 + int(random() % 240);
        if (killInAStep && done == commands - 1) {
            game.program().send(Json({{"cmd", "step"}, {"frames", 100000}}).dump());
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
            return true;
        }
        game.ok({{"cmd", "step"}, {"frames", frames}});
    }
    return false;
}

// The harness: `runs` restarts over one data directory. `withStaff`: a cashier and a stocker are
// hired first and do the billing and the carrying, so the kills land while they work.
void killAndCount(bool withStaff) {
    const std::map<int, Goods> catalog = readCatalog();
    ASSERT_FALSE(catalog.empty());
    const std::map<std::string, int64_t> unitPrices = readUnitPrices();
    ASSERT_FALSE(unitPrices.empty());
    int lastUnits = 0, unitsBought = 0, unitsPlaced = 0, unitsSold = 0;
    const char* runsText = std::getenv("STOREKEEPER_KILL_RUNS");
    const int runs = runsText ? std::max(1, std::atoi(runsText)) : 100;
    TempDir dir;
    const fs::path data = dir.path() / "data";
    seedWorkingStore(data); // the harness plays the working store
    std::mt19937 random(20261224);

    std::vector<std::string> shelfKeys;
    std::map<std::string, std::string> shelfOfType; // shelf type -> shelf path
    int lastCount = 0, lastSold = 0;
    int startingGoods = 0; // what the store holds before anything is bought
    int killsInAStep = 0, killsHolding = 0, killsMidBill = 0, killsCarrying = 0, killsPlacing = 0;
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
        const Ledger saved = game.ledger(catalog, shelfKeys, unitPrices);
        // Bought = on shelves + in boxes + pending + sold, in money: what the balance lost plus
        // the takings is what the goods still here cost plus what the sold ones cost, plus every
        // shelf unit bought (the revenue also holds what the sold-back ones brought).
        const double spent = 1300.0 + double(credited) + saved.revenue - double(saved.coins);
        const double accounted = saved.value + (saved.revenue - saved.unitsBack) + saved.unitsPaid;
        bool agrees = std::fabs(spent - accounted) < 0.5;
        EXPECT_NEAR(spent, accounted, 0.5) << "restart " << run;
        // ... and in shelf units: none goes, no placed name is lost or handed out twice.
        EXPECT_GE(saved.units, lastUnits) << "a shelf unit was lost before restart " << run;
        EXPECT_EQ(saved.unitNamesTwice, 0)
            << "a placed unit's name was handed out twice before restart " << run;
        agrees = agrees && saved.units >= lastUnits && saved.unitNamesTwice == 0;
        unitsBought = std::max(unitsBought, saved.units);
        unitsPlaced = std::max(unitsPlaced, int(saved.unitNames.size()));
        unitsSold = std::max(unitsSold, saved.unitsSold);
        lastUnits = saved.units;
        // ... and in goods: none goes but by a sale.
        int items = saved.sold;
        for (const auto& [id, count] : saved.items)
            items += count;
        EXPECT_GE(items, lastCount) << "goods were lost before restart " << run;
        EXPECT_GE(saved.sold, lastSold) << "a sale was undone before restart " << run;
        // ... and against the goods bought, none gained either.
        if (run == 0) startingGoods = items - saved.bought;
        EXPECT_EQ(items, saved.bought + startingGoods)
            << "restart " << run << ": " << saved.bought << " goods bought, " << items << " accounted for";
        agrees =
            agrees && items >= lastCount && saved.sold >= lastSold && items == saved.bought + startingGoods;
        lastCount = items;
        lastSold = saved.sold;
        if (std::getenv("KH_DEBUG")) {
            std::fprintf(stderr, "RESTART %d coins %.2f value %.2f revenue %.2f sold %d:", run,
                         double(saved.coins), saved.value, saved.revenue, saved.sold);
            for (const auto& [id, count] : saved.items)
                std::fprintf(stderr, " %d:%d", id, count);
            std::fprintf(stderr, "\n");
        }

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

        if (withStaff) // the harness stays in one day: no closing hour, no wages, however fast the frames
            game.ok({{"cmd", "set"},
                     {"path", "TimeManager"},
                     {"component", "TimeManager"},
                     {"fields", {{"realSecondsPerInGameMinute", 1.0e6}}}});
        if (withStaff && run == 0) {
            // Every job open, both hired through the roster, as the laptop's buttons do.
            game.ok({{"cmd", "set"},
                     {"path", "HUD/StoreLevelPanel"},
                     {"component", "StoreLevel"},
                     {"fields", {{"level", 10}}}});
            for (const char* role : {"Cashier", "Stocker"})
                game.ok({{"cmd", "call"},
                         {"path", storepath::kStaffRoster},
                         {"component", "StaffRoster"},
                         {"method", "Hire"},
                         {"args", {role}}});
            game.ok({{"cmd", "step"}, {"frames", 1}});
        }
        bool midBill = false, placing = false;
        if (play(game, random, catalog, shelfOfType, 3 + int(random() % 6), random() % 3 != 0, credited,
                 midBill, withStaff, placing)) {
            ++killsInAStep;
        } else {
            int held = 0;
            for (const auto& [type, path] : shelfOfType) {
                const Json shelf = game.ask({{"cmd", "get"}, {"path", path}, {"component", "Shelf"}});
                if (shelf.contains("fields")) held += shelf["fields"].value("itemsWithCustomers", 0);
            }
            killsHolding += held > 0;
            // The staff at work when the kill comes (a long step cannot be asked: it is still running).
            if (withStaff) {
                const Json counter = game.ask(
                    {{"cmd", "get"}, {"path", storepath::kCounter}, {"component", "CheckOutCounter"}});
                killsMidBill += counter.contains("fields") && counter["fields"].value("billedItems", 0) > 0;
                for (const Json& path :
                     game.ask({{"cmd", "query"}, {"component", "Stocker"}}).value("paths", Json::array())) {
                    const Json hands = game.ask({{"cmd", "get"}, {"path", path}, {"component", "Interactor"}})
                                           .value("fields", Json());
                    killsCarrying += hands.is_object() && hands.value("collectedItem", Json()).is_string();
                }
            }
        }
        killsMidBill += midBill;
        killsPlacing += placing;
        game.program().killNow();
    }
    std::printf(
        "kill harness%s: %d of %d restarts agreed; %d goods sold; %d shelf units bought, %d placed, %d "
        "sold back; kills: %d in a long step with customers shopping, %d while customers held unpaid "
        "goods, %d in the middle of a bill, %d while the stocker carried a box, %d while placing a shelf "
        "unit\n",
        withStaff ? " with staff" : "", agreed, runs, lastSold, unitsBought, unitsPlaced, unitsSold,
        killsInAStep, killsHolding, killsMidBill, killsCarrying, killsPlacing);
    EXPECT_EQ(agreed, runs);
    EXPECT_GT(lastSold, 0) << "no customer ever paid: the count never saw a sale";
}

TEST(KillHarness, DISABLED_moneyAndGoodsAgreeAfterEveryKillWithCustomersShoppingAndBilled) {
    killAndCount(false);
}

TEST(KillHarness, DISABLED_moneyAndGoodsAgreeAfterEveryKillWhileTheStaffBillAndCarry) {
    killAndCount(true);
}

} // namespace
