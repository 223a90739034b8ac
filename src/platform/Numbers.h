// Numbers.h — decimal text for floating-point numbers, the same in every build: the shortest text
// that reads back as exactly the same value, and a strict reader of plain decimal numbers.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Numbers {

// The shortest decimal text that reads back as exactly `value`: "0.1", "83.33334", "1e-07", "-0".
// Not-a-number and the infinities give "nan", "inf" and "-inf".
std::string shortest(float value);
std::string shortest(double value);

// The whole of `text` as a finite decimal number: an optional '-', digits with an optional point
// ("12", "12.", ".5", "0.25") and an optional exponent ("1e3", "2.5E-2"). Anything else (spaces,
// '+', hexadecimal, "inf", "nan", characters after the number, a value out of range) gives nothing.
std::optional<double> parseDouble(std::string_view text);
std::optional<float> parseFloat(std::string_view text);

} // namespace Numbers
