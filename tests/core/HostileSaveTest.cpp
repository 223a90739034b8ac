// Values a damaged or edited save file holds that the game cannot hold: each is refused or brought
// within range when the store loads, with a warning, and the player never sees it raw.
#include "DrivenGame.h"
#include "WorkingStore.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kShelf = "Store/Island/ClothesShelf";

std::string shelfSave(int id, const char* name, const char* type, double price, int count) {
    return Json({{"target",
                  {{{"itemInfo",
                     {{"ID", id},
                      {"itemName", name},
                      {"shelfType", type},
                      {"price", price},
                      {"description", ""}}},
                    {"itemCount", count},
                    {"itemProfit", 0.0}}}}})
        .dump();
}

struct Shown {
    std::string balance, price;
    int onShelf = 0;
};

struct HostileCase {
    const char* name;
    std::function<void(Prefs&)> save; // what the file holds beyond the working store
    Shown shown;
    const char* warning; // in the log
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileSave : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileSave, isBroughtWithinRangeOnLoadWithAWarningAndNeverShownRaw) {
    const HostileCase& c = GetParam();
    TempDir dir;
    const fs::path data = dir.path() / "data";
    seedWorkingStore(data);
    {
        World scratch{World::Config{1.0f / 60.0f, 1}};
        Prefs& prefs = scratch.system<Prefs>();
        ASSERT_TRUE(prefs.open(data));
        c.save(prefs);
        prefs.save();
    }
    DrivenGame game(data, dir.path() / "stderr.txt", 1);
    ASSERT_TRUE(game.ok({{"cmd", "step"}, {"frames", 3}}));
    const Json money = game.ask({{"cmd", "get"}, {"path", "Money"}, {"component", "ManageCoins"}});
    EXPECT_EQ(game.ask({{"cmd", "text"}, {"path", money["fields"]["coinsText"]}}).value("text", ""),
              c.shown.balance);
    const Json shelf = game.ask({{"cmd", "get"}, {"path", kShelf}, {"component", "Shelf"}});
    EXPECT_EQ(int(shelf["fields"]["placedItems"].size()), c.shown.onShelf);
    if (c.shown.onShelf > 0) {
        const Json tag = game.ask(
            {{"cmd", "get"}, {"path", std::string(kShelf) + "/PriceTag"}, {"component", "ShelfPrice"}});
        EXPECT_EQ(game.ask({{"cmd", "text"}, {"path", tag["fields"]["priceText"]}}).value("text", ""),
                  c.shown.price);
    }
    EXPECT_TRUE(game.ok({{"cmd", "quit"}}));
    EXPECT_EQ(game.program().wait(), 0);
    std::ifstream in(dir.path() / "stderr.txt");
    int warned = 0;
    for (std::string line; std::getline(in, line);)
        warned += line.find(c.warning) != std::string::npos;
    EXPECT_EQ(warned, 1) << c.warning;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN(); // written as NULL

INSTANTIATE_TEST_SUITE_P(
    Values, HostileSave,
    testing::Values(
        HostileCase{"balanceAboveTheCap",
                    [](Prefs& p) { p.setDouble("Coins", 1e308); },
                    {"10000000000000"},
                    "is not an amount the store can hold"},
        HostileCase{"balanceNegative",
                    [](Prefs& p) { p.setDouble("Coins", -50.0); },
                    {"0"},
                    "is not an amount the store can hold"},
        HostileCase{"balanceNull",
                    [](Prefs& p) { p.setDouble("Coins", kNaN); },
                    {"1300"},
                    "is not an amount the store can hold"},
        HostileCase{
            "shelfPriceNegative",
            [](Prefs& p) { p.setString(shelfKey(kShelf), shelfSave(10, "T-Shirt", "Clothes", -5.0, 3)); },
            {"1300", "$12", 3},
            "is not a price"},
        HostileCase{
            "shelfPriceNotFinite",
            [](Prefs& p) { p.setString(shelfKey(kShelf), shelfSave(10, "T-Shirt", "Clothes", 1e39, 3)); },
            {"1300", "", 0},
            "damaged record"},
        HostileCase{
            "shelfCountBeyondItsPlaces",
            [](Prefs& p) { p.setString(shelfKey(kShelf), shelfSave(10, "T-Shirt", "Clothes", 12.5, 99)); },
            {"1300", "$12", 12},
            "more than its 12 free places"},
        HostileCase{"goodsTheShelfDoesNotTake",
                    [](Prefs& p) { p.setString(shelfKey(kShelf), shelfSave(1, "Smart TV", "TV", 320.0, 2)); },
                    {"1300", "", 0},
                    "does not take; they stay in the save"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Goods a shelf does not take stay in its save through a session that changes the shelf.
TEST(HostileSave, goodsTheShelfDoesNotTakeStayInItsSave) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    seedWorkingStore(data);
    {
        World scratch{World::Config{1.0f / 60.0f, 1}};
        Prefs& prefs = scratch.system<Prefs>();
        ASSERT_TRUE(prefs.open(data));
        prefs.setString(shelfKey(kShelf), shelfSave(1, "Smart TV", "TV", 320.0, 2));
        prefs.save();
    }
    {
        DrivenGame game(data, dir.path() / "stderr.txt", 1);
        ASSERT_TRUE(game.ok({{"cmd", "step"}, {"frames", 3}}));
        ASSERT_TRUE(game.ok({{"cmd", "call"},
                             {"path", kShelf},
                             {"component", "Shelf"},
                             {"method", "SetNewPrice"},
                             {"args", {3.0, 0.0}}}));
        ASSERT_TRUE(game.ok({{"cmd", "quit"}}));
    }
    const Json saved = prefsOnDisk(data).at(shelfKey(kShelf));
    const Json records = Json::parse(saved.get<std::string>())["target"];
    int tvs = 0;
    for (const Json& r : records)
        if (r["itemInfo"]["ID"] == 1) tvs += r["itemCount"].get<int>();
    EXPECT_EQ(tvs, 2) << saved;
}

} // namespace
