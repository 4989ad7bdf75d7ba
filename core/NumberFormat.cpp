/*
 * Turns numbers into text by working on their decimal digits instead of on the binary value. On
 * the pattern path, FromFloating or FromInteger makes a Digits, Parsed supplies the Pattern, and
 * Layout scales, rounds and writes the two together. Fixed, Thousands and the F, N and D letters
 * build a pattern and join that path, while General goes through Shortest and needs none. The only
 * state kept between calls is a small store of parsed patterns, separate for each thread.
 */
#include "core/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/engine/Log.h"

namespace core {
namespace {

// A number as decimal digits: value = 0.d1d2d3... x 10^scale. No trailing zeros in
// `digits`; empty digits mean zero.
struct Digits {
    std::string digits;
    // The point stands before the first digit, so 1234.5 is "12345" with scale 4 and 0.05 is "5"
    // with scale -1.
    int scale = 0;
    bool negative = false;
};

// Places count from the left, so dropping zeros leaves scale alone: "1200" and "12", both with
// scale 4, are 1200.
void StripTrailingZeros(Digits& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
}

// The first `precision` significant digits of a finite value, correctly rounded
// from its binary form (what the .NET formats start from).
Digits FromFloating(double value, int precision) {
    // Callers must turn NaN and infinity away first, since their printed text has no 'e' to search
    // for.
    Digits d;
    d.negative = std::signbit(value);
    if (value == 0.0) return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    // buf: "d.ddddde+XX"
    std::string_view s(buf);
    size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') d.digits.push_back(s[i]);
    // The exponent counts from after the first digit and scale from before it, hence the extra 1:
    // 1234.5 prints with e+03 and gets scale 4.
    d.scale = std::atoi(buf + e + 1) + 1;
    StripTrailingZeros(d);
    return d;
}

Digits FromInteger(int64_t value) {
    Digits d;
    d.negative = value < 0;
    // Through unsigned so the most negative value has a magnitude too.
    uint64_t mag = d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    d.digits = std::to_string(mag);
    d.scale = static_cast<int>(d.digits.size());
    if (mag == 0) d.digits.clear();
    StripTrailingZeros(d);
    return d;
}

// Keeps the digits in front of place `decimals` after the point, rounding half away
// from zero on the decimal digits.
void RoundAt(Digits& d, int decimals) {
    // The number of digits that survive: 0.125 at two decimals has scale 0, so keep is 2, the
    // third digit '5' rounds up, and "12" becomes "13".
    int keep = d.scale + decimals;
    int size = static_cast<int>(d.digits.size());
    if (keep >= size) return;
    // The value is below a tenth of the last place shown, as 0.004 is at one decimal, so it cannot
    // round up. At keep 0 the first digit still decides.
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') {
            d.digits[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            // Every kept digit was a 9, or none was kept. 9.996 at two decimals turns "999" into
            // "000", then "1000" with scale 2, which is 10.
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        }
    }
    StripTrailingZeros(d);
}

struct Token {
    enum Kind { IntDigit, FracDigit, Point, Literal } kind;
    std::string text;  // Literal only
};

// For "#,##0.0#" intCount is 4, minInt 1, fracCount 2 and minFrac 1, with grouping set. The tokens
// keep the order of the text, so literals land where they were written.
struct Pattern {
    std::vector<Token> tokens;
    int intCount = 0;
    int minInt = 0;
    int fracCount = 0;
    int minFrac = 0;
    bool grouping = false;
    int scaleThousands = 0;
    bool percent = false;
};

Pattern Parse(std::string_view p) {
    Pattern out;
    bool inFraction = false;
    // A comma's meaning depends on what follows, so it waits here: another integer placeholder
    // makes it grouping, the point or the end makes it a division by 1000. Literals in between do
    // not cancel it, so 12345 with "0,K" gives "12K".
    int pendingCommas = 0;
    int firstZero = -1;
    auto literal = [&](std::string text) {
        if (!out.tokens.empty() && out.tokens.back().kind == Token::Literal) {
            out.tokens.back().text += text;
        } else {
            out.tokens.push_back({Token::Literal, std::move(text)});
        }
    };
    for (size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        switch (c) {
            case '0':
            case '#':
                if (inFraction) {
                    out.tokens.push_back({Token::FracDigit, {}});
                    ++out.fracCount;
                    if (c == '0') out.minFrac = out.fracCount;
                } else {
                    if (pendingCommas > 0) out.grouping = true;
                    pendingCommas = 0;
                    out.tokens.push_back({Token::IntDigit, {}});
                    if (c == '0' && firstZero < 0) firstZero = out.intCount;
                    ++out.intCount;
                }
                break;
            case '.':
                if (!inFraction) {
                    inFraction = true;
                    out.scaleThousands += pendingCommas;
                    pendingCommas = 0;
                    out.tokens.push_back({Token::Point, {}});
                }
                break;
            case ',':
                if (!inFraction && out.intCount > 0) ++pendingCommas;
                break;
            case '%':
                out.percent = true;
                literal("%");
                break;
            case '\\':
                if (i + 1 < p.size()) literal(std::string(1, p[++i]));
                break;
            case '\'':
            case '"': {
                size_t end = p.find(c, i + 1);
                if (end == std::string_view::npos) end = p.size();
                literal(std::string(p.substr(i + 1, end - i - 1)));
                i = end;
                break;
            }
            case ';':
                i = p.size();  // one section only
                break;
            default:
                literal(std::string(1, c));
        }
    }
    if (!inFraction) out.scaleThousands += pendingCommas;
    // Every integer placeholder from the leftmost '0' onward must show a digit: "#0##" has four
    // placeholders and its zero at index 1, so at least three digits appear.
    out.minInt = firstZero < 0 ? 0 : out.intCount - firstZero;
    return out;
}

// The game formats with a handful of patterns, many times a frame (health bars,
// floating numbers): each thread keeps the last few parsed.
const Pattern& Parsed(std::string_view p) {
    struct Entry {
        std::string text;
        Pattern pattern;
    };
    constexpr size_t kKept = 8;
    // The returned reference holds only until a later call on the same thread reuses its slot, so
    // it has to be used at once, as the callers here do. Once all slots are full they are replaced
    // in turn, however often a pattern is used.
    thread_local std::array<Entry, kKept> kept;
    thread_local size_t used = 0, next = 0;
    for (size_t i = 0; i < used; ++i)
        if (kept[i].text == p) return kept[i].pattern;
    const size_t slot = used < kKept ? used++ : next++ % kKept;
    kept[slot].text.assign(p);
    kept[slot].pattern = Parse(p);
    return kept[slot].pattern;
}

std::optional<std::string> NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return std::nullopt;
}

std::string Layout(Digits d, const Pattern& pat) {
    // Scaling comes before rounding because the decimals apply to the number as shown: 0.1256 with
    // "0.0%" is shifted to 12.56 and gives "12.6%", whereas rounding first would give 10.
    if (pat.percent) d.scale += 2;
    d.scale -= 3 * pat.scaleThousands;
    // A zero has no digits to move, and a scale of 2 left by '%' would write it as "00".
    if (d.digits.empty()) d.scale = 0;
    RoundAt(d, pat.fracCount);
    // Decided after rounding, so -0.4 with "0" gives "0" and not "-0".
    bool negative = d.negative && !d.digits.empty();

    std::string intDigits;
    for (int i = 0; i < d.scale; ++i) {
        intDigits.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)]
                                                                  : '0');
    }
    if (static_cast<int>(intDigits.size()) < pat.minInt)
        intDigits.insert(0, static_cast<size_t>(pat.minInt) - intDigits.size(), '0');

    std::string frac;
    for (int j = 0; j < pat.fracCount; ++j) {
        // Negative for zeros right after the point: 0.05 has scale -1, so the first place gets
        // index -1 and writes '0', and the second finds the '5'.
        int idx = d.scale + j;
        frac.push_back(idx >= 0 && idx < static_cast<int>(d.digits.size())
                           ? d.digits[static_cast<size_t>(idx)]
                           : '0');
    }
    while (static_cast<int>(frac.size()) > pat.minFrac && frac.back() == '0') frac.pop_back();

    const int n = static_cast<int>(intDigits.size());
    // Digits beyond the number of placeholders all go out at the first one. 12345 with "#,##0" has
    // an excess of 1, so the first placeholder writes "12," and the other three "345". With too
    // few digits the excess is negative, and placeholders whose position falls below 0 write
    // nothing.
    const int excess = n - pat.intCount;
    std::string out;
    auto emitInt = [&](int pos) {
        out.push_back(intDigits[static_cast<size_t>(pos)]);
        int remaining = n - 1 - pos;
        if (pat.grouping && remaining > 0 && remaining % 3 == 0) out.push_back(',');
    };
    int intIndex = 0;
    int fracIndex = 0;
    bool intWritten = pat.intCount > 0;
    for (const Token& t : pat.tokens) {
        switch (t.kind) {
            case Token::IntDigit: {
                int last = excess + intIndex;
                int first = intIndex == 0 ? 0 : last;
                for (int pos = std::max(first, 0); pos <= last; ++pos) emitInt(pos);
                ++intIndex;
                break;
            }
            case Token::Point:
                // A pattern such as ".00" has no integer placeholder, so the integer digits go out
                // just before the point: 12.5 gives "12.50" and 0.5 gives ".50".
                if (!intWritten) {
                    for (int pos = 0; pos < n; ++pos) emitInt(pos);
                    intWritten = true;
                }
                if (!frac.empty()) out.push_back('.');
                break;
            case Token::FracDigit:
                if (fracIndex < static_cast<int>(frac.size()))
                    out.push_back(frac[static_cast<size_t>(fracIndex)]);
                ++fracIndex;
                break;
            case Token::Literal:
                out += t.text;
                break;
        }
    }
    // The sign goes ahead of leading literals as well, so -5 with "$0" gives "-$5".
    if (negative) out.insert(out.begin(), '-');
    return out;
}

std::string ZerosPattern(const char* head, int decimals) {
    std::string p = head;
    decimals = std::clamp(decimals, 0, 99);
    if (decimals > 0) p += "." + std::string(static_cast<size_t>(decimals), '0');
    return p;
}

// A standard format: one letter and up to two digits. Returns the letter and the
// precision (-1 when not given).
std::optional<std::pair<char, int>> Standard(std::string_view f) {
    // An empty result sends the text to the custom path. "F2" gives F and 2, and "n" gives N and
    // -1.
    if (f.empty() || f.size() > 3) return std::nullopt;
    char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
    int precision = -1;
    if (f.size() > 1) {
        precision = 0;
        for (char ch : f.substr(1)) {
            if (ch < '0' || ch > '9') return std::nullopt;
            precision = precision * 10 + (ch - '0');
        }
    }
    if (c >= 'a') c = static_cast<char>(c - 'a' + 'A');
    return std::pair{c, precision};
}

// The shortest digits that read back as the value, written as .NET's General form:
// plain decimals, or d.dddE+XX when the exponent is at least `sciFrom` or below -4.
template <class F>
std::string Shortest(F value, int sciFrom) {
    if (auto nf = NonFinite(value)) return *nf;
    char buf[64];
    // Given no precision, to_chars writes the fewest digits that read back in the type F itself,
    // so a float must not be widened first: 0.1f gives "0.1".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    (void)ec;
    std::string_view s(buf, static_cast<size_t>(end - buf));
    bool negative = s.front() == '-';
    if (negative) s.remove_prefix(1);
    size_t e = s.find('e');
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits.push_back(s[i]);
    int exp = std::atoi(std::string(s.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    if (digits == "0") return out + "0";
    if (exp >= sciFrom || exp < -4) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exp < 0 ? "E-" : "E+";
        std::string ex = std::to_string(std::abs(exp));
        if (ex.size() < 2) ex.insert(0, "0");
        return out + ex;
    }
    if (exp < 0) return out + "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    size_t intLen = static_cast<size_t>(exp) + 1;
    if (digits.size() <= intLen) return out + digits + std::string(intLen - digits.size(), '0');
    return out + digits.substr(0, intLen) + "." + digits.substr(intLen);
}

}  // namespace

std::string NumberFormat::Custom(double value, std::string_view pattern) {
    if (auto nf = NonFinite(value)) return *nf;
    return Layout(FromFloating(value, 15), Parsed(pattern));
}

std::string NumberFormat::Custom(float value, std::string_view pattern) {
    if (auto nf = NonFinite(value)) return *nf;
    // Seven digits cut off what the widening to double adds: at ten decimals, 0.1f would otherwise
    // show as 0.1000000015.
    return Layout(FromFloating(value, 7), Parsed(pattern));
}

std::string NumberFormat::CustomInteger(int64_t value, std::string_view pattern) {
    return Layout(FromInteger(value), Parsed(pattern));
}

std::string NumberFormat::Fixed(double value, int decimals) {
    return Custom(value, ZerosPattern("0", decimals));
}

std::string NumberFormat::Thousands(double value, int decimals) {
    return Custom(value, ZerosPattern("#,##0", decimals));
}

std::string NumberFormat::Format(double value, std::string_view format) {
    auto standard = Standard(format);
    if (!standard) return Custom(value, format);
    auto [letter, precision] = *standard;
    switch (letter) {
        case 'F':
            return Fixed(value, precision < 0 ? 2 : precision);
        case 'N':
            return Thousands(value, precision < 0 ? 2 : precision);
        case 'G':
            return General(value);
        default:
            platform::log::Warn("NumberFormat: unsupported format " + std::string(format));
            return General(value);
    }
}

std::string NumberFormat::FormatInteger(int64_t value, std::string_view format) {
    auto standard = Standard(format);
    if (!standard) return CustomInteger(value, format);
    auto [letter, precision] = *standard;
    switch (letter) {
        case 'D':
            // The zeros set a minimum that does not count the sign: -7 with "D3" gives "-007".
            return CustomInteger(value,
                                 std::string(static_cast<size_t>(std::max(precision, 1)), '0'));
        case 'F':
            return CustomInteger(value, ZerosPattern("0", precision < 0 ? 2 : precision));
        case 'N':
            return CustomInteger(value, ZerosPattern("#,##0", precision < 0 ? 2 : precision));
        case 'G':
            return CustomInteger(value, "0");
        default:
            platform::log::Warn("NumberFormat: unsupported format " + std::string(format));
            return CustomInteger(value, "0");
    }
}

// The text turns scientific from the given exponent on: 1e14 is written out in full and 1e15
// becomes "1E+15", while a float turns at 1e7.
std::string NumberFormat::General(double value) {
    return Shortest(value, 15);
}

std::string NumberFormat::General(float value) {
    return Shortest(value, 7);
}

std::string NumberFormat::TrimPattern(int keepCount) {
    if (keepCount <= 0) return "0";
    return "0." + std::string(static_cast<size_t>(keepCount), '#');
}

}  // namespace core
