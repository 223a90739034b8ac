// MarketDrift.h — the day-to-day walk of the market prices. Each kind of goods has a drift, a
// ratio to its base market price (cost plus the catalog's margin) in ten-thousandths; every day it
// moves by a seeded step of at most kMaxDailyStep and stays within kMaxTotalDrift of the base.
// A market price never falls below kFloorPermille of the cost, so selling at market earns.
// Pure integer arithmetic: the same seed, day and goods give the same walk on every machine.
#pragma once
#include <cstdint>

namespace MarketDrift {

inline constexpr int32_t kOne = 10000;          // a drift of 1: the base market price
inline constexpr int32_t kMaxDailyStep = 500;   // ±5 % a day, of the day before
inline constexpr int32_t kMaxTotalDrift = 2000; // ±20 % of the base in all
inline constexpr int32_t kLowest = kOne - kMaxTotalDrift;
inline constexpr int32_t kHighest = kOne + kMaxTotalDrift;
inline constexpr int64_t kFloorPermille = 1050; // the market price is at least 1.05x the cost

// The step of one day for one kind of goods, in ten-thousandths of the day before: -500..500.
int32_t dailyStep(uint64_t seed, int32_t day, int32_t goodsId);
// The drift after the day's step; a drift outside the bounds (a damaged save) is brought inside.
int32_t next(int32_t drift, uint64_t seed, int32_t day, int32_t goodsId);
// The market price of one item in cents: the cost with the margin (percent) under the drift,
// to the nearest cent, and never below the floor over the cost (rounded up).
int64_t priceCents(int64_t costCents, float marginPercent, int32_t drift);

} // namespace MarketDrift
