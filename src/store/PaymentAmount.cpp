#include "store/PaymentAmount.h"

#include "platform/Numbers.h"

#include <cmath>

namespace PaymentAmount {

std::optional<Money> toMoney(double amount) {
    if (!std::isfinite(amount) || std::fabs(amount) > kMaxAmount) return std::nullopt;
    return Money::fromDollars(amount);
}

std::optional<double> parseKeypad(std::string_view text) {
    if (text.empty() || text.size() > kMaxKeypadText) return std::nullopt;
    int digits = 0, points = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    // The reader takes "12." and ".5" as the decimal numbers they are; the grammar above already
    // ruled out everything it would read differently (signs, exponents, words).
    const std::optional<double> value = Numbers::parseDouble(text);
    if (!value || !(*value <= kMaxAmount)) return std::nullopt;
    return value;
}

} // namespace PaymentAmount
