// MoneyText.h — the one way money is written on labels. Money writes as the float and double
// figures of the scene's fields write, so a label reads the same whichever form it is given.
#pragma once
#include "core/Money.h"

#include <string>

namespace MoneyText {

// The integer part, truncated toward zero, no separators: 149.99 -> "149", -12.9 -> "-12".
std::string integerPart(double amount); // a float amount reads the same
// Up to seven significant digits: 100 -> "100", 250/3 -> "83.33334".
std::string decimal(float amount);
// The same for Money: its whole dollars, and its amount as a float would write.
std::string integerPart(Money amount);
std::string decimal(Money amount);
// "$" + the integer part.
inline std::string wholeDollars(float amount) {
    return "$" + integerPart(amount);
}
inline std::string wholeDollars(Money amount) {
    return "$" + integerPart(amount);
}
// "$" + the decimal form.
inline std::string decimalDollars(float amount) {
    return "$" + decimal(amount);
}
inline std::string decimalDollars(Money amount) {
    return "$" + decimal(amount);
}

} // namespace MoneyText
