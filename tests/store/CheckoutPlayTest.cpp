// The checkout played through the automation protocol as a player would, with the player's own
// inputs: a stocked and open store, the counter held, each of the front customer's goods tapped
// where it shows on the screen, and the terminal worked by its buttons, with the slips a player
// makes on the way (a cent of change short, a wrong card amount corrected with the delete key).
#include "WorkingStore.h"
#include "scenes/StorePlay.h"
#include "scenes/store/StorePaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kRows = "LaptopCanvas/StorePanel/Goods/EverydayList/Viewport/Content/T-Shirt Row";
constexpr const char* kShelf = "Store/Island/ClothesShelf";
constexpr const char* kCounter = storepath::kCounter;
constexpr const char* kBill = storepath::kBillTotal;
// This prefix and the next end in a slash because the name of a button or display is appended to
// them.
constexpr const char* kChange = "PaymentCanvas/ChangePanel/";
constexpr const char* kCard = "PaymentCanvas/CardPanel/";
constexpr const char* kNotice = "HUD/NoticePanel/Text";

// Amounts are compared as whole cents, so sums and differences need no tolerance.
int64_t centsOf(const std::string& text) {
    return StorePlay::centsOf(text);
}

struct Checkout {
    StorePlay& play;

    // Three boxes of T-shirts ordered, delivered and put on the clothes shelf; the store opened.
    void stockAndOpen() {
        play.aimAndUse(storepath::kLaptop);
        play.send({{"cmd", "step"}, {"frames", 2}});
        play.click(std::string(kRows) + "/Plus");
        play.click(std::string(kRows) + "/Plus");
        play.click(std::string(kRows) + "/AddToCart");
        play.click(storepath::kShopBuy);
        play.run(31.0f);
        for (int box = 0; box < 3; ++box) {
            play.aimAndUse("Outside/Delivery/DropOff/T-Shirt Box", 2.0f);
            play.aimAndUse(kShelf, 1.6f);
            play.run(2.0f);
            play.aimAndUse(storepath::kDustBin, 1.8f);
        }
        ASSERT_EQ(play.fields(kShelf, "Shelf")["placedItems"].size(), 12u);
        play.send({{"cmd", "aim"}, {"path", storepath::kKerb}, {"distance", 3.0}});
        play.aimAndUse(storepath::kStoreSign, 1.6f);
        play.run(0.6f);
        ASSERT_EQ(play.fields(storepath::kStoreSign, "StoreStatus")["isStoreOpen"], true);
    }

    // Waits until the front customer's goods lie still on the counter; their paths.
    std::vector<std::string> waitForGoods() {
        // Polls once per second of play, for at most 300 rounds.
        for (int second = 0; second < 300; ++second) {
            // While payingCash is set the previous sale is still open, so its customer's goods
            // must not be returned again. The entry's type is tested before it is read as a path,
            // so a front entry that is not a string is simply waited out.
            const Json queue = play.fields(kCounter, "CheckOutCounter");
            if (!queue["payingCash"].get<bool>() && !queue["customers"].empty() &&
                queue["customers"][0].is_string()) {
                const Json front = play.fields(queue["customers"][0].get<std::string>(), "Customer");
                if (front["itemsPlaced"].get<bool>() && !front["pickedItems"].empty()) {
                    play.run(0.5f); // the last one lands
                    std::vector<std::string> goods;
                    for (const Json& picked : front["pickedItems"])
                        goods.push_back(picked["item"].get<std::string>());
                    return goods;
                }
            }
            play.run(1.0f);
        }
        // ADD_FAILURE does not leave the function; the empty list returned next is what makes the
        // caller stop.
        ADD_FAILURE() << "no customer came to the counter";
        return {};
    }

    void tap(const std::string& item) { ASSERT_TRUE(play.tapOnScreen(item)) << item; }

    void giveChange(int64_t cents) { play.giveChange(cents); }

    // Clicks one terminal key per character: '.' is the point, 'x' the delete key, anything else
    // the key of that name. "12.5x" clicks Key1, Key2, KeyPoint, Key5 and KeyDelete. The OK key is
    // left to the caller.
    void type(const std::string& keys) {
        for (char c : keys)
            play.click(std::string(kCard) + (c == '.'   ? "KeyPoint"
                                             : c == 'x' ? "KeyDelete"
                                                        : std::string("Key") + c));
    }
};

TEST(CheckoutPlay, aPlayerBillsEachCustomersGoodsAndTakesExactChangeAndCardPaymentsAfterSlips) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("storekeeper-checkout-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    seedWorkingStore(dir);
    StorePlay play(dir);
    Checkout till{play};
    play.send({{"cmd", "load"}, {"scene", "Store"}});
    till.stockAndOpen();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    play.events();

    play.aimAndUse(kCounter, 1.5f);
    ASSERT_EQ(play.fields(kCounter, "CheckOutCounter")["isEquiped"], true);
    EXPECT_FALSE(play.active("Player"));
    EXPECT_TRUE(play.active(storepath::kCounterControls));

    auto balanceCents = [&] { return std::llround(play.pref("Coins")["value"].get<double>() * 100.0); };
    int64_t balance = balanceCents();
    std::vector<std::string> sales;
    int cash = 0, card = 0, soldGoods = 0;
    auto savedOnShelf = [&] {
        const Json shelf = Json::parse(play.pref("IslandClothesShelf").value("value", ""), nullptr, false);
        int count = 0;
        if (shelf.is_object())
            for (const Json& record : shelf["target"])
                count += record["itemCount"].get<int>();
        return count;
    };
    for (int customer = 0; customer < 8 && (cash == 0 || card == 0); ++customer) {
        const std::vector<std::string> goods = till.waitForGoods();
        ASSERT_FALSE(goods.empty());
        int64_t billed = 0;
        for (const std::string& item : goods) {
            till.tap(item);
            billed = centsOf(play.text(kBill));
        }
        play.run(0.3f);
        ASSERT_TRUE(play.fields(kCounter, "CheckOutCounter")["payingCash"].get<bool>())
            << "not every good billed";
        const std::string bill = play.text(kBill);
        EXPECT_EQ(centsOf(bill), billed);

        if (play.active(storepath::kChangePanel)) {
            const int64_t due = centsOf(play.text(storepath::kChangeDue));
            EXPECT_EQ(centsOf(play.text(storepath::kCashReceived)) - due, billed);
            if (cash == 0) { // a cent short first: refused, then cleared and given right
                till.giveChange(due - 1);
                play.click(std::string(kChange) + "GiveChange");
                EXPECT_EQ(play.text(kNotice), "Enter Correct Amount");
                EXPECT_TRUE(play.active(storepath::kChangePanel));
                play.click(std::string(kChange) + "Clear");
                EXPECT_EQ(play.text(storepath::kChangeGiven), "$0.00");
            }
            till.giveChange(due);
            EXPECT_EQ(centsOf(play.text(storepath::kChangeGiven)), due);
            play.click(std::string(kChange) + "GiveChange");
            EXPECT_FALSE(play.active(storepath::kChangePanel));
            ++cash;
        } else {
            ASSERT_TRUE(play.active(storepath::kCardPanel));
            if (card == 0) { // one key too many first: refused, the text stays for the delete key
                till.type(bill.substr(1) + "7");
                play.click(std::string(kCard) + "KeyOk");
                EXPECT_EQ(play.text(kNotice), "Enter Correct Amount");
                EXPECT_EQ(play.text(std::string(kCard) + "Display/TerminalText"), bill + "7");
                till.type("x");
            } else {
                till.type(bill.substr(1));
            }
            play.click(std::string(kCard) + "KeyOk");
            EXPECT_FALSE(play.active(storepath::kCardPanel)) << "the card took " << bill;
            EXPECT_EQ(play.text(std::string(kCard) + "Display/TerminalText"), "$");
            ++card;
        }
        EXPECT_EQ(play.text(kBill), "$0");
        balance += billed;
        EXPECT_EQ(balanceCents(), balance);
        // The goods paid for leave the shelf's save in the frame their money came in; those other
        // customers hold are still the shelf's.
        soldGoods += int(goods.size());
        EXPECT_EQ(savedOnShelf(), 12 - soldGoods);
        sales.push_back("Payment_Recieved_" + bill.substr(1));
    }
    EXPECT_GE(cash, 1);
    EXPECT_GE(card, 1);
    std::vector<std::string> recorded;
    for (const std::string& name : play.events())
        if (name.rfind("Payment_Recieved_", 0) == 0) recorded.push_back(name);
    EXPECT_EQ(recorded, sales);

    // The "Use" button leaves the counter; a cash payment was taken, so the store may close.
    play.send({{"cmd", "button"}, {"name", "Interact"}, {"action", "tap"}});
    play.send({{"cmd", "step"}, {"frames", 3}});
    EXPECT_EQ(play.fields(kCounter, "CheckOutCounter")["isEquiped"], false);
    EXPECT_TRUE(play.active("Player"));
    play.send({{"cmd", "aim"}, {"path", storepath::kKerb}, {"distance", 3.0}});
    play.aimAndUse(storepath::kStoreSign, 1.6f);
    EXPECT_EQ(play.fields(storepath::kStoreSign, "StoreStatus")["isStoreOpen"], false);
    EXPECT_EQ(play.quit(), 0);
    std::filesystem::remove_all(dir);
}

} // namespace
