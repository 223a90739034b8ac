#include "platform/replay/SavedState.h"

#include "platform/Prefs.h"

#include <cstring>
#include <type_traits>

namespace replay {

// The store keeps each key in one of three types; a reader of another type gets its default, so
// two defaults that differ tell the type.
std::vector<SavedValue> savedState(const Prefs& prefs) {
    std::vector<SavedValue> out;
    for (const std::string& key : prefs.keys()) {
        SavedValue v{key, {}};
        if (prefs.getInt(key, 0) == prefs.getInt(key, 1)) {
            v.value = prefs.getInt(key);
        } else {
            const double a = prefs.getDouble(key, 0.0), b = prefs.getDouble(key, 1.0);
            if (std::memcmp(&a, &b, sizeof a) == 0)
                v.value = a;
            else
                v.value = prefs.getString(key);
        }
        out.push_back(std::move(v));
    }
    return out;
}

void restoreSavedState(Prefs& prefs, const std::vector<SavedValue>& saved) {
    for (const SavedValue& v : saved) {
        if (const auto* i = std::get_if<int32_t>(&v.value))
            prefs.setInt(v.key, *i);
        else if (const auto* d = std::get_if<double>(&v.value))
            prefs.setDouble(v.key, *d);
        else
            prefs.setString(v.key, std::get<std::string>(v.value));
    }
}

uint64_t hashSavedState(const Prefs& prefs) {
    uint64_t h = fnv1a(nullptr, 0);
    for (const SavedValue& v : savedState(prefs)) {
        h = fnv1a(v.key.data(), v.key.size(), h);
        std::visit(
            [&h](const auto& value) {
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
                    h = fnv1a(value.data(), value.size(), h);
                else
                    h = fnv1a(&value, sizeof value, h);
            },
            v.value);
    }
    return h;
}

} // namespace replay
