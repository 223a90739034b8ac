#include "core/MoneyText.h"

#include <cmath>
#include <cstdio>

namespace MoneyText {

std::string integerPart(double amount) {
    if (!std::isfinite(amount)) return "0";
    if (std::fabs(amount) >= 9.0e18) return amount > 0 ? "9000000000000000000" : "-9000000000000000000";
    return std::to_string(static_cast<long long>(std::trunc(amount)));
}

std::string decimal(float amount) {
    if (!std::isfinite(amount)) return "0";
    char buffer[32];
    // Amounts too long for seven digits switch to exponent form: 12345678 gives "1.234568e+07".
    std::snprintf(buffer, sizeof buffer, "%.7g", double(amount));
    return buffer;
}

std::string integerPart(Money amount) {
    return std::to_string(amount.wholeDollars());
}

std::string decimal(Money amount) {
    return decimal(amount.dollarsFloat());
}

} // namespace MoneyText
