// Goods customers hold, or laid on the counter unbilled, are the shelf's until paid for: whatever
// ends the game (a quit, a pause and a kill, a plain kill) or the day (customers sent home), the
// shelf holds them again at the next start, and no money moved for them.
#include "DrivenGame.h"
#include "WorkingStore.h"
#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kShelf = "Store/Island/ClothesShelf";
constexpr int kStocked = 10;

// The working store with ten T-shirts on the clothes shelf.
void seedStockedShelf(const fs::path& data) {
    seedWorkingStore(data);
    World scratch{World::Config{1.0f / 60.0f, 1}};
    Prefs& prefs = scratch.system<Prefs>();
    ASSERT_TRUE(prefs.open(data));
    prefs.setString(shelfKey(kShelf), Json({{"target",
                                             {{{"itemInfo",
                                                {{"ID", 10},
                                                 {"itemName", "T-Shirt"},
                                                 {"shelfType", "Clothes"},
                                                 {"price", 12.5},
                                                 {"description", ""}}},
                                               {"itemCount", kStocked},
                                               {"itemProfit", 0.0}}}}})
                                          .dump());
    prefs.save();
}

int savedOnShelf(DrivenGame& game) {
    const Json shelf = Json::parse(game.prefString(shelfKey(kShelf)), nullptr, false);
    int count = 0;
    if (shelf.is_object())
        for (const Json& record : shelf["target"])
            count += record["itemCount"].get<int>();
    return count;
}

int shownOnShelf(DrivenGame& game) {
    return int(
        game.ask({{"cmd", "get"}, {"path", kShelf}, {"component", "Shelf"}})["fields"]["placedItems"].size());
}

// Goods all customers hold (in hand or on the counter, unbilled).
int heldByCustomers(DrivenGame& game) {
    int held = 0;
    const Json customers = game.ask({{"cmd", "query"}, {"component", "Customer"}});
    for (const Json& path : customers["paths"]) {
        const Json c = game.ask({{"cmd", "get"}, {"path", path}, {"component", "Customer"}});
        if (c.contains("fields")) held += int(c["fields"]["pickedItems"].size());
    }
    return held;
}

double coins(DrivenGame& game) {
    const Json balance = game.ask({{"cmd", "prefs"}, {"key", "Coins"}});
    return balance.value("exists", false) ? balance["value"].get<double>() : 1300.0;
}

// Opens the store and lets customers shop until they hold at least two goods.
void letCustomersTakeGoods(DrivenGame& game) {
    ASSERT_TRUE(game.ok({{"cmd", "aim"}, {"path", "Outside/TownEdge/Kerb"}, {"distance", 3.0}}));
    ASSERT_TRUE(game.ok({{"cmd", "aim"}, {"path", "Outside/StoreSign"}, {"distance", 1.6}}));
    ASSERT_TRUE(game.ok({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}}));
    ASSERT_TRUE(game.ok({{"cmd", "step"}, {"frames", 30}}));
    for (int second = 0; second < 240 && heldByCustomers(game) < 2; ++second)
        ASSERT_TRUE(game.ok({{"cmd", "run"}, {"seconds", 1.0}}));
    ASSERT_GE(heldByCustomers(game), 2);
    EXPECT_EQ(shownOnShelf(game), kStocked - heldByCustomers(game));
    EXPECT_EQ(savedOnShelf(game), kStocked) << "taken goods are still the shelf's in its save";
}

enum class End { Quit, PauseThenKill, Kill, DayEnd };

struct EndCase {
    const char* name;
    End end;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class GoodsWithCustomers : public testing::TestWithParam<EndCase> {};

TEST_P(GoodsWithCustomers, areBackOnTheirShelfAfterTheEndAndNoMoneyMoved) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    seedStockedShelf(data);
    double before = 0.0;
    {
        DrivenGame game(data, dir.path() / "stderr.txt", 7);
        before = coins(game);
        letCustomersTakeGoods(game);
        ASSERT_FALSE(HasFatalFailure());
        switch (GetParam().end) {
        case End::Quit:
            ASSERT_TRUE(game.ok({{"cmd", "quit"}}));
            break;
        case End::PauseThenKill:
            ASSERT_TRUE(game.ok({{"cmd", "pause"}}));
            game.program().killNow();
            break;
        case End::Kill:
            game.program().killNow();
            break;
        case End::DayEnd: {
            const Json clock =
                game.ask({{"cmd", "get"}, {"path", "TimeManager"}, {"component", "TimeManager"}});
            const int minutes = clock["fields"]["totalInGameMinutes"].get<int>();
            ASSERT_TRUE(game.ok({{"cmd", "set"},
                                 {"path", "TimeManager"},
                                 {"component", "TimeManager"},
                                 {"fields", {{"currentTime", double(minutes) - 0.5}}}}));
            ASSERT_TRUE(game.ok({{"cmd", "run"}, {"seconds", 2.0}}));
            ASSERT_TRUE(game.ok({{"cmd", "call"},
                                 {"path", "TimeManager"},
                                 {"component", "TimeManager"},
                                 {"method", "EndDay"}}));
            ASSERT_TRUE(game.ok({{"cmd", "run"}, {"seconds", 6.0}}));
            EXPECT_EQ(heldByCustomers(game), 0);
            EXPECT_EQ(shownOnShelf(game), kStocked) << "sent home, the customers left their goods";
            EXPECT_EQ(savedOnShelf(game), kStocked);
            EXPECT_EQ(coins(game), before);
            game.program().killNow();
            break;
        }
        }
    }
    DrivenGame game(data, dir.path() / "stderr.txt", 8);
    EXPECT_EQ(savedOnShelf(game), kStocked);
    ASSERT_TRUE(game.ok({{"cmd", "step"}, {"frames", 3}}));
    EXPECT_EQ(shownOnShelf(game), kStocked);
    EXPECT_EQ(coins(game), before);
    EXPECT_TRUE(game.ok({{"cmd", "quit"}}));
}

INSTANTIATE_TEST_SUITE_P(Ends, GoodsWithCustomers,
                         testing::Values(EndCase{"quit", End::Quit},
                                         EndCase{"pauseThenKill", End::PauseThenKill},
                                         EndCase{"kill", End::Kill}, EndCase{"dayEnd", End::DayEnd}),
                         [](const testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
