#include "core/Money.h"

#include <cmath>
#include <cstdio>
#include <ostream>

std::optional<Money> Money::fromDollars(double dollars) {
    if (!std::isfinite(dollars) || std::fabs(dollars) > kMostDollars) return std::nullopt;
    // nearbyint follows the default rounding mode, round half to even.
    return Money(static_cast<int64_t>(std::nearbyint(dollars * 100.0)));
}

std::string Money::text() const {
    const bool negative = cents_ < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents_) : static_cast<uint64_t>(cents_);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned long long>(magnitude % 100));
    return buffer;
}

std::ostream& operator<<(std::ostream& out, Money money) {
    return out << '$' << money.text();
}
