// SavedState.h — the preference store's contents as a recording keeps them: every key with its
// value and type, and a hash of them all.
#pragma once
#include "platform/replay/ReplayFile.h"

#include <cstdint>
#include <vector>

class Prefs;

namespace replay {
std::vector<SavedValue> savedState(const Prefs& prefs);
// Puts every value in place (written at the end of the frame, like any change).
void restoreSavedState(Prefs& prefs, const std::vector<SavedValue>& saved);
uint64_t hashSavedState(const Prefs& prefs);
} // namespace replay
