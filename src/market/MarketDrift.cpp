#include "market/MarketDrift.h"

#include <algorithm>
#include <cmath>

namespace MarketDrift {

namespace {
// SplitMix64's finaliser: a well-spread 64-bit hash of the three inputs.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}
} // namespace

int32_t dailyStep(uint64_t seed, int32_t day, int32_t goodsId) {
    const uint64_t h = mix(mix(mix(seed) ^ uint64_t(uint32_t(day))) ^ uint64_t(uint32_t(goodsId)));
    return int32_t(h % uint64_t(2 * kMaxDailyStep + 1)) - kMaxDailyStep;
}

int32_t next(int32_t drift, uint64_t seed, int32_t day, int32_t goodsId) {
    const int64_t from = std::clamp(drift, kLowest, kHighest);
    // The step is cut toward zero, so no day moves by more than kMaxDailyStep of the day before.
    const int64_t moved = from + from * dailyStep(seed, day, goodsId) / kOne;
    return int32_t(std::clamp<int64_t>(moved, kLowest, kHighest));
}

int64_t priceCents(int64_t costCents, float marginPercent, int32_t drift) {
    const double base = double(costCents) * (100.0 + double(marginPercent)) / 100.0;
    const auto drifted = int64_t(std::llround(base * double(std::clamp(drift, kLowest, kHighest)) / kOne));
    const int64_t floor = (costCents * kFloorPermille + 999) / 1000;
    return std::max(drifted, floor);
}

} // namespace MarketDrift
