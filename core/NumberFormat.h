#pragma once
// Number texts for the game, always in the invariant culture ('.' decimal point,
// ',' thousands separator, groups of 3). The patterns are the .NET ones the game's
// texts were written with, so one helper serves every screen:
//
//   Custom(v, "0.###")   custom patterns: '0' digit or zero, '#' digit if any,
//                        '.' decimal point, ',' grouping (between placeholders) or
//                        scaling by 1000 (right before '.' or the end), '%' (x100),
//                        '\x' and quoted text as literals. One section only (no ';').
//   Fixed(v, 2)          "F2": 3.14159 -> "3.14"
//   Thousands(v, 3)      "N3": 1234.5 -> "1,234.500"
//   Format(v, "N")       standard "F", "N" (2 decimals by default), "D<n>" (integers,
//                        at least n digits), "G" (General), else a custom pattern
//   General(v)           the shortest text that reads back as v: 0.8 -> "0.8",
//                        1e16 -> "1E+16", -1.0f -> "-1"
//
// Rounding: a double contributes its first 15 significant digits (a float its first
// 7, an integer all of them); those decimal digits are then rounded half away from
// zero at the last place shown. So 0.125 with "0.##" gives "0.13", 2.5 with "0" gives
// "3" and -2.5 gives "-3". A value that rounds to zero is written without a minus sign.
// NaN and infinities are written "NaN", "Infinity", "-Infinity".

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

class NumberFormat {
  public:
    static std::string Custom(double value, std::string_view pattern);
    static std::string Custom(float value, std::string_view pattern);
    template <std::integral T>
    requires(!std::same_as<T, bool>) static std::string Custom(T value, std::string_view pattern) {
        return CustomInteger(static_cast<int64_t>(value), pattern);
    }

    // decimals: 0 to 99.
    static std::string Fixed(double value, int decimals);
    static std::string Thousands(double value, int decimals);

    static std::string Format(double value, std::string_view format);
    template <std::integral T>
    requires(!std::same_as<T, bool>) static std::string Format(T value, std::string_view format) {
        return FormatInteger(static_cast<int64_t>(value), format);
    }

    static std::string General(double value);
    static std::string General(float value);

    // The trimmed pattern of a kept decimal count: "0" for 0 (or less), else "0."
    // followed by keepCount '#' (3 gives "0.###").
    static std::string TrimPattern(int keepCount);

    // The decimal separator of the culture in use: always '.'.
    static constexpr char DecimalSeparator() { return '.'; }

  private:
    static std::string CustomInteger(int64_t value, std::string_view pattern);
    static std::string FormatInteger(int64_t value, std::string_view format);
};

}  // namespace core
