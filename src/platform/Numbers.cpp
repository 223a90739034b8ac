#include "platform/Numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// printf's %g with ever more digits until the text reads back as the value: the first that does is
// the shortest (the C library rounds correctly both ways, so no shorter text can read back).
template <class T, class Read> std::string shortestOf(T value, int maxDigits, Read read) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[40];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (read(text) == value) break;
    }
    return text;
}

// The grammar of parseDouble; true when all of `text` is one plain decimal number.
bool isPlainDecimal(std::string_view text) {
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - from;
    };
    if (i < text.size() && text[i] == '-') ++i;
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

} // namespace

namespace Numbers {

std::string shortest(float value) {
    // 9 significant digits always read back as the same float.
    return shortestOf(value, 9, [](const char* t) { return std::strtof(t, nullptr); });
}

std::string shortest(double value) {
    return shortestOf(value, 17, [](const char* t) { return std::strtod(t, nullptr); });
}

std::optional<double> parseDouble(std::string_view text) {
    if (text.size() > 400 || !isPlainDecimal(text)) return std::nullopt;
    const std::string copy(text); // strtod wants the text to end where the number does
    // Past the range reads as infinity (refused); below it, as the nearest tiny value, which is kept.
    const double value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<float> parseFloat(std::string_view text) {
    if (text.size() > 400 || !isPlainDecimal(text)) return std::nullopt;
    const std::string copy(text);
    const float value = std::strtof(copy.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace Numbers
