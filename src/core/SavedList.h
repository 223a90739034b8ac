// SavedList.h — a list kept in the preference store as the JSON of a Serialization ({"target":[...]}),
// the form of the shelf and delivery saves.
#pragma once
#include "platform/JsonRecord.h"
#include "platform/Prefs.h"

#include <string_view>
#include <vector>

namespace SavedList {

enum class Read { Absent, Done, Unreadable };

// Writes the list under `key`; the store is not flushed.
template <class T> void write(Prefs& prefs, std::string_view key, std::vector<T>& list) {
    Serialization<T> wrapper(list);
    prefs.setString(key, JsonRecord::toJson(wrapper));
}

// Reads the list under `key` into `list`; Absent and Unreadable leave it as it was.
template <class T> Read read(const Prefs& prefs, std::string_view key, std::vector<T>& list) {
    if (!prefs.hasKey(key)) return Read::Absent;
    Serialization<T> wrapper(list);
    return JsonRecord::fromJson(prefs.getString(key), wrapper) ? Read::Done : Read::Unreadable;
}

} // namespace SavedList
