// LevelBook.h — the ten levels of the levels mode, one description each, in the town of Town.h.
#pragma once
#include "story/LevelDescription.h"

#include <vector>

namespace levelbook {

inline constexpr int kLevelCount = 10;

// The levels by number - 1.
const std::vector<LevelDescription>& levels();

} // namespace levelbook
