/*
 * Static helpers for logging, platform checks, rating prompt flags, and number and time text. The
 * prompt getters and updaters meet in NotYet and Mark, which build the same stored key through
 * GuideKey. Number text ends in NumberFormat, mostly after the value has been cut to the digits to
 * be shown. Local dates are UTC dates of a shifted timestamp, and DateToTimeStamp takes the shift
 * off again.
 */
#include "core/Util.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/GameConfig.h"
#include "core/PlayerPrefsMgr.h"
#include "core/SDataManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"

namespace core {

// The start values from here to ShopConfigInit are repeated in kReset; change both together.
bool Util::IsLog = true;
bool Util::IsTestMode = false;
bool Util::LevelGuideOpen = false;
bool Util::GameDurationOpen = false;
std::optional<LevelGuideConfigData> Util::LevelGuideConfigData;
std::optional<GameDurationGuideConfigData> Util::GameDurationGuideConfigData;
std::string Util::h5TssUrl;
int Util::MaxChunkSize = 1000;
bool Util::ShopConfigInit = false;
std::map<int, std::string> Util::trimFormats;

namespace {

// trimFormats is not cleared: its patterns are built from their key alone, so old entries still
// fit.
const platform::ClassState::Registrar kReset("core::Util", [] {
    Util::IsLog = true;
    Util::IsTestMode = false;
    Util::LevelGuideOpen = false;
    Util::GameDurationOpen = false;
    Util::LevelGuideConfigData.reset();
    Util::GameDurationGuideConfigData.reset();
    Util::h5TssUrl.clear();
    Util::MaxChunkSize = 1000;
    Util::ShopConfigInit = false;
});

constexpr std::string_view kLevelFirstGuide = "_LevelFirstGuide";
constexpr std::string_view kGameDurationFirstGuide = "_GameDurationFirstGuide";
constexpr std::string_view kLevelJumpToClose = "_LevelJumpToClose";
constexpr std::string_view kGameDurationJumpToClose = "_GameDurationJumpToClose";

// A key that was never stored reads as 0, so the answer is true until Mark has written 1.
bool NotYet(std::string_view suffix) {
    return PlayerPrefsMgr::GetInt(Util::GuideKey(suffix), 0) == 0;
}

void Mark(std::string_view suffix) {
    PlayerPrefsMgr::SetInt(Util::GuideKey(suffix), 1);
    // Flushed with the next frame's work, like the other stored settings.
    SDataManager::instance().NeedFlushData();
}

double Pow10(int n) {
    return std::pow(10.0, n);
}

std::string TwoDigits(int64_t v) {
    return NumberFormat::Format(v, "D2");
}

// The pattern must take exactly six ints, in the order year to second. Text beyond 39 characters
// is cut off, not written past the buffer.
std::string Stamp(const DateTime& d, const char* pattern) {
    char buf[40];
    std::snprintf(buf, sizeof buf, pattern, d.year, d.month, d.day, d.hour, d.minute, d.second);
    return buf;
}

}  // namespace

void Util::WriteDebug(const std::string& message) {
    platform::log::Debug(message);
}
void Util::WriteWarning(const std::string& message) {
    platform::log::Warn(message);
}
void Util::WriteError(const std::string& message) {
    platform::log::Error(message);
}

// --- platform

bool Util::IsIOS() {
    return platform::Application::Platform() == platform::RuntimePlatform::IPhone;
}
bool Util::IsAndroid() {
    return platform::Application::Platform() == platform::RuntimePlatform::Android;
}

// --- rating prompts

std::string Util::GuideKey(std::string_view suffix) {
    // Changing GameName or a suffix changes the key, so flags stored before are no longer found
    // and count as not set.
    return GameConfig::instance().GameName + std::string(suffix);
}

bool Util::GetLevelFirstGuide() {
    return NotYet(kLevelFirstGuide);
}
bool Util::GetGameDurationFirstGuide() {
    return NotYet(kGameDurationFirstGuide);
}
// Here too, true means the flag has not been set yet.
bool Util::GetLevelJumpToClose() {
    return NotYet(kLevelJumpToClose);
}
bool Util::GetGameDurationJumpToClose() {
    return NotYet(kGameDurationJumpToClose);
}
void Util::UpdateLevelFirstGuide() {
    Mark(kLevelFirstGuide);
}
void Util::UpdateGameDurationFirstGuide() {
    Mark(kGameDurationFirstGuide);
}
void Util::UpdateLevelJumpToClose() {
    Mark(kLevelJumpToClose);
}
void Util::UpdateGameDurationJumpToClose() {
    Mark(kGameDurationJumpToClose);
}

// --- numbers

std::string Util::NumberToString(double value, int keepCount, bool isTrimZero) {
    // The fraction is dropped before the tenth is added, so 2.9 becomes 2.1 and shows as 2, not 3.
    if (keepCount <= 0) return NumberFormat::Fixed(std::trunc(value) + 0.1, 0);
    auto cached = trimFormats.find(keepCount);
    if (cached == trimFormats.end())
        cached = trimFormats.emplace(keepCount, NumberFormat::TrimPattern(keepCount)).first;
    // Digits are cut, not rounded: 1.239 with two digits gives 123.9, then 123, then 1.231, shown
    // as 1.23. Negative values are cut toward zero for up to four digits and downward for more.
    double p = Pow10(keepCount);
    // The small addend keeps the last kept digit from rounding down in the text
    // conversion (2.99 held as 2.98999...).
    double cut = keepCount <= 4 ? std::trunc(value * p) : std::floor(value * p);
    double shown = cut / p + 0.1 / p;
    if (isTrimZero) return NumberFormat::Custom(shown, cached->second);
    return NumberFormat::Fixed(shown, keepCount);
}

char Util::GetDotChar() {
    return NumberFormat::DecimalSeparator();
}

std::string Util::ToThousandsString(int64_t v) {
    // Negative amounts show as 0 too, unlike in ToThousandAtomString, which formats them.
    if (v <= 0) return "0";
    return NumberFormat::Custom(v, "###,###");
}

std::string Util::ToThousandString(double v) {
    // An atom is a ten-thousandth, so 2.5 becomes 25000 atoms. The cast drops anything finer.
    return ToThousandAtomString(static_cast<int64_t>(v * 10000), 3);
}

std::string Util::ToThousandAtomString(int64_t atom, int keepCount) {
    if (atom == 0) return "0";
    // Here the whole part would be 0, which carries no sign, so -5000 is formatted directly to
    // keep its minus.
    if (atom > -10000 && atom < 10000)
        return NumberToString(static_cast<double>(atom) / 10000, keepCount, true);
    // With three digits, 12345678 atoms split into 1234 and 5678, giving "1,234" and "0.567",
    // joined as "1,234.567". For negative amounts both parts are negative, but only the text from
    // the dot on is taken from the fraction, so the sign appears once.
    int64_t whole = atom / 10000;
    int64_t rest = atom % 10000;
    std::string text = NumberFormat::Custom(whole, "###,###");
    if (rest != 0) {
        std::string fraction = NumberToString(static_cast<double>(rest) / 10000, keepCount, true);
        size_t dot = fraction.find(GetDotChar());
        // A rest too small for the kept digits, such as 4 atoms at three digits, leaves no dot and
        // adds nothing.
        if (dot != std::string::npos) text += fraction.substr(dot);
    }
    return text;
}

std::string Util::ToKMBTUnitString(int64_t v) {
    // The sign is taken off the text because negating the smallest int64 would overflow.
    std::string digits = std::to_string(v);
    std::string sign;
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    if (digits.size() < 4) return sign + digits;
    // Seven digits give unit 2 and one leading digit, so 1234567 reads 1.23 plus that letter.
    // Later digits are cut, not rounded.
    size_t unit = (digits.size() - 1) / 3;
    if (unit >= UnitList.size()) {
        // Too long for the letters: the leading digits before the last letter's power.
        size_t last = UnitList.size() - 1;
        return sign + digits.substr(0, digits.size() - last * 3) + UnitList[last];
    }
    size_t whole = digits.size() - unit * 3;  // 1 to 3 digits before the letter
    std::string text = digits.substr(0, whole);
    if (whole < 3) text += GetDotChar() + digits.substr(whole, 3 - whole);
    return sign + text + UnitList[unit];
}

// Reads a whole number followed by one unit letter in either case; the letter at index u
// multiplies by 1000 to the power u. Text without a unit letter gives 0, even plain digits, while
// other malformed or too large input throws std::invalid_argument. A fraction such as "1.5" before
// the letter is refused, so short forms from ToKMBTUnitString that contain a dot cannot be read
// back.
int64_t Util::KMBTStringToLong(std::string_view text) {
    size_t at = std::string_view::npos;
    size_t power = 0;
    for (size_t u = 1; u < UnitList.size() && at == std::string_view::npos; ++u) {
        char lower = UnitList[u];
        // The offset works only if the list holds lower-case letters from index 1 on.
        char upper = static_cast<char>(lower - 'a' + 'A');
        at = text.find_first_of(std::string{lower, upper});
        power = u;
    }
    if (at == std::string_view::npos) return 0;
    std::string_view number = text.substr(0, at);
    int64_t n = 0;
    // from_chars stops at the first character that does not fit, so end must reach the end of the
    // number. It accepts a leading minus, but no plus or blanks.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    std::string why;
    if (ec == std::errc::result_out_of_range) {
        why = "the number is too large";
    } else if (ec != std::errc() || end != number.data() + number.size() || number.empty()) {
        why = "not a whole number";
    } else if (at + 1 != text.size()) {
        why = "text after the unit letter";
    }
    int64_t scale = 1;
    for (size_t i = 0; i < power; ++i) scale *= 1000;
    // Checked by division before multiplying, since signed overflow is undefined. At scale 1000
    // the largest accepted n is 9223372036854775.
    if (why.empty() && (n > INT64_MAX / scale || n < INT64_MIN / scale))
        why = "the number is too large";
    if (!why.empty())
        throw std::invalid_argument("format failed：" + std::string(text) + ", " + why);
    return n * scale;
}

std::string Util::ToUsdStrAuto(int64_t value) {
    // The integer division drops the last digit before scaling: 12345 becomes 1234 and shows as
    // 1.234.
    return NumberFormat::Custom(static_cast<double>(value / 10) * 0.001, "0.###");
}

bool Util::HasArrayKey(std::span<const int> array, int key) {
    return std::find(array.begin(), array.end(), key) != array.end();
}

bool Util::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, whatever the locale; other bytes must match exactly.
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// --- time

int64_t Util::localTimeStamp() {
    return platform::Application::UnixSeconds();
}
int64_t Util::localTimeStampMill() {
    return platform::Application::UnixMillis();
}

DateTime Util::UtcDate(int64_t seconds) {
    using namespace std::chrono;
    sys_seconds at{std::chrono::seconds(seconds)};
    // floor, unlike a truncating cast, puts times before 1970 on the right day: -1 gives 23:59:59
    // on 31 December 1969.
    sys_days day = floor<days>(at);
    year_month_day ymd{day};
    hh_mm_ss hms{at - day};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(hms.hours().count()),
            static_cast<int>(hms.minutes().count()),
            static_cast<int>(hms.seconds().count())};
}

DateTime Util::TimeStampToDate(int64_t seconds) {
    // Shifts the timestamp, then reads it as UTC: with an offset of 3600, timestamp 0 shows 01:00.
    return UtcDate(seconds + platform::Application::TimeZoneOffsetSeconds());
}

int64_t Util::DateToTimeStamp(const DateTime& local) {
    using namespace std::chrono;
    // The month must be 1 to 12. A day past the month's end rolls over, so 31 April counts as 1
    // May.
    sys_days day{year{local.year} / month{static_cast<unsigned>(local.month)} /
                 std::chrono::day{static_cast<unsigned>(local.day)}};
    // The 64-bit factor keeps the seconds from overflowing an int for dates after January 2038.
    int64_t s = day.time_since_epoch().count() * int64_t{86400} + local.hour * 3600 +
                local.minute * 60 + local.second;
    return s - platform::Application::TimeZoneOffsetSeconds();
}

int64_t Util::DateToTimeStampMill(const DateTime& local) {
    return DateToTimeStamp(local) * 1000;
}

std::string Util::ConvertTimestampToDateTime(int64_t seconds) {
    // Shows UTC, whereas the TimeStampFormat functions and TimeLogStr show local time.
    return Stamp(UtcDate(seconds), "%04d/%02d/%02d %02d:%02d:%02d");
}

std::string Util::TimeStampFormat(int64_t seconds) {
    return Stamp(TimeStampToDate(seconds), "%04d-%02d-%02d %02d:%02d:%02d");
}

std::string Util::TimeStampFormatDate(int64_t seconds) {
    DateTime d = TimeStampToDate(seconds);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string Util::TimeLogStr(int64_t seconds) {
    // Zero gives a bare "0" instead of a date in 1970.
    if (seconds == 0) return "0";
    return Stamp(TimeStampToDate(seconds), "%04d/%02d/%02d/%02d:%02d:%02d");
}

// Writes at most maxCount units, largest first, and drops the rest uncounted: 3725 with maxCount 2
// gives 1 hour and 2 minutes without the 5 seconds.
std::string Util::FormatSeconds(int64_t seconds, int maxCount) {
    int64_t d = seconds / 86400, h = seconds % 86400 / 3600, m = seconds % 3600 / 60,
            s = seconds % 60;
    std::string text;
    int n = 0;
    auto part = [&](int64_t value, size_t unit, bool blank) {
        text += std::to_string(value);
        text += s_timeFormatStrList[unit];
        if (blank) text += ' ';
        ++n;
    };
    if (maxCount > 0 && seconds >= 86400) part(d, 0, true);
    // A zero unit is still written when the one above it is not zero, so exactly one day shows 0
    // hours after the day.
    if (n < maxCount && (h > 0 || d > 0)) part(h, 1, true);
    if (n < maxCount && (m > 0 || h > 0)) part(m, 2, true);
    if (n < maxCount && (s > 0 || m > 0)) part(s, 3, false);
    if (n == 0 && s == 0) return "0s";
    return text;
}

std::string Util::FormatSecondsWithDay(int64_t seconds) {
    std::string text;
    // The day part appears only from one full day on: 90000 gives "1D 01:00:00".
    if (seconds >= 86400) text = std::to_string(seconds / 86400) + "D ";
    int64_t rest = seconds % 86400;
    return text + TwoDigits(rest / 3600) + ":" + TwoDigits(rest % 3600 / 60) + ":" +
           TwoDigits(rest % 60);
}

void Util::FormatSeconds(int64_t seconds, std::string& hour, std::string& min, std::string& sec) {
    // Hours do not wrap at a day: 90000 seconds give 25.
    hour = TwoDigits(seconds / 3600);
    min = TwoDigits(seconds % 3600 / 60);
    sec = TwoDigits(seconds % 60);
}

void Util::FormatSeconds(int64_t seconds, std::string& min, std::string& sec) {
    // With no hour field, minutes run past 59: 3725 seconds give 62 and 05.
    min = TwoDigits(seconds / 60);
    sec = TwoDigits(seconds % 60);
}

// --- other

void Util::HideMeshRenderByTag(std::string_view tag) {
    platform::GameObject* found = platform::GameObject::FindWithTag(tag);
    if (!found) {
        platform::log::Warn("HideMeshRenderByTag, not found tag:" + std::string(tag));
        return;
    }
    // Switches off the renderer on the one object found; the object itself stays active, and its
    // children are not touched.
    if (auto* r = found->GetComponent<platform::SpriteRenderer>()) r->SetEnabled(false);
}

}  // namespace core
