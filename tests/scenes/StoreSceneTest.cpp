// The store scene played end to end through the automation protocol, as a player would: order
// two boxes, wait for the delivery, stock a shelf, bin the box, price the goods, open the store;
// then start again and find it all as it was left.
#include "StorePlay.h"
#include "WorkingStore.h"
#include "scenes/store/StorePaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kRows = "LaptopCanvas/StorePanel/Goods/EverydayList/Viewport/Content/T-Shirt Row";
constexpr const char* kShelf = "Store/Island/ClothesShelf";

TEST(StoreScene, aNewPlayerStocksAndOpensTheStoreAndFindsItAllAfterARestart) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("storekeeper-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    seedWorkingStore(dir);
    {
        StorePlay play(dir);
        play.send({{"cmd", "load"}, {"scene", "Store"}});
        EXPECT_EQ(play.pref("Coins")["exists"], false);

        // Order two boxes of T-shirts on the laptop.
        play.aimAndUse(storepath::kLaptop);
        EXPECT_EQ(play.send({{"cmd", "find"}, {"path", storepath::kShopPanel}})["active"], true);
        play.send({{"cmd", "step"}, {"frames", 2}});
        EXPECT_EQ(play.send({{"cmd", "text"}, {"path", std::string(kRows) + "/Name"}})["text"], "T-Shirt");
        play.click(std::string(kRows) + "/Plus");
        play.click(std::string(kRows) + "/AddToCart");
        EXPECT_EQ(play.send({{"cmd", "text"}, {"path", storepath::kCartTotal}})["text"], "$100");
        play.click(storepath::kShopBuy);
        EXPECT_EQ(play.pref("Coins")["value"], 1200.0);
        EXPECT_EQ(play.send({{"cmd", "text"}, {"path", "HUD/DeliveryPanel/Timer"}})["text"],
                  "Next Delivery In 30");

        // The countdown, then both boxes at the drop-off.
        play.run(31.0f);
        const Json delivered = play.send({{"cmd", "find"}, {"path", storepath::kDropOff}})["children"];
        EXPECT_EQ(delivered, Json::parse(R"(["T-Shirt Box","T-Shirt Box"])"));

        // Carry one to the clothes shelf; its four shirts fly onto the shelf.
        play.aimAndUse("Outside/Delivery/DropOff/T-Shirt Box", 2.0f);
        EXPECT_EQ(play.fields("Player", "Interactor")["isPicked"], true);
        play.aimAndUse(kShelf, 1.6f);
        play.run(2.0f);
        EXPECT_EQ(play.fields(kShelf, "Shelf")["placedItems"].size(), 4u);

        // The empty box goes into the bin, then the price tag gets 20 % profit.
        play.aimAndUse(storepath::kDustBin, 1.8f);
        EXPECT_EQ(play.fields("Player", "Interactor")["isPicked"], false);
        play.aimAndUse(std::string(kShelf) + "/PriceTag", 1.0f);
        EXPECT_EQ(play.send({{"cmd", "find"}, {"path", storepath::kPricePanel}})["active"], true);
        for (int i = 0; i < 4; ++i)
            play.click(storepath::kPricePlus);
        EXPECT_EQ(play.send({{"cmd", "text"}, {"path", storepath::kPricePercent}})["text"], "20 %");
        play.click(storepath::kPriceSet);
        EXPECT_EQ(play.send({{"cmd", "text"}, {"path", "PriceTags/ClothesShelfPrice/Text"}})["text"], "$15");

        // Walk out past the second box and open the store at the sign.
        play.send({{"cmd", "aim"}, {"path", "Outside/Delivery/DropOff/T-Shirt Box"}, {"distance", 3.0}});
        play.aimAndUse(storepath::kStoreSign, 1.6f);
        play.run(0.6f);
        EXPECT_EQ(play.fields(storepath::kStoreSign, "StoreStatus")["isStoreOpen"], true);
        std::vector<std::string> events;
        const Json recorded = play.send({{"cmd", "events"}});
        for (const Json& e : recorded["events"])
            events.push_back(e.value("name", ""));
        EXPECT_EQ(events,
                  (std::vector<std::string>{"2_T-Shirt_AddedToCart", "T-Shirt_PlacedOnShelf", "Store_Open"}));
        EXPECT_EQ(play.quit(), 0);
    }
    {
        StorePlay play(dir);
        play.send({{"cmd", "load"}, {"scene", "Store"}});
        play.send({{"cmd", "step"}, {"frames", 2}});
        const Json shelf = play.fields(kShelf, "Shelf");
        EXPECT_EQ(shelf["placedItems"].size(), 4u);
        EXPECT_EQ(shelf["itemInfo"]["itemName"], "T-Shirt");
        EXPECT_NEAR(shelf["itemInfo"]["price"].get<double>(), 15.0, 1e-4);
        EXPECT_NEAR(shelf["itemProfit"].get<double>(), 20.0, 1e-4);
        EXPECT_EQ(play.send({{"cmd", "text"}, {"path", "PriceTags/ClothesShelfPrice/Text"}})["text"], "$15");
        EXPECT_EQ(play.pref("Coins")["value"], 1200.0);
        for (int step = 0; step <= 6; ++step)
            EXPECT_EQ(play.pref("Tutorial" + std::to_string(step))["value"], 1) << "guidance step " << step;
        EXPECT_EQ(play.fields(storepath::kStoreSign, "StoreStatus")["isStoreOpen"], false);
        // The second box waits at the drop-off again.
        EXPECT_EQ(play.send({{"cmd", "find"}, {"path", storepath::kDropOff}})["children"].size(), 1u);
        EXPECT_EQ(play.quit(), 0);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
