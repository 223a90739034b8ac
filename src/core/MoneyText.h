// MoneyText.h — the one way money is written on labels. Prices are 32-bit floats; the balance is
// kept at double precision.
#pragma once
#include <string>

namespace MoneyText {

// The integer part, truncated toward zero, no separators: 149.99 -> "149", -12.9 -> "-12".
std::string integerPart(double amount); // a float amount reads the same
// Up to seven significant digits: 100 -> "100", 250/3 -> "83.33334".
std::string decimal(float amount);
// "$" + the integer part.
inline std::string wholeDollars(float amount) {
    return "$" + integerPart(amount);
}
// "$" + the decimal form.
inline std::string decimalDollars(float amount) {
    return "$" + decimal(amount);
}

} // namespace MoneyText
