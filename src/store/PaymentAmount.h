// PaymentAmount.h — money as the payment terminal counts it: amounts in whole cents, compared to
// the cent, and the card keypad's text read as an amount. Bill totals and the balance are 32-bit
// floats; everything the terminal adds up or compares goes through cents here, never through
// float equality.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PaymentAmount {

// The largest amount the terminal handles, in dollars; a bill or a keypad amount beyond it is
// refused (a 32-bit float no longer holds every cent far above it).
constexpr double kMaxAmount = 1'000'000.0;
constexpr int64_t kMaxCents = 100'000'000;
// Longest keypad text read as an amount, in characters ("1000000.00" has ten).
constexpr size_t kMaxKeypadText = 16;

// Whole cents of an amount: widened to double and rounded to two decimals, ties to the even
// neighbour. None for a non-finite amount or one beyond ±kMaxAmount.
std::optional<int64_t> toCents(double amount);
// The amount of a number of cents as the balance holds it.
float fromCents(int64_t cents);
// Two decimals, a point as the separator: 3503 -> "35.03", -50 -> "-0.50".
std::string centsText(int64_t cents);
// Both amounts are valid and round to the same cent.
bool sameCent(double a, double b);

// The keypad text as an amount: digits with at most one point and at least one digit ("12",
// "12.5", ".5", "12."), at most kMaxKeypadText characters and at most kMaxAmount. Anything else
// (empty, "1.2.3", "1e5", "-1", "nan", "inf", spaces, a very long text) is none.
std::optional<double> parseKeypad(std::string_view text);

} // namespace PaymentAmount
