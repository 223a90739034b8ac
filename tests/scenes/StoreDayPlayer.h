// StoreDayPlayer.h — a player serving a store day through the automation protocol: stocks a shelf
// from the drop-off, bills the front customer's goods and takes the payment as the terminal asks
// (exact change for cash, the amount typed for a card), counting what was served and taken.
#pragma once
#include "scenes/StorePlay.h"

#include <gtest/gtest.h>

#include <string>

struct StoreDayPlayer {
    static constexpr const char* kClothesShelf = "Store/Island/ClothesShelf";
    static constexpr const char* kCounter = "Store/CheckoutCounter";

    StorePlay& play;
    int served = 0, goods = 0, cash = 0, card = 0;
    int64_t revenueCents = 0;

    // Carries one delivered box of `goods` to `shelf`, lets its goods fly out and bins the box.
    void stockTheShelfFromTheDropOff(const std::string& goods = "T-Shirt",
                                     const std::string& shelf = kClothesShelf) {
        play.aimAndUse("Outside/Delivery/DropOff/" + goods + " Box", 2.0f);
        ASSERT_EQ(play.fields("Player", "Interactor")["isPicked"], true);
        play.aimAndUse(shelf, 1.6f);
        play.run(2.0f);
        play.aimAndUse("Store/DustBin", 1.8f);
        ASSERT_EQ(play.fields("Player", "Interactor")["isPicked"], false);
    }

    // Taps every good the front customer laid on the counter, then pays as the terminal asks.
    // False when there was nobody ready to bill.
    bool serveTheFrontCustomer() {
        const Json queue = play.fields(kCounter, "CheckOutCounter")["customers"];
        if (queue.empty() || queue[0].is_null()) return false;
        const std::string front = queue[0];
        Json customer = play.fields(front, "Customer");
        // Ready when its goods lie on the counter; with none left it has paid and is leaving.
        if (!customer.value("itemsPlaced", false) || customer["pickedItems"].empty()) return false;
        int taken = 0;
        for (const Json& picked : customer["pickedItems"]) {
            const Json item = picked.value("item", Json());
            if (!item.is_string()) continue;
            EXPECT_TRUE(play.tapOnScreen(item)) << item;
            ++taken;
        }
        play.run(0.5f);
        if (play.active("PaymentCanvas/ChangePanel")) {
            payCash();
        } else if (play.active("PaymentCanvas/CardPanel")) {
            payByCard();
        } else {
            ADD_FAILURE() << front << ": no payment after billing " << taken << " goods " << customer.dump();
            return false;
        }
        goods += taken;
        ++served;
        return true;
    }

    void payCash() {
        const int64_t change = StorePlay::centsOf(play.text("PaymentCanvas/ChangeScreen/ChangeDue"));
        revenueCents += StorePlay::centsOf(play.text("PaymentCanvas/ChangeScreen/CashReceived")) - change;
        play.giveChange(change);
        EXPECT_EQ(StorePlay::centsOf(play.text("PaymentCanvas/ChangeScreen/ChangeGiven")), change);
        play.click("PaymentCanvas/ChangePanel/GiveChange");
        EXPECT_FALSE(play.active("PaymentCanvas/ChangePanel"));
        ++cash;
    }

    void payByCard() {
        const std::string bill = play.text("HUD/CounterControls/BillPanel/TotalPrice");
        revenueCents += StorePlay::centsOf(bill);
        for (char c : bill.substr(1))
            play.click(std::string("PaymentCanvas/CardPanel/") +
                       (c == '.' ? "KeyPoint" : std::string("Key") + c));
        play.click("PaymentCanvas/CardPanel/KeyOk");
        EXPECT_FALSE(play.active("PaymentCanvas/CardPanel")) << "the card took " << bill;
        ++card;
    }

    int customersInside() {
        int inside = 0;
        const Json pool = play.send({{"cmd", "query"}, {"component", "Customer"}});
        for (const Json& path : pool["paths"])
            inside += play.active(path.get<std::string>());
        return inside;
    }
};
