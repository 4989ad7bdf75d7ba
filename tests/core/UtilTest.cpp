/*
 * Pins the exact text that the static Util helpers give for log messages, numbers, durations and
 * dates, and checks the reading of unit text, the stored prompt flags and the seeded shuffle. Most
 * number and duration checks are tables of input and expected text run through one call. Other
 * tests depend on process-wide state, such as the log switch, the time zone offset, the game
 * config and the random seed, and set it themselves before the call that reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/PlayerPrefsMgr.h"
#include "core/Util.h"
#include "platform/engine/Application.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using core::Util;

TEST(UtilLog, MessageJoinsTheValuesAndWritesOnlyWhileTheSwitchIsOn) {
    EXPECT_EQ(Util::ToLogMessage("save", "a", nullptr, 3), "save->a, null, 3");
    EXPECT_EQ(Util::ToLogMessage("save"), "save->");
    // An empty optional reads as null just like a null pointer, and a bool is written with a
    // capital letter.
    EXPECT_EQ(Util::ToLogMessage("t", std::optional<int>{}, 1.5f, true), "t->null, 1.5, True");

    testsupport::LogCapture log;
    Util::IsLog = false;
    Util::LogDebug("quiet", 1);
    // The switch silences errors too, not just debug output.
    Util::LogError("quiet", 2);
    EXPECT_FALSE(log.Contains("quiet->"));
    Util::IsLog = true;
    Util::LogWarning("loud", "x");
    // The capture files a warning with the errors, which is why ContainsError finds it.
    EXPECT_TRUE(log.ContainsError("loud->x"));
}

struct CutCase {
    double value;
    int keep;
    // Trimming drops trailing zeros and a point left bare, so 12.0 with 4 digits gives 12. Without
    // it the text is padded to the full count: 0.1 with 3 digits gives 0.100.
    bool trim;
    const char* text;
};
class NumberToStringCuts : public testing::TestWithParam<CutCase> {};

// Digits past the count are cut toward zero: 2.999 with 2 digits stays 2.99, and -1.25 with 1
// digit gives -1.2. A count of 0 drops the point as well.
TEST_P(NumberToStringCuts, KeepsDigitsWithoutRounding) {
    const CutCase& c = GetParam();
    EXPECT_EQ(Util::NumberToString(c.value, c.keep, c.trim), c.text);
}

// value, keepCount, isTrimZero, text
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberToStringCuts,
    testing::Values(CutCase{2.999, 2, true, "2.99"}, CutCase{2.999, 2, false, "2.99"},
                    CutCase{2.5, 2, true, "2.5"}, CutCase{2.5, 2, false, "2.50"},
                    CutCase{1.005, 1, true, "1"}, CutCase{-1.25, 1, false, "-1.2"},
                    CutCase{7.89, 0, true, "7"}, CutCase{-7.89, 0, false, "-7"},
                    CutCase{0.1, 3, false, "0.100"}, CutCase{1.23456789, 6, true, "1.234567"},
                    CutCase{12.0, 4, true, "12"}));

struct TextCase {
    // Three suites share this type; the atom suite reads the value as ten-thousandths, the other
    // two as a whole number.
    int64_t value;
    const char* text;
};
class ThousandsText : public testing::TestWithParam<TextCase> {};
// Negative values are shown as 0 here, while the atom text below keeps the sign.
TEST_P(ThousandsText, GroupsByThree) {
    EXPECT_EQ(Util::ToThousandsString(GetParam().value), GetParam().text);
}
// value, text
INSTANTIATE_TEST_SUITE_P(Cases, ThousandsText,
                         testing::Values(TextCase{0, "0"}, TextCase{-5, "0"}, TextCase{999, "999"},
                                         TextCase{1234567, "1,234,567"}));

class AtomText : public testing::TestWithParam<TextCase> {};
// 12345678 atoms are 1234.5678, cut to 1,234.567. Trailing zeros go, so 10001 atoms, or 1.0001,
// end up as 1.
TEST_P(AtomText, WholePartGroupedAndDecimalsCut) {
    EXPECT_EQ(Util::ToThousandAtomString(GetParam().value, 3), GetParam().text);
}
// atoms (1/10000), text with three decimals kept
INSTANTIATE_TEST_SUITE_P(Cases, AtomText,
                         testing::Values(TextCase{0, "0"}, TextCase{5000, "0.5"},
                                         TextCase{-5000, "-0.5"}, TextCase{12345678, "1,234.567"},
                                         TextCase{12340000, "1,234"}, TextCase{10001, "1"},
                                         TextCase{-12345678, "-1,234.567"}));

TEST(UtilNumbers, ThousandStringIsTheAtomTextOfTheValue) {
    EXPECT_EQ(Util::ToThousandString(1234.5678), "1,234.567");
    EXPECT_EQ(Util::ToUsdStrAuto(12345), "1.234");
    // 10 is 0.0010 and just reaches the third decimal; 9 is 0.0009 and is cut to 0.
    EXPECT_EQ(Util::ToUsdStrAuto(10), "0.001");
    EXPECT_EQ(Util::ToUsdStrAuto(9), "0");
    EXPECT_EQ(Util::GetDotChar(), '.');
}

class UnitText : public testing::TestWithParam<TextCase> {};
// Digits are cut, not rounded: 1239999 gives 1.23m. Past t there is no larger letter, so the whole
// part grows instead, as in 1234t.
TEST_P(UnitText, ThreeSignificantDigitsAndALetter) {
    EXPECT_EQ(Util::ToKMBTUnitString(GetParam().value), GetParam().text);
}
// value, text
INSTANTIATE_TEST_SUITE_P(Cases, UnitText,
                         testing::Values(TextCase{0, "0"}, TextCase{999, "999"},
                                         TextCase{1000, "1.00k"}, TextCase{1234, "1.23k"},
                                         TextCase{12345, "12.3k"}, TextCase{123456, "123k"},
                                         TextCase{1239999, "1.23m"}, TextCase{-1234, "-1.23k"},
                                         TextCase{1234567890123, "1.23t"},
                                         TextCase{1234567890123456, "1234t"}));

TEST(UtilNumbers, UnitTextReadsBackAsAWholeNumberTimesItsUnit) {
    EXPECT_EQ(Util::KMBTStringToLong("12k"), 12000);
    EXPECT_EQ(Util::KMBTStringToLong("3M"), 3000000);
    EXPECT_EQ(Util::KMBTStringToLong("5t"), 5000000000000);
    // Plain digits without a unit letter give 0, neither 750 nor an exception.
    EXPECT_EQ(Util::KMBTStringToLong("750"), 0);
    // These must throw: a fraction, a number that is no number or is absent, text after the unit,
    // and a product near 10^23, which does not fit in 64 bits.
    for (const char* bad : {"1.5k", "xk", "k", "12k3", "99999999999t"}) {
        try {
            Util::KMBTStringToLong(bad);
            ADD_FAILURE() << bad << " was read";
        } catch (const std::invalid_argument& e) {
            // rfind with position 0 tests for a prefix, so the wording after the comma is left
            // open. The colon is the full-width character and has to match byte for byte.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("format failed：") + bad + ", ", 0),
                      0u)
                << e.what();
        }
    }
}

struct DurationCase {
    int64_t seconds;
    int maxCount;
    const char* text;
};
class DurationText : public testing::TestWithParam<DurationCase> {};
// Parts are counted from the largest unit down: 3725 is 1h 2m 5s, and a count of 2 leaves out the
// seconds. Day, hour and minute parts end in a space, which the expected texts keep. 3600 gives no
// seconds even with four parts allowed, while 60 does give 0s.
TEST_P(DurationText, WritesUpToMaxCountParts) {
    const DurationCase& c = GetParam();
    EXPECT_EQ(Util::FormatSeconds(c.seconds, c.maxCount), c.text);
}
// seconds, maxCount, text
INSTANTIATE_TEST_SUITE_P(Cases, DurationText,
                         testing::Values(DurationCase{3725, 2, "1h 2m "}, DurationCase{0, 4, "0s"},
                                         DurationCase{59, 4, "59s"}, DurationCase{60, 4, "1m 0s"},
                                         DurationCase{3600, 4, "1h 0m "},
                                         DurationCase{90061, 4, "1d 1h 1m 1s"},
                                         DurationCase{86400, 2, "1d 0h "},
                                         DurationCase{90061, 0, ""}));

TEST(UtilTime, ClockTextsWithAndWithoutDays) {
    EXPECT_EQ(Util::FormatSecondsWithDay(90061), "1D 01:01:01");
    EXPECT_EQ(Util::FormatSecondsWithDay(3725), "01:02:05");
    std::string h, m, s;
    // Hours do not wrap at 24: 360005 is 100 * 3600 + 5. The overload without hours puts them into
    // the minutes, so 3725 becomes 62 minutes and 5 seconds.
    Util::FormatSeconds(360005, h, m, s);
    EXPECT_EQ(h + "|" + m + "|" + s, "100|00|05");
    Util::FormatSeconds(3725, m, s);
    EXPECT_EQ(m + "|" + s, "62|05");
}

TEST(UtilTime, LocalDatesFollowTheDeviceOffset) {
    platform::Application::SetTimeZoneOffsetSeconds(28800);
    const int64_t t = 1700000000;  // 2023-11-14 22:13:20 UTC
    // This one stays in UTC and ignores the offset of eight hours; the calls below it add the
    // offset and so land on the next day.
    EXPECT_EQ(Util::ConvertTimestampToDateTime(t), "2023/11/14 22:13:20");
    EXPECT_EQ(Util::TimeStampFormat(t), "2023-11-15 06:13:20");
    EXPECT_EQ(Util::TimeStampFormatDate(t), "2023-11-15");
    EXPECT_EQ(Util::TimeLogStr(t), "2023/11/15/06:13:20");
    // Zero stands for no time and is not written as a date in 1970.
    EXPECT_EQ(Util::TimeLogStr(0), "0");
    core::DateTime local = Util::TimeStampToDate(t);
    EXPECT_EQ(local, (core::DateTime{2023, 11, 15, 6, 13, 20}));
    EXPECT_EQ(Util::DateToTimeStamp(local), t);
    EXPECT_EQ(Util::DateToTimeStampMill(local), t * 1000);
    // One second before the epoch must fall on the previous day, which a division that truncates
    // toward zero would get wrong.
    EXPECT_EQ(Util::UtcDate(-1), (core::DateTime{1969, 12, 31, 23, 59, 59}));
}

class UtilGuide : public testing::Test {
  protected:
    void SetUp() override {
        platform::Paths::SetDataDir(dir.path());
        platform::PlayerPrefs::Open(dir.path() / "settings.db");
    }
    void TearDown() override {
        // Closes the store while its directory still exists; dir is a member and is destroyed
        // after TearDown.
        platform::PlayerPrefs::Close();
        platform::Paths::SetDataDir({});
    }
    testsupport::TempDir dir;
};

TEST_F(UtilGuide, PromptFlagsAreStoredUnderTheGameName) {
    core::GameConfig config;
    config.GameName = "Corvath";
    core::GameConfig::SetInstance(config);
    // A getter is true until its prompt has been marked; the Update call stores 1 and turns it
    // false.
    EXPECT_TRUE(Util::GetLevelFirstGuide());
    EXPECT_TRUE(Util::GetGameDurationJumpToClose());
    Util::UpdateLevelFirstGuide();
    Util::UpdateGameDurationJumpToClose();
    EXPECT_FALSE(Util::GetLevelFirstGuide());
    EXPECT_FALSE(Util::GetGameDurationJumpToClose());
    // Not marked above, so it shows that the flags are kept apart.
    EXPECT_TRUE(Util::GetLevelJumpToClose());
    EXPECT_EQ(core::PlayerPrefsMgr::GetInt("Corvath_LevelFirstGuide"), 1);
    EXPECT_EQ(core::PlayerPrefsMgr::GetInt("Corvath_GameDurationJumpToClose"), 1);

    config.GameName = "";
    core::GameConfig::SetInstance(config);
    EXPECT_EQ(Util::GuideKey("_GameDurationFirstGuide"), "_GameDurationFirstGuide");
}

TEST(UtilOther, ShuffleIsAPermutationThatReplaysWithTheSeed) {
    std::vector<int> a(20), b;
    for (int i = 0; i < 20; ++i) a[size_t(i)] = i;
    b = a;
    platform::Random::Seed(7);
    Util::Shuffle(a);
    // Seeding again makes the second shuffle draw the same numbers; a and b must also start in the
    // same order to end up equal.
    platform::Random::Seed(7);
    Util::Shuffle(b);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[size_t(i)], i);
}

}  // namespace
