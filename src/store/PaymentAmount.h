// PaymentAmount.h — money as the payment terminal takes it: the bills it handles, and the card
// keypad's text read as an amount. Everything the terminal adds up or compares is Money.
#pragma once
#include "core/Money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PaymentAmount {

// The largest amount the terminal handles, in dollars; a bill or a keypad amount beyond it is
// refused (a 32-bit float no longer holds every cent far above it).
constexpr double kMaxAmount = 1'000'000.0;
constexpr Money kMost = Money::fromWholeDollars(1'000'000);
// Longest keypad text read as an amount, in characters ("1000000.00" has ten).
constexpr size_t kMaxKeypadText = 16;

// An amount as the terminal takes it: widened to double and rounded to the cent, ties to the even
// neighbour. None for a non-finite amount or one beyond ±kMaxAmount.
std::optional<Money> toMoney(double amount);

// The keypad text as an amount: digits with at most one point and at least one digit ("12",
// "12.5", ".5", "12."), at most kMaxKeypadText characters and at most kMaxAmount. Anything else
// (empty, "1.2.3", "1e5", "-1", "nan", "inf", spaces, a very long text) is none.
std::optional<double> parseKeypad(std::string_view text);

} // namespace PaymentAmount
