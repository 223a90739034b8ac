#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The standard library's shortest form is the reference where the desktop's library has it; the
// web build's has not, which is why the game has its own.
std::string referenceShortest(float value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TEST(NumbersTest, ShortestFloatReadsBackAndIsNoLongerThanTheStandardForm) {
    const float cases[] = {0.0f,
                           -0.0f,
                           0.1f,
                           1.0f / 3.0f,
                           83.33334f,
                           1e-7f,
                           123456789.0f,
                           16777217.0f,
                           -2.5f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::nextafter(1.0f, 2.0f)};
    for (const float value : cases) {
        SCOPED_TRACE(referenceShortest(value));
        const std::string text = Numbers::shortest(value);
        const std::optional<float> back = Numbers::parseFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, value) << text;
        EXPECT_EQ(std::signbit(*back), std::signbit(value)) << text;
        // Digits that carry the value, sign, point and exponent aside: never more than the standard's.
        auto significant = [](const std::string& t) {
            const std::string mantissa = t.substr(0, t.find_first_of("eE"));
            size_t n = 0;
            bool leading = true;
            for (char c : mantissa) {
                if (c < '0' || c > '9') continue;
                if (leading && c == '0') continue;
                leading = false;
                ++n;
            }
            return n;
        };
        EXPECT_LE(significant(text), significant(referenceShortest(value))) << text;
    }
    EXPECT_EQ(Numbers::shortest(0.1f), "0.1");
    EXPECT_EQ(Numbers::shortest(83.33334f), "83.33334");
    EXPECT_EQ(Numbers::shortest(0.1), "0.1");
    EXPECT_EQ(Numbers::shortest(std::nan("")), "nan");
    EXPECT_EQ(Numbers::shortest(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(NumbersTest, ParseTakesPlainDecimalNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {{"12", 12.0},
                          {"12.", 12.0},
                          {".5", 0.5},
                          {"-0.25", -0.25},
                          {"1e3", 1000.0},
                          {"2.5E-2", 0.025},
                          {"0", 0.0},
                          {"", std::nullopt},
                          {".", std::nullopt},
                          {"-", std::nullopt},
                          {"+1", std::nullopt},
                          {" 1", std::nullopt},
                          {"1 ", std::nullopt},
                          {"1e", std::nullopt},
                          {"1e+", std::nullopt},
                          {"0x10", std::nullopt},
                          {"inf", std::nullopt},
                          {"nan", std::nullopt},
                          {"1.2.3", std::nullopt},
                          {"1,5", std::nullopt},
                          {"1e999", std::nullopt},
                          {"12abc", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Numbers::parseDouble(c.text), c.value);
    }
    EXPECT_EQ(Numbers::parseFloat("1e39"), std::nullopt); // past the float range
    EXPECT_EQ(Numbers::parseFloat("0.1"), 0.1f);
}

} // namespace
