#include "market/PriceJudgement.h"

#include <algorithm>
#include <cmath>

namespace PriceJudgement {

float takeChance(float ratio, float limit) {
    if (!(ratio > 1.0f)) return 1.0f; // at or below the market, and a ratio that is not a number
    if (!(limit > 1.0f) || ratio >= limit) return 0.0f;
    const float t = (ratio - 1.0f) / (limit - 1.0f);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

Standing standing(float ratio, float limit) {
    if (ratio < 0.98f) return Standing::Below;
    if (ratio <= 1.05f) return Standing::Fair;
    const float halfWay = 1.0f + (std::max(limit, 1.05f) - 1.0f) * 0.5f;
    if (ratio <= halfWay) return Standing::High;
    return Standing::FarTooHigh;
}

std::string_view words(Standing s) {
    switch (s) {
    case Standing::Below:
        return "Below market";
    case Standing::Fair:
        return "Fair";
    case Standing::High:
        return "High";
    case Standing::FarTooHigh:
        return "Far too high";
    }
    return "";
}

Color colour(Standing s) {
    switch (s) {
    case Standing::Below:
        return Color::fromHex(0x4aa3df);
    case Standing::Fair:
        return Color::fromHex(0x3fbf5f);
    case Standing::High:
        return Color::fromHex(0xf0a030);
    case Standing::FarTooHigh:
        return Color::fromHex(0xe04040);
    }
    return Color::white();
}

} // namespace PriceJudgement
