#pragma once
// The framework's class-wide settings and small helpers (no instances): the debug
// log switch and its log functions, the rating-prompt flags and keys, platform
// checks, and number and time texts.
//
// Sections: settings | logging | platform | rating prompts | numbers | time | other.
//
// - Number texts use the invariant culture of core::NumberFormat ('.' decimals,
//   ',' thousands): the same on every phone.
// - Local dates use the device's base time-zone offset (Application), never a
//   daylight-saving rule: what the player sees and what the new-day check uses agree.
// - The rating-prompt keys live in the stored settings (PlayerPrefsMgr) under the
//   game name of the game configuration followed by their suffix.
// Main thread only.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/NumberFormat.h"
#include "platform/engine/Random.h"

namespace core {

// Which rating prompt opened the rating dialog (the account layer's guide keys).
enum class GuideConfigKey {
    LevelGuideOpen = 0,
    GameDurationOpen = 1,
    LevelGuideData = 2,
    GameDurationData = 3
};

// What the pay server sends about the level-count rating prompt.
struct LevelGuideConfigData {
    int IntervalLevel = 0;   // levels between two prompts
    int num = 0;             // prompts at most
    int FirstLevelOpen = 0;  // level of the first prompt
    int JumpToClose = 0;     // 1: stop prompting once the player went to the store
};

// What the pay server sends about the play-time rating prompt.
struct GameDurationGuideConfigData {
    int IntervalDuration = 0;  // seconds of play between two prompts
    int num = 0;
    int JumpToClose = 0;
};

// A calendar date and time of day (local or UTC, as the function says).
struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    bool operator==(const DateTime&) const = default;
};

class Util {
  public:
    // --- settings
    static bool IsLog;  // debug logging; the SDK's start sets it from its test switches
    static bool IsTestMode;
    static bool LevelGuideOpen;    // the level-count rating prompt is switched on
    static bool GameDurationOpen;  // the play-time rating prompt is switched on
    static std::optional<core::LevelGuideConfigData> LevelGuideConfigData;
    static std::optional<core::GameDurationGuideConfigData> GameDurationGuideConfigData;
    static std::string h5TssUrl;  // backend address
    static int MaxChunkSize;      // longest part of a long stored string; 1000
    static bool ShopConfigInit;   // the shop catalogue has been loaded

    // Unit letters by power of 1000; entry 0 is the zero character (no letter).
    static constexpr std::array<char, 5> UnitList{'\0', 'k', 'm', 'b', 't'};
    static constexpr std::array<std::string_view, 4> s_timeFormatStrList{"d", "h", "m", "s"};

    // --- logging: only while IsLog, through the engine log at that level.
    template <class... V>
    static void LogDebug(std::string_view tag, const V&... values) {
        if (IsLog) WriteDebug(ToLogMessage(tag, values...));
    }
    template <class... V>
    static void LogWarning(std::string_view tag, const V&... values) {
        if (IsLog) WriteWarning(ToLogMessage(tag, values...));
    }
    template <class... V>
    static void LogError(std::string_view tag, const V&... values) {
        if (IsLog) WriteError(ToLogMessage(tag, values...));
    }
    // tag + "->" + the values' texts joined by ", " (a missing value, such as nullptr
    // or an empty optional, is "null").
    template <class... V>
    static std::string ToLogMessage(std::string_view tag, const V&... values) {
        std::string msg(tag);
        msg += "->";
        bool first = true;
        ((msg += (first ? "" : ", "), msg += LogText(values), first = false), ...);
        return msg;
    }

    static std::string LogText(std::nullptr_t) { return "null"; }
    static std::string LogText(const char* s) { return s ? std::string(s) : "null"; }
    static std::string LogText(std::string_view s) { return std::string(s); }
    static std::string LogText(const std::string& s) { return s; }
    static std::string LogText(bool b) { return b ? "True" : "False"; }
    static std::string LogText(char c) { return std::string(1, c); }
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) static std::string LogText(T v) {
        return std::to_string(v);
    }
    static std::string LogText(float v) { return NumberFormat::General(v); }
    static std::string LogText(double v) { return NumberFormat::General(v); }
    template <class T>
    static std::string LogText(const std::optional<T>& v) {
        return v ? LogText(*v) : "null";
    }

    // --- platform
    static bool IsIOS();
    static bool IsAndroid();

    // --- rating prompts: true while the stored int is 0 or absent; Update* store 1.
    static bool GetLevelFirstGuide();
    static bool GetGameDurationFirstGuide();
    static bool GetLevelJumpToClose();
    static bool GetGameDurationJumpToClose();
    static void UpdateLevelFirstGuide();
    static void UpdateGameDurationFirstGuide();
    static void UpdateLevelJumpToClose();
    static void UpdateGameDurationJumpToClose();
    // The stored key of a rating-prompt suffix: game name + suffix ("Corvath_LevelFirstGuide").
    static std::string GuideKey(std::string_view suffix);

    // --- numbers
    // value with at most keepCount decimals, the rest cut (never rounded): 2.999 with
    // 2 gives "2.99"; isTrimZero drops trailing zeros ("2.5" instead of "2.50").
    static std::string NumberToString(double value, int keepCount, bool isTrimZero);
    static char GetDotChar();
    // "0" for v <= 0, else v with thousands separators ("1,234,567").
    static std::string ToThousandsString(int64_t v);
    // v with thousands separators and at most three decimals, cut.
    static std::string ToThousandString(double v);
    // An amount in units of 1/10000 ("atoms"): 12345678 gives "1,234.567" (3 kept).
    static std::string ToThousandAtomString(int64_t atom, int keepCount);
    // Three significant digits and a unit letter: 1234 "1.23k", 12345 "12.3k",
    // 123456 "123k"; fewer than four digits unchanged. Digits are cut, not rounded.
    static std::string ToKMBTUnitString(int64_t v);
    // The inverse for a whole number and one unit letter ("12k" gives 12000); text
    // without a letter is 0. Throws std::invalid_argument ("format failed：...") when
    // the number does not parse.
    static int64_t KMBTStringToLong(std::string_view text);
    // (value / 10) thousandths, formatted "0.###": 12345 gives "1.234".
    static std::string ToUsdStrAuto(int64_t value);
    static bool HasArrayKey(std::span<const int> array, int key);
    // Ordinal comparison ignoring ASCII case.
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

    // --- time
    static int64_t localTimeStamp();      // now, Unix seconds (device clock)
    static int64_t localTimeStampMill();  // now, Unix milliseconds
    // A local date as Unix seconds (or milliseconds).
    static int64_t DateToTimeStamp(const DateTime& local);
    static int64_t DateToTimeStampMill(const DateTime& local);
    static DateTime TimeStampToDate(int64_t seconds);  // local
    static DateTime UtcDate(int64_t seconds);
    static std::string ConvertTimestampToDateTime(int64_t seconds);  // UTC "yyyy/MM/dd HH:mm:ss"
    static std::string TimeStampFormat(int64_t seconds);             // local "yyyy-MM-dd HH:mm:ss"
    static std::string TimeStampFormatDate(int64_t seconds);         // local "yyyy-MM-dd"
    static std::string TimeLogStr(int64_t seconds);  // "0" for 0, else local "yyyy/MM/dd/HH:mm:ss"
    // Up to maxCount parts of days, hours, minutes and seconds, each number, letter
    // and a blank (seconds without the blank): 3725 with 2 gives "1h 2m "; 0 gives "0s".
    static std::string FormatSeconds(int64_t seconds, int maxCount);
    // "1D 01:01:01" for 90061; without the day part below a day.
    static std::string FormatSecondsWithDay(int64_t seconds);
    // Hours (all of them), minutes and seconds, each at least two digits.
    static void FormatSeconds(int64_t seconds, std::string& hour, std::string& min,
                              std::string& sec);
    // Minutes (all of them) and seconds, each at least two digits.
    static void FormatSeconds(int64_t seconds, std::string& min, std::string& sec);

    // --- other
    // Hides the sprite renderer of the first object with the tag (logs when none).
    static void HideMeshRenderByTag(std::string_view tag);
    // Shuffles in place with the engine's generator (a seeded run replays).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (int i = static_cast<int>(list.size()) - 1; i > 0; --i)
            std::swap(list[static_cast<size_t>(i)],
                      list[static_cast<size_t>(platform::Random::Range(0, i + 1))]);
    }

  private:
    static void WriteDebug(const std::string& message);
    static void WriteWarning(const std::string& message);
    static void WriteError(const std::string& message);
    static std::map<int, std::string> trimFormats;  // trimmed patterns by keepCount
};

}  // namespace core
