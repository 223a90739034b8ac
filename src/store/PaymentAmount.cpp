#include "store/PaymentAmount.h"

#include "platform/Numbers.h"

#include <cmath>
#include <cstdio>

namespace PaymentAmount {

std::optional<int64_t> toCents(double amount) {
    if (!std::isfinite(amount) || std::fabs(amount) > kMaxAmount) return std::nullopt;
    // nearbyint follows the default rounding mode, round half to even.
    return static_cast<int64_t>(std::nearbyint(amount * 100.0));
}

float fromCents(int64_t cents) {
    return static_cast<float>(static_cast<double>(cents) / 100.0);
}

std::string centsText(int64_t cents) {
    const bool negative = cents < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned long long>(magnitude % 100));
    return buffer;
}

bool sameCent(double a, double b) {
    const auto ca = toCents(a), cb = toCents(b);
    return ca && cb && *ca == *cb;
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
