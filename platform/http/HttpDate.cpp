/*
 * Turns the text of an HTTP date into Unix seconds. ParseHttpDate trims outer blanks, picks one of
 * three layouts by where the first comma stands, and reads the fields from left to right through a
 * Reader. A failed read sticks in Reader::ok, so each branch runs its whole sequence and tests
 * Done once at the end. The fields then go to Seconds, which checks their ranges and does the
 * arithmetic.
 */
#include "platform/http/HttpDate.h"

#include <array>
#include <cctype>
#include <chrono>
#include <string>

namespace platform {
namespace {

// A left-to-right reader over the text; every read fails once one has failed.
struct Reader {
    std::string_view s;
    bool ok = true;

    // Text left over is a failure too: "GMT+1" reads the zone and leaves "+1", so the date is
    // refused.
    bool Done() const { return ok && s.empty(); }
    void Literal(std::string_view lit) {
        if (!ok || s.substr(0, lit.size()) != lit) {
            ok = false;
            return;
        }
        s.remove_prefix(lit.size());
    }
    // Takes the whole run of blanks, not just atLeast of them, so the two blanks in "Nov  6" pass
    // Spaces(1).
    void Spaces(size_t atLeast) {
        size_t n = 0;
        while (!s.empty() && s.front() == ' ') {
            s.remove_prefix(1);
            ++n;
        }
        if (n < atLeast) ok = false;
    }
    // minDigits to maxDigits digits (asctime's day may be one digit after a blank).
    int Number(size_t minDigits, size_t maxDigits) {
        size_t n = 0;
        int v = 0;
        // Stops at maxDigits and leaves further digits for the next read to fail on: Number(2, 2)
        // on "123" gives 12 and leaves "3". The callers ask for at most 4 digits, so v cannot
        // overflow.
        while (ok && n < maxDigits && n < s.size() &&
               std::isdigit(static_cast<unsigned char>(s[n]))) {
            v = v * 10 + (s[n] - '0');
            ++n;
        }
        if (n < minDigits) ok = false;
        if (ok) s.remove_prefix(n);
        return v;
    }
    std::string_view Word() {
        size_t n = 0;
        while (n < s.size() && std::isalpha(static_cast<unsigned char>(s[n]))) ++n;
        if (!ok || n == 0) {
            ok = false;
            return {};
        }
        std::string_view w = s.substr(0, n);
        s.remove_prefix(n);
        return w;
    }
};

constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kDays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                    "Friday", "Saturday", "Sunday"};

// Month number from 1 to 12, matched with case, so "nov" fails. The 0 on failure comes with ok =
// false and never gets past the Done test.
int Month(Reader& r) {
    std::string_view w = r.Word();
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (w == kMonths[i]) return static_cast<int>(i) + 1;
    r.ok = false;
    return 0;
}

template <size_t N>
void Weekday(Reader& r, const std::array<std::string_view, N>& names) {
    std::string_view w = r.Word();
    for (auto n : names)
        if (w == n) return;
    r.ok = false;
}

void Clock(Reader& r, int& h, int& m, int& sec) {
    h = r.Number(2, 2);
    r.Literal(":");
    m = r.Number(2, 2);
    r.Literal(":");
    sec = r.Number(2, 2);
}

void Zone(Reader& r) {
    std::string_view z = r.Word();
    if (z != "GMT" && z != "UTC") r.ok = false;
}

std::optional<int64_t> Seconds(int year, int month, int day, int h, int m, int sec) {
    using namespace std::chrono;
    year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    // 60 is a leap second: read as the next second's start.
    if (!ymd.ok() || h > 23 || m > 59 || sec > 60) return std::nullopt;
    // Counts days from 1970-01-01, negative before it. 6 Nov 1994 is day 9075, and 9075 * 86400 +
    // 31777 (08:49:37) = 784111777. The int64_t keeps the product from overflowing an int.
    int64_t days = sys_days{ymd}.time_since_epoch().count();
    return days * 86400 + h * 3600 + m * 60 + sec;
}

}  // namespace

std::optional<int64_t> ParseHttpDate(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int year = 0, month = 0, day = 0, h = 0, m = 0, sec = 0;
    // A short weekday puts the comma at index 3, a long one at 6 or later ("Sunday,"), and the
    // asctime form has none.
    size_t comma = text.find(',');
    if (comma == 3) {
        // Sun, 06 Nov 1994 08:49:37 GMT
        Reader r{text};
        Weekday(r, kDays);
        r.Literal(",");
        r.Spaces(1);
        day = r.Number(2, 2);
        r.Spaces(1);
        month = Month(r);
        r.Spaces(1);
        year = r.Number(4, 4);
        r.Spaces(1);
        Clock(r, h, m, sec);
        r.Spaces(1);
        Zone(r);
        if (!r.Done()) return std::nullopt;
    } else if (comma != std::string_view::npos) {
        // Sunday, 06-Nov-94 08:49:37 GMT
        Reader r{text};
        Weekday(r, kLongDays);
        r.Literal(",");
        r.Spaces(1);
        day = r.Number(2, 2);
        r.Literal("-");
        month = Month(r);
        r.Literal("-");
        year = r.Number(2, 2);
        // 94 becomes 1994, 70 becomes 1970 and 69 becomes 2069.
        year += year < 70 ? 2000 : 1900;
        r.Spaces(1);
        Clock(r, h, m, sec);
        r.Spaces(1);
        Zone(r);
        if (!r.Done()) return std::nullopt;
    } else {
        // Sun Nov  6 08:49:37 1994
        Reader r{text};
        Weekday(r, kDays);
        r.Spaces(1);
        month = Month(r);
        r.Spaces(1);
        day = r.Number(1, 2);
        r.Spaces(1);
        Clock(r, h, m, sec);
        r.Spaces(1);
        year = r.Number(4, 4);
        // This form names no zone; its clock is taken as GMT like the others.
        if (!r.Done()) return std::nullopt;
    }
    return Seconds(year, month, day, h, m, sec);
}

}  // namespace platform
