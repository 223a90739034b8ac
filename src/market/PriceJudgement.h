// PriceJudgement.h — how a shopper judges a shelf price against the market: the chance to take an
// item, and the standing the price panel shows. The ratio is the shelf price over the market price.
#pragma once
#include "platform/Math.h"

#include <string_view>

namespace PriceJudgement {

// The chance (0..1) that a shopper takes an item priced at `ratio` times the market: exactly 1 at
// or below the market, falling smoothly (smoothstep) to 0 at `limit` and above. A limit of 1 or
// less makes any price above the market refused.
float takeChance(float ratio, float limit);

enum class Standing { Below, Fair, High, FarTooHigh };
// Below the market by more than 2 %; fair up to 5 % over; high up to half-way to the limit; far
// too high beyond.
Standing standing(float ratio, float limit);
// "Below market", "Fair", "High", "Far too high".
std::string_view words(Standing standing);
Color colour(Standing standing);

} // namespace PriceJudgement
