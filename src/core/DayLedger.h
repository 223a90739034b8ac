// DayLedger.h — the trading figures of the current store day, for the day-end screen: customers
// served, goods sold, revenue and what was spent on stock and deliveries, with the balance the day
// started from. Checkout records each completed payment, the shop and the delivery desk each
// charge; the next-day transition starts a fresh ledger.
//
// Beside them run the goods over every day, bought and sold, which a day's end does not reset:
// what was bought is on the shelves, in boxes, pending or sold, whatever ended the game.
//
// The figures live in the preference store, written in the same frame as the money change they
// go with, so a killed process keeps them consistent with the balance. Amounts are kept in whole
// cents (money is compared to the cent), counts as 32-bit integers. Without a running world every
// call does nothing and the figures read as zero.
#pragma once
#include "core/Money.h"

#include <cstdint>

class DayLedger {
public:
    struct Figures {
        int32_t customersServed = 0;
        int32_t goodsSold = 0;
        Money revenue;        // taken at the counter today
        Money spent;          // paid for stock and instant deliveries today
        Money wages;          // paid to the staff at the day's end
        Money startBalance;   // the balance when the day started
        int32_t dayIndex = 0; // the day these figures belong to
    };

    // Largest amount one record may carry; anything above it or negative is refused.
    static constexpr Money kMaxAmount = Money::fromWholeDollars(1'000'000);
    // Largest number of goods one sale may carry.
    static constexpr int32_t kMaxGoods = 100000;

    // A completed payment of one customer for `goods` items. False (logged, nothing recorded) for
    // a hostile count or amount.
    static bool recordSale(int32_t goods, Money amount);
    // Money paid for stock or a delivery charge. False (logged, nothing recorded) when refused.
    static bool recordSpending(Money amount);
    // Goods bought on the laptop, counted in the frame they are paid for. False (logged, nothing
    // recorded) for a negative count.
    static bool recordPurchase(int32_t goods);

    // Goods over every day: bought on the laptop, and paid for at the counter.
    struct Goods {
        int32_t bought = 0;
        int32_t sold = 0;
    };
    static Goods goodsEver();
    // Money the store took other than at the counter (a shelf unit sold back): revenue, with no
    // customer or goods. False (logged, nothing recorded) when refused.
    static bool recordIncome(Money amount);

    // Wages paid to the staff. False (logged, nothing recorded) when refused.
    static bool recordWages(Money amount);

    // Today's figures as saved.
    static Figures today();
    // Called when the store day first runs with the day index it runs: a saved ledger of that day
    // (a reload in the middle of it) is kept as it is; none, or one of another day (the game was
    // left at the day-end screen, whose day index is already the next), starts a fresh one.
    static void openDay(int32_t dayIndex, Money balance);
    // A new day: every figure back to zero, starting from `balance`.
    static void startNewDay(int32_t dayIndex, Money balance);
};
