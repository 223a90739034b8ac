// Toolchain.h — the few places where the compilers the game is built with differ, bridged once so
// the rest of the code is written for C++20 alone. The web build's C++ library (Emscripten's)
// still keeps the coroutine types in std::experimental (its compiler looks for them there too) and
// has no std::bit_cast yet, which its compiler's builtin gives.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The compiler warns at every coroutine that the experimental types are deprecated; they are what
// this library has, so the warning stays off for the rest of each file that includes this one.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif

#include <bit>
#include <type_traits>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif
