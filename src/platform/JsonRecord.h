// JsonRecord.h — the JSON text of records that list their fields with FIELDS(...): saves such as
// the shelf and delivery lists, and anything else the game writes as JSON.
//
//   JsonRecord::toJson(record)        compact text, members in declaration order
//   JsonRecord::fromJson(text, record) false (and a logged error) for text that is not JSON or
//                                      does not have the record's shape; the record is then left
//                                      as it was. Absent members keep their value, unknown ones
//                                      are ignored. Nothing throws.
//
// Integers are written as integers; floats in the shortest form that reads back to the same
// float (83.33334), and a whole float keeps its decimal point (25.0) so it stays a float.
#pragma once
#include "platform/Fields.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace JsonRecord {

std::string dump(const Json& json);
// Parses text; false with a logged error naming `what` when it is not JSON.
bool parse(std::string_view text, Json& json, const char* what);
void logWrongShape(const char* what);

template <class T> const char* nameOf() {
    if constexpr (HasFields<T>::value)
        return T::kTypeName;
    else
        return "value";
}

template <class T> std::string toJson(const T& record) {
    return dump(FieldJson<T>::write(record));
}

template <class T> bool fromJson(std::string_view text, T& record) {
    Json json;
    if (!parse(text, json, nameOf<T>())) return false;
    if constexpr (std::is_copy_assignable_v<T>) {
        // Read into a copy, so a record that fails half-way is not left half-changed.
        T copy = record;
        if (!FieldJson<T>::read(json, copy)) {
            logWrongShape(nameOf<T>());
            return false;
        }
        record = std::move(copy);
    } else if (!FieldJson<T>::read(json, record)) {
        // Records that hold references (Serialization) read each list whole or not at all.
        logWrongShape(nameOf<T>());
        return false;
    }
    return true;
}

} // namespace JsonRecord

// Wraps the caller's list as the one field "target": {"target":[...]}. It holds the list itself,
// not a copy, so reading fills the caller's list and ToList() gives it back.
template <class T> class Serialization {
public:
    std::vector<T>& target;

    explicit Serialization(std::vector<T>& list) : target(list) {}
    std::vector<T>& ToList() const { return target; }

    FIELDS(Serialization, target)
};
