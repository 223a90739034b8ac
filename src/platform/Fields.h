// Fields.h — listing a record's or component's fields once.
//
//   FIELDS(Thermostat, targetCelsius, hysteresis, heater)
//
// inside a class gives it: typeName(); visitFields(self, visitor), which calls visitor(name, field)
// in declaration order (the JSON records use it); reflect(FieldSink&) for inspection and the
// automation protocol; and, for components, cloneComponent() (a copy through the copy
// constructor). FIELDS_DERIVED(Type, Base, ...) lists a derived type's own fields after its
// base's. BINDABLE(Type, methodA, methodB) registers the methods that scene controls and the
// automation protocol may call by name.
#pragma once
#include "platform/Math.h"
#include "platform/Numbers.h"
#include "platform/Ref.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

using Json = nlohmann::ordered_json;

// ---- Preprocessor iteration ------------------------------------------------------------------
#define SK_PARENS ()
// A macro cannot expand itself recursively, so the list is walked by rescanning the text. Four
// levels of four give 256 innermost rescans, and each further list item uses one up. A list too
// long for that would leave an unexpanded SK_FOR_EACH_AGAIN in the code and fail to compile.
#define SK_EXPAND(...) SK_EXPAND4(SK_EXPAND4(SK_EXPAND4(SK_EXPAND4(__VA_ARGS__))))
#define SK_EXPAND4(...) SK_EXPAND3(SK_EXPAND3(SK_EXPAND3(SK_EXPAND3(__VA_ARGS__))))
#define SK_EXPAND3(...) SK_EXPAND2(SK_EXPAND2(SK_EXPAND2(SK_EXPAND2(__VA_ARGS__))))
#define SK_EXPAND2(...) SK_EXPAND1(SK_EXPAND1(SK_EXPAND1(SK_EXPAND1(__VA_ARGS__))))
#define SK_EXPAND1(...) __VA_ARGS__
// __VA_OPT__ makes an empty list expand to nothing, so a type may list no fields.
#define SK_FOR_EACH(macro, ...) __VA_OPT__(SK_EXPAND(SK_FOR_EACH_HELPER(macro, __VA_ARGS__)))
// SK_FOR_EACH_AGAIN is not followed by a parenthesis until SK_PARENS has expanded, so it waits for
// the next rescan. For the list a, b the first scan gives macro(a) SK_FOR_EACH_AGAIN () (macro,
// b), and the next turns the rest into macro(b).
#define SK_FOR_EACH_HELPER(macro, a1, ...)                                                                   \
    macro(a1) __VA_OPT__(SK_FOR_EACH_AGAIN SK_PARENS(macro, __VA_ARGS__))
#define SK_FOR_EACH_AGAIN() SK_FOR_EACH_HELPER

// ---- Remapping references when a tree is cloned ------------------------------------------------
// Maps a handle inside the original tree to the handle of its copy; others stay as they are.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    virtual ObjectHandle map(ObjectHandle original) const = 0;
};

// ---- The JSON face of a field type -------------------------------------------------------------
// FieldJson<T>::write gives the JSON value; read fills the field and returns false when the JSON
// has the wrong shape (the field then keeps what it could take). remap points references inside a
// cloned tree at the copies.
template <class T, class = void> struct FieldJson;

// Detected by the kTypeName constant that FIELDS and FIELDS_DERIVED define. An inherited constant
// counts too, so a subclass without its own list is handled as its base, with the base's fields
// only.
template <class T, class = void> struct HasFields : std::false_type {};
template <class T> struct HasFields<T, std::void_t<decltype(T::kTypeName)>> : std::true_type {};

template <class T> struct IsFieldList : std::false_type {};
template <class T> struct IsFieldList<std::vector<T>> : std::true_type {};
template <class T, size_t N> struct IsFieldList<std::array<T, N>> : std::true_type {};
template <class T> struct IsFieldRef : std::false_type {};
template <class T> struct IsFieldRef<Ref<T>> : std::true_type {};

// Floats are written in their shortest round-trip form (83.33334, not 83.33333587646484).
inline Json floatToJson(float value) {
    if (!std::isfinite(value)) return Json(0.0);
    return Json(Numbers::parseDouble(Numbers::shortest(value)).value_or(0.0));
}

template <> struct FieldJson<bool> {
    static Json write(bool v) { return Json(v); }
    // A number counts as true unless it is 0; a string or null is refused and leaves the field
    // alone.
    static bool read(const Json& j, bool& v) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number())
            v = j.get<double>() != 0.0;
        else
            return false;
        return true;
    }
    static void remap(bool&, const RefRemap&) {}
};

// Integers take JSON integers, whole-number floats (2.0) and booleans; a fraction (10.5) or a value
// outside the field's range is the wrong shape rather than a silently cut or wrapped conversion.
template <class T> bool readJsonInteger(const Json& j, T& v) {
    // This test must come first: the library's is_number_integer is also true for unsigned values,
    // and reading 18446744073709551615 as int64_t would give -1.
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        // std::in_range compares by value whatever the signedness: 3000000000 is refused for an
        // int32_t, and -1 for any unsigned type.
        if (!std::in_range<T>(u)) return false;
        v = T(u);
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t i = j.get<int64_t>();
        if (!std::in_range<T>(i)) return false;
        v = T(i);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // NaN stops here because it is unequal to itself. An infinity equals its own trunc, so it
        // passes this line and is turned away by the range test below.
        if (d != std::trunc(d)) return false; // also refuses NaN and infinities
        constexpr double lowest = double(std::numeric_limits<T>::min());
        // The upper bound is exclusive because the largest 64-bit integers have no exact double:
        // for int64_t the maximum already rounds up to 2^63, and adding 1 leaves it there. Testing
        // d < 2^63 is then exact, where d <= max would let 2^63 through to an undefined cast. For
        // int32_t the bound is 2147483648.
        constexpr double beyond = double(std::numeric_limits<T>::max()) + 1.0;
        if (!(d >= lowest && d < beyond)) return false; // also refuses NaN
        v = T(d);
        return true;
    }
    if (j.is_boolean()) {
        v = T(j.get<bool>());
        return true;
    }
    return false;
}

// std::in_range does not take character types, so a plain char field will not compile; int8_t and
// uint8_t work.
template <class T> struct FieldJson<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json write(T v) { return Json(v); }
    static bool read(const Json& j, T& v) { return readJsonInteger(j, v); }
    static void remap(T&, const RefRemap&) {}
};

template <class T> struct FieldJson<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Json write(T v) {
        if constexpr (std::is_same_v<T, float>)
            return floatToJson(v);
        else
            return Json(std::isfinite(v) ? double(v) : 0.0);
    }
    // A number beyond the field's range (1e39 in a float) is refused, not read as infinity.
    static bool read(const Json& j, T& v) {
        if (!j.is_number()) return false;
        const double d = j.get<double>();
        // Compared while still a double, since converting an out-of-range value to the narrower
        // type is undefined. Precision may still be lost: 0.1 becomes the nearest float.
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<T>::max())) return false;
        v = T(d);
        return true;
    }
    static void remap(T&, const RefRemap&) {}
};

template <class T> struct FieldJson<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Json write(T v) { return Json(static_cast<std::underlying_type_t<T>>(v)); }
    static bool read(const Json& j, T& v) {
        std::underlying_type_t<T> raw{};
        // The is_number test keeps booleans out, which readJsonInteger alone would take as 0 or 1.
        // The number is not compared with the enumerators, so a value that names none of them is
        // stored as it is.
        if (!j.is_number() || !readJsonInteger(j, raw)) return false;
        v = static_cast<T>(raw);
        return true;
    }
    static void remap(T&, const RefRemap&) {}
};

template <> struct FieldJson<std::string> {
    static Json write(const std::string& v) { return Json(v); }
    static bool read(const Json& j, std::string& v) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    }
    static void remap(std::string&, const RefRemap&) {}
};

namespace fields_detail {
// The names must cover n entries, and V must allow indexing up to n - 1. The ordered JSON type
// keeps the keys in x, y, z, w order.
template <class V> Json writeComponents(const V& v, const char* const* names, int n) {
    Json j = Json::object();
    for (int i = 0; i < n; ++i)
        j[names[i]] = floatToJson(v[i]);
    return j;
}
// Takes an array or an object and changes only the components it finds as numbers. Reading [1,
// "a", 3] into (7, 8, 9) gives (1, 8, 3) and still returns true, so true does not mean that each
// component was set. Extra array elements are ignored.
template <class V> bool readComponents(const Json& j, V& v, const char* const* names, int n) {
    if (j.is_array()) {
        for (int i = 0; i < n && i < int(j.size()); ++i)
            if (j[size_t(i)].is_number()) v[i] = j[size_t(i)].get<float>();
        return true;
    }
    if (!j.is_object()) return false;
    for (int i = 0; i < n; ++i) {
        // An absent key keeps the old component: {"y": 5} changes y alone.
        auto it = j.find(names[i]);
        if (it != j.end() && it->is_number()) v[i] = it->template get<float>();
    }
    return true;
}
inline constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
} // namespace fields_detail

template <> struct FieldJson<Vec2> {
    static Json write(const Vec2& v) { return fields_detail::writeComponents(v, fields_detail::kXyzw, 2); }
    static bool read(const Json& j, Vec2& v) {
        return fields_detail::readComponents(j, v, fields_detail::kXyzw, 2);
    }
    static void remap(Vec2&, const RefRemap&) {}
};
template <> struct FieldJson<Vec3> {
    static Json write(const Vec3& v) { return fields_detail::writeComponents(v, fields_detail::kXyzw, 3); }
    static bool read(const Json& j, Vec3& v) {
        return fields_detail::readComponents(j, v, fields_detail::kXyzw, 3);
    }
    static void remap(Vec3&, const RefRemap&) {}
};
template <> struct FieldJson<Vec4> {
    static Json write(const Vec4& v) { return fields_detail::writeComponents(v, fields_detail::kXyzw, 4); }
    static bool read(const Json& j, Vec4& v) {
        return fields_detail::readComponents(j, v, fields_detail::kXyzw, 4);
    }
    static void remap(Vec4&, const RefRemap&) {}
};
template <> struct FieldJson<Color> {
    static Json write(const Color& c) {
        return Json{{"r", floatToJson(c.r)},
                    {"g", floatToJson(c.g)},
                    {"b", floatToJson(c.b)},
                    {"a", floatToJson(c.a)}};
    }
    static bool read(const Json& j, Color& c) {
        // Unlike the vectors, a colour is not read from an array.
        if (!j.is_object()) return false;
        float* parts[] = {&c.r, &c.g, &c.b, &c.a};
        const char* names[] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            auto it = j.find(names[i]);
            if (it != j.end() && it->is_number()) *parts[i] = it->get<float>();
        }
        return true;
    }
    static void remap(Color&, const RefRemap&) {}
};

// References are shown as the path of their target's game object (or null). They cannot be set
// from JSON: a scene wires them.
Json refToJson(const Object* target);

template <class T> struct FieldJson<Ref<T>> {
    // Through the handle, so a field may reference a type that is only forward-declared.
    static Json write(const Ref<T>& r) { return refToJson(Object::resolve(r.handle())); }
    // As a result a list of references refuses any array with elements, but accepts an empty one
    // and is emptied by it.
    static bool read(const Json&, Ref<T>&) { return false; }
    static void remap(Ref<T>& r, const RefRemap& m) { r.setHandle(m.map(r.handle())); }
};

template <class T> struct FieldJson<std::vector<T>> {
    static Json write(const std::vector<T>& list) {
        Json j = Json::array();
        for (const T& item : list)
            j.push_back(FieldJson<T>::write(item));
        return j;
    }
    static bool read(const Json& j, std::vector<T>& list) {
        if (!j.is_array()) return false;
        // Built aside and moved in at the end, so one bad element leaves the old list whole. The
        // new list replaces the old one instead of merging with it: members missing from a record
        // element get that type's defaults, not the values formerly at that position.
        std::vector<T> out;
        out.reserve(j.size());
        for (const Json& item : j) {
            T value{};
            if (!FieldJson<T>::read(item, value)) return false;
            out.push_back(std::move(value));
        }
        list = std::move(out);
        return true;
    }
    static void remap(std::vector<T>& list, const RefRemap& m) {
        // T& needs real elements, so a std::vector<bool>, whose elements are proxies, cannot be a
        // listed field of a reflected type.
        for (T& item : list)
            FieldJson<T>::remap(item, m);
    }
};

template <class T, size_t N> struct FieldJson<std::array<T, N>> {
    static Json write(const std::array<T, N>& list) {
        Json j = Json::array();
        for (const T& item : list)
            j.push_back(FieldJson<T>::write(item));
        return j;
    }
    static bool read(const Json& j, std::array<T, N>& list) {
        if (!j.is_array()) return false;
        // Read in place, unlike a vector: a short array keeps the tail, so [5] read into (1, 2, 3)
        // gives (5, 2, 3), and extra elements are ignored. On a bad element the earlier ones have
        // already changed.
        for (size_t i = 0; i < N && i < j.size(); ++i)
            if (!FieldJson<T>::read(j[i], list[i])) return false;
        return true;
    }
    static void remap(std::array<T, N>& list, const RefRemap& m) {
        for (T& item : list)
            FieldJson<T>::remap(item, m);
    }
};

// Records with FIELDS: a JSON object with the members in declaration order; absent members keep
// their value, unknown members are ignored.
template <class T> struct FieldJson<T, std::enable_if_t<HasFields<T>::value>> {
    static Json write(const T& record) {
        Json j = Json::object();
        // The visitor sees const fields here, and decay_t strips that to find the matching
        // FieldJson.
        T::visitFields(record, [&](const char* name, const auto& field) {
            j[name] = FieldJson<std::decay_t<decltype(field)>>::write(field);
        });
        return j;
    }
    static bool read(const Json& j, T& record) {
        if (!j.is_object()) return false;
        bool ok = true;
        // Each field is read before ok is consulted, so one bad member does not stop those after
        // it; false means some member failed, not that nothing changed. A null member counts as
        // absent. Reading back a record whose reference had a target therefore returns false, as
        // its path cannot be read, though the other members are filled.
        T::visitFields(record, [&](const char* name, auto& field) {
            auto it = j.find(name);
            if (it != j.end() && !it->is_null())
                ok = FieldJson<std::decay_t<decltype(field)>>::read(*it, field) && ok;
        });
        return ok;
    }
    static void remap(T& record, const RefRemap& m) {
        // Goes through each listed field whatever its type, so references inside nested records
        // and lists are reached too.
        T::visitFields(record, [&](const char*, auto& field) {
            FieldJson<std::decay_t<decltype(field)>>::remap(field, m);
        });
    }
};

// ---- Type-erased access for inspection and automation ------------------------------------------
enum class FieldKind { Bool, Integer, Float, String, Reference, List, Record, Other };

// The order matters: bool is itself an integral type and must be tested before the integers. Enums
// report Integer, matching how they are written. Vec3 and Color have a JSON form but no test here,
// so they do not get a kind of their own.
template <class T> constexpr FieldKind fieldKindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return FieldKind::Integer;
    else if constexpr (std::is_floating_point_v<T>)
        return FieldKind::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        return FieldKind::String;
    else if constexpr (IsFieldRef<T>::value)
        return FieldKind::Reference;
    else if constexpr (IsFieldList<T>::value)
        return FieldKind::List;
    else if constexpr (HasFields<T>::value)
        return FieldKind::Record;
    else
        return FieldKind::Other;
}

// One field with its type erased. The three functions cast the address back to the type they were
// made for, so they must be given the address from the same FieldInfo. It points into the
// inspected object and is valid only while that object lives.
struct FieldInfo {
    const char* name;
    FieldKind kind;
    void* address;
    Json (*get)(const void* address);
    bool (*set)(void* address, const Json& value);
    void (*remap)(void* address, const RefRemap& map);
};

class FieldSink {
public:
    virtual ~FieldSink() = default;
    virtual void field(const FieldInfo& info) = 0;

    // Lets a sink serve as the visitor of visitFields, which is how reflect works: each field
    // arrives here with its real type and leaves through the virtual call without it.
    template <class T> void operator()(const char* name, T& field) {
        // this-> is needed because the parameter hides the method of the same name. The lambdas
        // capture nothing, so they convert to the plain function pointers of FieldInfo.
        this->field(
            FieldInfo{name, fieldKindOf<T>(), &field,
                      [](const void* a) { return FieldJson<T>::write(*static_cast<const T*>(a)); },
                      [](void* a, const Json& j) { return FieldJson<T>::read(j, *static_cast<T*>(a)); },
                      [](void* a, const RefRemap& m) { FieldJson<T>::remap(*static_cast<T*>(a), m); }});
    }
};

// ---- Calling bindable methods by name ----------------------------------------------------------
namespace fields_detail {
template <class C, class R, class... A, size_t... I>
bool invokeWithJson(C* self, R (C::*method)(A...), const Json& args, Json& result, std::string& error,
                    std::index_sequence<I...>) {
    // Decayed types give a parameter such as const std::string& its own storage, which lasts
    // through the call. Each parameter type must be default-constructible and have a FieldJson.
    std::tuple<std::decay_t<A>...> values;
    // A method without parameters accepts any args, even null, and surplus arguments are ignored.
    if (sizeof...(A) > 0 && (!args.is_array() || args.size() < sizeof...(A))) {
        error = "expected " + std::to_string(sizeof...(A)) + " argument(s)";
        return false;
    }
    // Arguments are read from left to right and reading stops at the first failure; the method is
    // then not called, so a bad call has no effect on the object.
    bool ok = true;
    ((ok = ok && FieldJson<std::decay_t<A>>::read(args[I], std::get<I>(values))), ...);
    if (!ok) {
        error = "argument of the wrong type";
        return false;
    }
    if constexpr (std::is_void_v<R>) {
        (self->*method)(std::get<I>(values)...);
        // A void method reports null, so success is told by the return value and not by result.
        result = nullptr;
    } else {
        result = FieldJson<std::decay_t<R>>::write((self->*method)(std::get<I>(values)...));
    }
    return true;
}
} // namespace fields_detail

template <class C, class R, class... A>
bool invokeWithJson(C* self, R (C::*method)(A...), const Json& args, Json& result, std::string& error) {
    return fields_detail::invokeWithJson(self, method, args, result, error, std::index_sequence_for<A...>{});
}

// ---- The macros --------------------------------------------------------------------------------
#define SK_VISIT_FIELD(f) visitor(#f, self.f);

// The members FIELDS and FIELDS_DERIVED both give; `baseVisit` visits a base's fields first.
#define SK_FIELDS_MEMBERS(Type, baseVisit, baseIsA, ...)                                                     \
public:                                                                                                      \
    static constexpr const char* kTypeName = #Type;                                                          \
    /* the one name: a type local to a file that never asks for kTypeName still uses it here */              \
    const char* typeName() const {                                                                           \
        return kTypeName;                                                                                    \
    }                                                                                                        \
    /* this type, or one it extends by FIELDS_DERIVED, is called `name` */                                   \
    bool isA(std::string_view name) const {                                                                  \
        return name == #Type baseIsA;                                                                        \
    }                                                                                                        \
    template <class Self, class Visitor>                                                                     \
    static void visitFields([[maybe_unused]] Self& self, [[maybe_unused]] Visitor&& visitor) {               \
        baseVisit SK_FOR_EACH(SK_VISIT_FIELD, __VA_ARGS__)                                                   \
    }                                                                                                        \
    void reflect(FieldSink& sink) {                                                                          \
        visitFields(*this, sink);                                                                            \
    }                                                                                                        \
    Type* cloneComponent() const {                                                                           \
        return new Type(*this);                                                                              \
    }                                                                                                        \
    /* components of exactly this type: a phase's hook over a row of them, without the virtual table */      \
    using FieldsOwner = Type;                                                                                \
    template <class List, class Self = Type>                                                                 \
    static size_t runHooksOfKind(int phase, List& list, size_t first) {                                      \
        using Slot = typename List::value_type;                                                              \
        if (phase == Slot::kFixed)                                                                           \
            return Slot::runRow(list, first, [](auto* c) { static_cast<Self*>(c)->Self::fixedUpdate(); });   \
        if (phase == Slot::kUpdate)                                                                          \
            return Slot::runRow(list, first, [](auto* c) { static_cast<Self*>(c)->Self::update(); });        \
        return Slot::runRow(list, first, [](auto* c) { static_cast<Self*>(c)->Self::lateUpdate(); });        \
    }

#define FIELDS(Type, ...) SK_FIELDS_MEMBERS(Type, , , __VA_ARGS__)

// For a type that extends another listed type: the base's fields come first.
#define FIELDS_DERIVED(Type, Base, ...)                                                                      \
    SK_FIELDS_MEMBERS(Type, Base::visitFields(self, visitor);, || Base::isA(name), __VA_ARGS__)

#define SK_BIND_METHOD(m)                                                                                    \
    if (name == #m) return invokeWithJson(this, &SelfType::m, args, result, error);
#define SK_LIST_METHOD(m) names.emplace_back(#m);

#define BINDABLE(Type, ...)                                                                                  \
public:                                                                                                      \
    bool invokeBindable(std::string_view name, const Json& args, Json& result, std::string& error) {         \
        using SelfType = Type;                                                                               \
        SK_FOR_EACH(SK_BIND_METHOD, __VA_ARGS__)                                                             \
        return invokeBaseBindable(name, args, result, error);                                                \
    }                                                                                                        \
    void listBindables(std::vector<std::string>& names) const {                                              \
        SK_FOR_EACH(SK_LIST_METHOD, __VA_ARGS__)                                                             \
    }
