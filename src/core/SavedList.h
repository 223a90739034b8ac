// SavedList.h — a list kept in the preference store as the JSON of a Serialization ({"target":[...]}),
// the form of the shelf and delivery saves.
#pragma once
#include "platform/JsonRecord.h"
#include "platform/Prefs.h"

#include <string_view>
#include <vector>

namespace SavedList {

enum class Read {
    Absent,    // no such key
    Done,      // every element read
    Partial,   // the valid elements read; `rejected` others left out
    Unreadable // not a {"target":[...]} text at all; the list is left as it was
};

struct ReadResult {
    Read status = Read::Absent;
    int rejected = 0; // elements of the wrong shape or refused by the caller's check
};

// Writes the list under `key`; the store is not flushed.
template <class T> void write(Prefs& prefs, std::string_view key, std::vector<T>& list) {
    Serialization<T> wrapper(list);
    prefs.setString(key, JsonRecord::toJson(wrapper));
}

// Reads the list under `key` into `list` element by element: one damaged element (a string among
// IDs, a count out of range, anything `valid` refuses) costs that element only, never the list.
template <class T, class Valid>
ReadResult read(const Prefs& prefs, std::string_view key, std::vector<T>& list, Valid valid) {
    if (!prefs.hasKey(key)) return {Read::Absent, 0};
    const Json json = Json::parse(prefs.getString(key), nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("target") || !json["target"].is_array())
        return {Read::Unreadable, 0};
    std::vector<T> out;
    int rejected = 0;
    for (const Json& element : json["target"]) {
        T value{};
        if (FieldJson<T>::read(element, value) && valid(value))
            out.push_back(std::move(value));
        else
            ++rejected;
    }
    list = std::move(out);
    return {rejected ? Read::Partial : Read::Done, rejected};
}

template <class T> ReadResult read(const Prefs& prefs, std::string_view key, std::vector<T>& list) {
    return read(prefs, key, list, [](const T&) { return true; });
}

} // namespace SavedList
