// One whole store day played through the automation protocol from a fresh data directory, as a
// player would: order and stock goods, price them, open, hold the counter and serve every customer
// (exact change for cash, the amount typed for a card), see the store close at the closing hour,
// read the day's figures, press the button and find the next day with the store reset.
#include "WorkingStore.h"
#include "scenes/StoreDayPlayer.h"
#include "scenes/StorePlay.h"
#include "scenes/store/StorePaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kRows = "LaptopCanvas/StorePanel/Goods/EverydayList/Viewport/Content/T-Shirt Row";
constexpr const char* kShelf = StoreDayPlayer::kClothesShelf;
constexpr const char* kCounter = StoreDayPlayer::kCounter;
constexpr const char* kFigures = "HUD/DayEndPanel/";

std::string dollarsText(int64_t cents) {
    std::string text = "$" + std::to_string(cents / 100);
    if (cents % 100 != 0) {
        const int64_t rest = cents % 100;
        text += rest % 10 == 0 ? "." + std::to_string(rest / 10)
                               : (rest < 10 ? ".0" : ".") + std::to_string(rest);
    }
    return text;
}

TEST(StoreDay, aWholeDayPlayedFromAFreshStartEndsWithTheFiguresAndTheNextDay) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("storekeeper-day-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    seedWorkingStore(dir);
    StorePlay play(dir);
    StoreDayPlayer player{play};
    play.send({{"cmd", "load"}, {"scene", "Store"}});
    EXPECT_EQ(play.text(storepath::kDayText), "Monday");
    EXPECT_EQ(play.text(storepath::kTimeText), "10:00 AM");

    // Order three boxes of T-shirts, wait for them, fill the clothes shelf and price it at 20 %.
    play.aimAndUse(storepath::kLaptop);
    play.send({{"cmd", "step"}, {"frames", 2}});
    play.click(std::string(kRows) + "/Plus");
    play.click(std::string(kRows) + "/Plus");
    play.click(std::string(kRows) + "/AddToCart");
    play.click(storepath::kShopBuy);
    ASSERT_EQ(play.pref("Coins")["value"], 1150.0);
    play.run(31.0f);
    for (int box = 0; box < 3; ++box)
        player.stockTheShelfFromTheDropOff();
    const size_t stocked = play.fields(kShelf, "Shelf")["placedItems"].size();
    ASSERT_EQ(stocked, 12u);
    play.aimAndUse(std::string(kShelf) + "/PriceTag", 1.0f);
    for (int i = 0; i < 4; ++i)
        play.click(storepath::kPricePlus);
    play.click(storepath::kPriceSet);
    ASSERT_EQ(play.text("PriceTags/ClothesShelfPrice/Text"), "$15");

    // Walk out by the drop-off, open at the sign, hold the counter and serve until the day is over
    // and the store is empty.
    play.send({{"cmd", "aim"}, {"path", storepath::kKerb}, {"distance", 3.0}});
    play.aimAndUse(storepath::kStoreSign, 1.6f);
    play.run(0.6f);
    ASSERT_EQ(play.fields(storepath::kStoreSign, "StoreStatus")["isStoreOpen"], true);
    play.aimAndUse(kCounter, 1.5f);
    ASSERT_EQ(play.fields(kCounter, "CheckOutCounter")["isEquiped"], true);
    bool closed = false;
    for (int turn = 0; turn < 4000; ++turn) {
        if (!player.serveTheFrontCustomer()) play.run(1.0f);
        if (!closed && play.active(storepath::kDayEndPanel)) {
            closed = true;
            EXPECT_EQ(play.text(storepath::kTimeText), "10:00 pm");
            EXPECT_EQ(play.fields(storepath::kStoreSign, "StoreStatus")["isStoreOpen"], false);
        }
        if (closed && play.fields(kCounter, "CheckOutCounter")["customers"].empty() &&
            player.customersInside() == 0)
            break;
    }
    ASSERT_TRUE(closed) << "the closing hour never came";
    RecordProperty("customersServed", player.served);
    RecordProperty("paidCash", player.cash);
    RecordProperty("paidByCard", player.card);
    RecordProperty("revenueCents", std::to_string(player.revenueCents));
    EXPECT_GE(player.cash, 1) << "no customer paid cash";
    EXPECT_GE(player.card, 1) << "no customer paid by card";
    EXPECT_EQ(player.goods, int(stocked) - int(play.fields(kShelf, "Shelf")["placedItems"].size()));
    EXPECT_EQ(player.customersInside(), 0);

    // The day-end screen: what this day took and spent, beside the button.
    const int64_t balance = 130000 - 15000 + player.revenueCents;
    EXPECT_EQ(play.text(std::string(kFigures) + "CustomersValue"), std::to_string(player.served));
    EXPECT_EQ(play.text(std::string(kFigures) + "GoodsValue"), std::to_string(player.goods));
    EXPECT_EQ(play.text(std::string(kFigures) + "RevenueValue"), dollarsText(player.revenueCents));
    EXPECT_EQ(play.text(std::string(kFigures) + "SpentValue"), "$150");
    EXPECT_EQ(play.text(std::string(kFigures) + "BalanceValue"), dollarsText(balance));
    const std::vector<std::string> closing = play.events();
    EXPECT_TRUE(std::find(closing.begin(), closing.end(), "Day_End_Monday") != closing.end());

    // The next day: Tuesday at the opening hour, nobody inside, the counter free, the store shut.
    // A periodic advert that comes with it stays up while the first minute is read.
    play.waitOutAdverts = false;
    play.click(storepath::kEndDayButton);
    play.run(2.2f);
    EXPECT_EQ(play.events(), (std::vector<std::string>{"Next_Day_StartedTuesday"}));
    EXPECT_EQ(play.text(storepath::kDayText), "Tuesday");
    EXPECT_EQ(play.text(storepath::kTimeText), "10:00 AM");
    EXPECT_FALSE(play.active(storepath::kDayEndPanel));
    EXPECT_FALSE(play.active("FadeCanvas/FadeImage"));
    EXPECT_EQ(play.fields(kCounter, "CheckOutCounter")["isEquiped"], false);
    EXPECT_TRUE(play.fields(kCounter, "CheckOutCounter")["customers"].empty());
    EXPECT_EQ(player.customersInside(), 0);
    EXPECT_EQ(play.fields(storepath::kStoreSign, "StoreStatus")["isStoreOpen"], false);
    EXPECT_EQ(play.fields(storepath::kEntrance, "Doors")["isDoorOpen"], false);
    EXPECT_EQ(std::llround(play.pref("Coins")["value"].get<double>() * 100.0), balance);
    EXPECT_EQ(play.pref("CurrentDayIndex")["value"], 1);
    EXPECT_EQ(play.pref("DayCustomersServed")["value"], 0);
    EXPECT_EQ(play.quit(), 0);
    std::filesystem::remove_all(dir);
}

} // namespace
