// Money.h — an amount of money in whole cents, 64-bit signed: what a sale, a purchase and the
// balance carry from the shelf to the save. Sums and comparisons are exact integers; a double of
// dollars holds whole cents exactly up to 2^53 cents, far beyond the largest balance kept.
//
// Money leaves and enters this form only at the edges below, each converting at once:
// - The shelf's `itemInfo.price` (float, saved in the shelf's record as it is) and the picked
//   item's `price` (float): the customer copies the one to the other when it takes an item and
//   hands the price on as Money (`PickedItem::cost`, `Customer::priceOf`, `removePicked`).
// - Figures kept as float fields for the scene and the automation protocol: the counter's
//   `totalPrice`; the terminal's `totalPrice`, `cashReceived`, `changeToGive`, `changeGiven`; the
//   cart's `totalPrice`; a product row's `totalPrice`. Written from the Money the component counts
//   with, never read back.
// - Float fields read where they are charged: a product row's `boxPrice`, the delivery desk's
//   `deliveryCharges`; the dealer's `storePrice` is whole dollars.
// - Float signatures, converting on entry: `Coins::Purchase(float)` and `Coins::Addcoins(float)`
//   (and `CoinsDesk`'s and `ManageCoins`' own), beside `CoinsDesk::spend` and `CoinsDesk::credit`;
//   `PaymentManager::ReceivePayment(Customer&, float, bool)`, `PaymentManager::AddChange(float)`
//   (a denomination button's amount); `OnlineStoreManager::AddToCart(Product&, float, int)`.
//   The events between them, `CheckOutCounter::receivePayment` and `Product::addToCart`, carry Money.
// - The balance in the save ("Coins", a REAL of dollars): `ManageCoins` reads and writes it through
//   `fromDollars` and `dollars()`; the level rewards add whole dollars to it directly. The day's
//   figures are saved as whole cents (`DayLedger`).
// - Labels: `MoneyText`'s forms for Money write exactly what its float forms wrote.
#pragma once
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

class Money {
public:
    // The largest amount, in dollars, taken from a dollar figure (a double holds every cent to it).
    static constexpr double kMostDollars = 1.0e13;

    constexpr Money() = default;
    static constexpr Money fromCents(int64_t cents) { return Money(cents); }
    static constexpr Money fromWholeDollars(int64_t dollars) { return Money(dollars * 100); }
    // A dollar figure to the nearest cent, ties to the even neighbour. None when it is not finite or
    // beyond ±kMostDollars.
    static std::optional<Money> fromDollars(double dollars);

    constexpr int64_t cents() const { return cents_; }
    // The dollars as a double (exact to the cent) and as a float (for the float fields).
    double dollars() const { return double(cents_) / 100.0; }
    float dollarsFloat() const { return float(dollars()); }
    // Whole dollars, truncated toward zero: 14999 -> 149, -1290 -> -12.
    constexpr int64_t wholeDollars() const { return cents_ / 100; }
    // Two decimals, a point as the separator: 3503 -> "35.03", -50 -> "-0.50".
    std::string text() const;

    constexpr Money operator+(Money o) const { return Money(cents_ + o.cents_); }
    constexpr Money operator-(Money o) const { return Money(cents_ - o.cents_); }
    constexpr Money operator-() const { return Money(-cents_); }
    constexpr Money operator*(int64_t n) const { return Money(cents_ * n); }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(int64_t cents) : cents_(cents) {}
    int64_t cents_ = 0;
};

// "$12.34", for test messages and logs.
std::ostream& operator<<(std::ostream& out, Money money);
