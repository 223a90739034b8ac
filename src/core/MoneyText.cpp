/*
 * Turns float amounts into label text, with "0" for infinity and NaN, which have no integer value
 * to convert.
 */
#include "core/MoneyText.h"

#include <cmath>
#include <cstdio>

namespace MoneyText {

std::string integerPart(float amount) {
    if (!std::isfinite(amount)) return "0";
    return std::to_string(static_cast<long long>(std::trunc(double(amount))));
}

std::string decimal(float amount) {
    if (!std::isfinite(amount)) return "0";
    char buffer[32];
    // Amounts too long for seven digits switch to exponent form: 12345678 gives "1.234568e+07".
    std::snprintf(buffer, sizeof buffer, "%.7g", double(amount));
    return buffer;
}

} // namespace MoneyText
