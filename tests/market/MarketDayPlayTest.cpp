// A store day with two shelves played through the automation protocol: T-shirts priced at the
// market, TVs at twice the market. The dear shelf sells nothing and its customers say so;
// the fair one sells; the rating and the day's figures follow; after a kill and a restart the
// market prices, the rating and the day history are as they were left.
#include "WorkingStore.h"
#include "scenes/StoreDayPlayer.h"
#include "scenes/StorePlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

namespace {

// The HUD's rating figure: one decimal.
std::string StoreRatingText(double stars) {
    const long tenths = std::lround(stars * 10.0);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

constexpr const char* kEveryday = "LaptopCanvas/StorePanel/Goods/EverydayList/Viewport/Content/";
constexpr const char* kClothes = "Store/Island/ClothesShelf";
constexpr const char* kTvs = "Store/LeftWall/TvShelf";
constexpr const char* kElectronics = "LaptopCanvas/StorePanel/Goods/ElectronicsList/Viewport/Content/";
constexpr const char* kCounter = "Store/CheckoutCounter";

TEST(MarketDay, aShelfAtTwiceTheMarketSellsNothingAndTheFairOneSellsAndAllOfItOutlivesAKill) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("storekeeper-market-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    seedWorkingStore(dir);
    Json marketAfter, ratingAfter, historyAfter;
    {
        StorePlay play(dir);
        StoreDayPlayer player{play};
        play.send({{"cmd", "load"}, {"scene", "Store"}});
        // The laptop shows each row's market price per item: cost plus 30 % on the first day.
        play.aimAndUse("Store/Laptop");
        play.send({{"cmd", "step"}, {"frames", 2}});
        EXPECT_EQ(play.text(std::string(kEveryday) + "T-Shirt Row/Market"), "$16.25/item");
        EXPECT_EQ(play.text(std::string(kElectronics) + "Smart TV Row/Market"), "$416.00/item");
        play.click(std::string(kEveryday) + "T-Shirt Row/Plus");
        play.click(std::string(kEveryday) + "T-Shirt Row/AddToCart");
        play.click(std::string(kElectronics) + "Smart TV Row/Plus");
        play.click(std::string(kElectronics) + "Smart TV Row/AddToCart");
        play.click("LaptopCanvas/StorePanel/Goods/Buy");
        play.run(31.0f);
        for (int box = 0; box < 2; ++box) {
            player.stockTheShelfFromTheDropOff("T-Shirt", kClothes);
            player.stockTheShelfFromTheDropOff("Smart TV", kTvs);
        }
        const size_t shirts = play.fields(kClothes, "Shelf")["placedItems"].size();
        const size_t tvs = play.fields(kTvs, "Shelf")["placedItems"].size();
        ASSERT_EQ(shirts, 8u);
        ASSERT_EQ(tvs, 2u);

        // T-shirts at the market (30 % on the slider): the panel calls it fair.
        play.aimAndUse(std::string(kClothes) + "/PriceTag", 1.0f);
        for (int i = 0; i < 6; ++i)
            play.click("PriceCanvas/SetPricePanel/Plus");
        EXPECT_EQ(play.text("PriceCanvas/SetPricePanel/MarketValue"), "$16.25");
        EXPECT_EQ(play.text("PriceCanvas/SetPricePanel/StandingValue"), "Fair");
        play.click("PriceCanvas/SetPricePanel/SetPrice");
        // TVs: the slider's top (twice the cost) is already far too high ...
        play.aimAndUse(std::string(kTvs) + "/PriceTag", 1.0f);
        for (int i = 0; i < 20; ++i)
            play.click("PriceCanvas/SetPricePanel/Plus");
        EXPECT_EQ(play.text("PriceCanvas/SetPricePanel/StandingValue"), "Far too high");
        play.click("PriceCanvas/SetPricePanel/SetPrice");
        // ... and the shelf goes to twice the market.
        play.send({{"cmd", "call"},
                   {"path", kTvs},
                   {"component", "Shelf"},
                   {"method", "SetNewPrice"},
                   {"args", Json::array({832.0, 160.0})}});

        // Open, and serve the whole day at a fast clock.
        play.send({{"cmd", "aim"}, {"path", "Outside/TownEdge/Kerb"}, {"distance", 3.0}});
        play.aimAndUse("Outside/StoreSign", 1.6f);
        play.run(0.6f);
        play.aimAndUse(kCounter, 1.5f);
        play.send({{"cmd", "set"},
                   {"path", "TimeManager"},
                   {"component", "TimeManager"},
                   {"fields", {{"realSecondsPerInGameMinute", 0.25}}}});
        std::set<std::string> thoughtful; // customers seen thinking "Too expensive!"
        bool closed = false;
        for (int turn = 0; turn < 4000; ++turn) {
            if (!player.serveTheFrontCustomer()) play.run(0.5f);
            const Json pool = play.send({{"cmd", "query"}, {"component", "Customer"}});
            for (const Json& path : pool["paths"]) {
                const std::string customer = path;
                if (play.fields(customer, "Customer").value("thought", "") == "Too expensive!")
                    thoughtful.insert(customer);
            }
            closed = closed || play.active("HUD/DayEndPanel");
            if (closed && play.fields(kCounter, "CheckOutCounter")["customers"].empty() &&
                player.customersInside() == 0)
                break;
        }
        ASSERT_TRUE(closed) << "the closing hour never came";
        RecordProperty("customersServed", player.served);
        EXPECT_EQ(play.fields(kTvs, "Shelf")["placedItems"].size(), tvs) << "a TV sold at 2x market";
        EXPECT_LT(play.fields(kClothes, "Shelf")["placedItems"].size(), shirts)
            << "no T-shirt sold at market";
        EXPECT_FALSE(thoughtful.empty()) << "nobody found the TVs too expensive";
        EXPECT_GT(player.served, 0);
        // Customers who met only the dear shelf count as lost to prices and take the rating down.
        const Json lost = play.pref("DayLostToPrice")["value"];
        EXPECT_GT(lost.get<int>(), 0);
        const Json rating = play.pref("StoreRating");
        ASSERT_EQ(rating["exists"], true);
        EXPECT_LT(rating["value"].get<double>(), 3.0);
        EXPECT_EQ(play.text("HUD/RatingPanel/Rating"), StoreRatingText(rating["value"].get<double>()));
        EXPECT_EQ(play.pref("DayCustomersServed")["value"], player.served);

        // The next day: the day joins the history and the market moves on.
        play.click("HUD/DayEndPanel/EndDayButton");
        play.run(2.2f);
        EXPECT_EQ(play.pref("MarketDay")["value"], 1);
        const Json history = Json::parse(play.pref("DayHistory")["value"].get<std::string>());
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0]["customersServed"], player.served);
        EXPECT_EQ(history[0]["revenueCents"], player.revenueCents);
        EXPECT_EQ(history[0]["spentCents"], 74000);
        EXPECT_EQ(history[0]["lostToPrice"], lost);
        // Only T-shirts (ID 10) were sold.
        const size_t shirtsLeft = play.fields(kClothes, "Shelf")["placedItems"].size();
        EXPECT_EQ(history[0]["soldByKind"],
                  Json::parse(R"([{"goodsId": 10, "count": )" + std::to_string(shirts - shirtsLeft) + "}]"));
        EXPECT_EQ(play.pref("DayLostToPrice")["value"], 0);
        play.aimAndUse("Store/Laptop");
        play.send({{"cmd", "step"}, {"frames", 2}});
        marketAfter = play.text(std::string(kEveryday) + "T-Shirt Row/Market");
        ratingAfter = play.pref("StoreRating")["value"];
        historyAfter = play.pref("DayHistory")["value"];
        play.kill();
    }
    {
        StorePlay play(dir);
        play.send({{"cmd", "load"}, {"scene", "Store"}});
        play.aimAndUse("Store/Laptop");
        play.send({{"cmd", "step"}, {"frames", 2}});
        EXPECT_EQ(play.text(std::string(kEveryday) + "T-Shirt Row/Market"), marketAfter);
        EXPECT_EQ(play.pref("StoreRating")["value"], ratingAfter);
        EXPECT_EQ(play.pref("DayHistory")["value"], historyAfter);
        EXPECT_EQ(play.pref("MarketDay")["value"], 1);
        EXPECT_EQ(play.quit(), 0);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
