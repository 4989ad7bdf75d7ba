/*
 * Pins the exact text that numbers are turned into. Custom follows a digit pattern such as
 * "#,##0.00", Format takes a letter code with an optional precision and treats other text as a
 * custom pattern, and General writes the shortest text that reads back as the same number.
 * Doubles, floats and integers are tested apart because each is rounded from a different number of
 * digits, or not at all.
 */
#include "core/NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace {

using core::NumberFormat;

struct CustomCase {
    // Always a double, so these rows all use the 15-digit rounding; floats and integers have tests
    // of their own below.
    double value;
    const char* pattern;
    const char* expected;
};

// value, pattern, expected
const CustomCase kCustom[] = {
    {3.992, "0.####", "3.992"},
    {13860, "0", "13860"},
    {1234.5, "0.###", "1234.5"},
    {2.009, "0.###", "2.009"},
    {1.5, "0.##", "1.5"},
    {2.999, "0.##", "3"},     // rounds, carrying into the integer part
    {0.125, "0.##", "0.13"},  // half away from zero on the decimal digits
    {2.675, "0.00", "2.68"},  // 15 significant digits first: 2.67500000000000
    {2.5, "0", "3"},
    {-2.5, "0", "-3"},
    {0.5, "#.##", ".5"},
    {0.0, "#", ""},
    {0.0, "###,###", ""},
    {1234567, "###,###", "1,234,567"},
    {-1234.567, "#,##0.00", "-1,234.57"},
    {999.996, "#,##0.00", "1,000.00"},
    {-0.001, "0.##", "0"},  // no minus sign on a shown zero
    {5, "00", "05"},
    {1234567, "0,", "1235"},  // trailing comma scales by 1000
    {0.256, "0%", "26%"},
    {12.5, "0 'pts'", "13 pts"},
    {12.5, "\\#0", "#13"},
    {12.5, ".00", "12.50"},
    {1e20, "0", "100000000000000000000"},
    {123456789.123, "0.00", "123456789.12"},
    {std::nan(""), "0.##", "NaN"},
    {-std::numeric_limits<double>::infinity(), "0", "-Infinity"},
};

class CustomFormat : public testing::TestWithParam<CustomCase> {};

TEST_P(CustomFormat, WritesTheInvariantText) {
    const auto& c = GetParam();
    EXPECT_EQ(NumberFormat::Custom(c.value, c.pattern), c.expected)
        << c.value << " with " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(Patterns, CustomFormat, testing::ValuesIn(kCustom));

// Parsed patterns are kept for the next call: more patterns than are kept, in turn
// and twice over, still give each its own text.
TEST(NumberFormat, ManyPatternsInTurnEachKeepTheirMeaning) {
    // The second round asks again for patterns that others may have pushed out since, so an entry
    // reused for the wrong pattern would show as a wrong text.
    for (int round = 0; round < 2; ++round)
        for (const CustomCase& c : kCustom)
            EXPECT_EQ(NumberFormat::Custom(c.value, c.pattern), c.expected)
                << c.value << " with " << c.pattern << ", round " << round;
}

TEST(NumberFormat, FloatsRoundFromTheirSevenDigits) {
    // 2.675f is 2.67499995..., but a float shows 7 digits: 2.675000.
    EXPECT_EQ(NumberFormat::Custom(2.675f, "0.00"), "2.68");
    // The cast selects the double version, which starts from 15 digits: 2.67499995231628 lies
    // below the half and gives 2.67.
    EXPECT_EQ(NumberFormat::Custom(static_cast<double>(2.675f), "0.00"), "2.67");
}

TEST(NumberFormat, IntegersAreExact) {
    // The smallest int64 has no positive counterpart, so its digits can't be had by simply
    // negating it.
    EXPECT_EQ(NumberFormat::Custom(std::numeric_limits<int64_t>::min(), "#,##0"),
              "-9,223,372,036,854,775,808");
    // This is 2^53 + 1, which a double can't hold; a detour through double would end in 992.
    EXPECT_EQ(NumberFormat::Custom(9007199254740993LL, "0"), "9007199254740993");
    // The number after D is a minimum count of digits, filled with zeros on the left.
    EXPECT_EQ(NumberFormat::Format(7, "D3"), "007");
    EXPECT_EQ(NumberFormat::Format(-7, "D"), "-7");
    EXPECT_EQ(NumberFormat::Format(13860, "N0"), "13,860");
    EXPECT_EQ(NumberFormat::Format(5, "F2"), "5.00");
}

// Without a precision N and F write two decimals, so 1234.5 with "N" gives 1,234.50. The letter
// may be lower case, as in "f".
struct StandardCase {
    double value;
    const char* format;
    const char* expected;
};

// value, format, expected
const StandardCase kStandard[] = {
    {1234.5, "N3", "1,234.500"}, {13860, "N0", "13,860"},
    {1234.5, "N", "1,234.50"},   {-0.005, "N2", "-0.01"},
    {3.14159, "F2", "3.14"},     {2.1, "F0", "2"},
    {2.5, "f", "2.50"},          {0.8, "G", "0.8"},
    {1.5, "0.#", "1.5"},  // not a standard format: custom
};

class StandardFormat : public testing::TestWithParam<StandardCase> {};

TEST_P(StandardFormat, WritesTheInvariantText) {
    const auto& c = GetParam();
    EXPECT_EQ(NumberFormat::Format(c.value, c.format), c.expected)
        << c.value << " with " << c.format;
}

INSTANTIATE_TEST_SUITE_P(Formats, StandardFormat, testing::ValuesIn(kStandard));

// The rows mark where scientific form starts. A double with 15 integer digits is still written out
// while 1e15 is not, and 0.0001 is plain while 0.00001 becomes 1E-05.
TEST(NumberFormat, GeneralIsTheShortestRoundTrip) {
    // value, expected
    const std::pair<double, const char*> doubles[] = {
        {0.8, "0.8"},       {1.0, "1"},
        {-1.0, "-1"},       {14000, "14000"},
        {1e15, "1E+15"},    {123456789012345.0, "123456789012345"},
        {1e16, "1E+16"},    {0.0001, "0.0001"},
        {0.00001, "1E-05"}, {0.1 + 0.2, "0.30000000000000004"},
    };
    for (auto [v, text] : doubles) EXPECT_EQ(NumberFormat::General(v), text) << v;
    EXPECT_EQ(NumberFormat::General(-1.0f), "-1");
    // Shortest for a float, not for the double it widens to, which would need many more digits.
    EXPECT_EQ(NumberFormat::General(0.1f), "0.1");
    EXPECT_EQ(NumberFormat::General(1234567.0f), "1234567");
    EXPECT_EQ(NumberFormat::General(1e7f), "1E+07");
}

TEST(NumberFormat, TrimPatternKeepsUpToTheCount) {
    EXPECT_EQ(NumberFormat::TrimPattern(0), "0");
    EXPECT_EQ(NumberFormat::TrimPattern(3), "0.###");
    EXPECT_EQ(NumberFormat::Custom(2.5, NumberFormat::TrimPattern(2)), "2.5");
    // Fixed keeps the closing zero that the trim pattern above drops: 2.50 against 2.5.
    EXPECT_EQ(NumberFormat::Fixed(2.5, 2), "2.50");
}

}  // namespace
