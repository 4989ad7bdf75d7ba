/*
 * Drives the game's trusted clock through simulated seconds and checks when it asks for the time,
 * which answers it accepts and what it stores. `Boot` initialises the manager and registers a
 * request callback that replies at once through `OnTimeResponse`; `Run` then steps frames, and the
 * fixture notes the second of each request. Stored text has to be in place before `Boot` or
 * `CheckInit`, because initialising is what loads it. Separate tables cover the stored format and
 * the next local midnight.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerPrefsMgr.h"
#include "core/SDateManager.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Application.h"
#include "platform/engine/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using core::GameTimeData;
using core::SDateManager;

constexpr int64_t kDevice = 1'700'000'000;  // the device clock, Unix seconds

std::string Encoded(const std::string& text) {
    return platform::Crypto::Base64Encode(platform::Crypto::ToBytes(text));
}

// The reverse of `Encoded`: gives the comma-separated text behind the stored Base64.
std::string StoredText() {
    return platform::Crypto::ToText(
        platform::Crypto::Base64Decode(core::PlayerPrefsMgr::GetString(SDateManager::kStoreKey)));
}

// The device clock is frozen at `kDevice` and the zone set to UTC, so time moves only through
// `Run`. Tests that need another zone set it before `Boot`.
class DateManager : public testing::Test {
  protected:
    void SetUp() override {
        platform::Paths::SetDataDir(dir.path());
        platform::PlayerPrefs::Open(dir.path() / "settings.db");
        platform::Application::SetClock([] { return kDevice * 1000; });
        platform::Application::SetTimeZoneOffsetSeconds(0);
    }
    void TearDown() override {
        platform::Application::SetClock(nullptr);
        platform::PlayerPrefs::Close();
        platform::Paths::SetDataDir({});
    }
    // The order matters: loading comes first, then the callback, and the timer is restarted last
    // so that its first tick finds a callback to ask. An answer of 0 stands for a source that gave
    // no time.
    SDateManager& Boot() {
        SDateManager& c = SDateManager::instance();
        c.CheckInit();
        c.AddRequestServerTimeImpl(this, [this, &c] {
            requests.push_back(now);
            c.OnTimeResponse(answer ? answer(now) : 0);
        });
        c.RestartRequestTimer();
        return c;
    }
    // Whole seconds of frames (the step caps a frame at half a second).
    void Run(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // Counted before the frames, so a request sent at the end of the first second is
            // recorded as 1.
            ++now;
            SDateManager::instance().Update(0.5f);
            SDateManager::instance().Update(0.5f);
        }
    }
    std::vector<int> Gaps() const {
        std::vector<int> gaps;
        // Starts at 1, so no request or a single one gives an empty list.
        for (size_t i = 1; i < requests.size(); ++i) gaps.push_back(requests[i] - requests[i - 1]);
        return gaps;
    }

    testsupport::TempDir dir;
    int now = 0;                         // seconds run so far
    std::vector<int> requests;           // when each request went out
    std::function<int64_t(int)> answer;  // the source's answer; none: 0
};

TEST_F(DateManager, WithoutAnAnswerRequestsBackOffToAMinute) {
    SDateManager& c = Boot();
    Run(700);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), 1) << "the first request goes out at the first tick";
    // The first request goes out at 1 s, so these gaps put the next ones at 2, 4, 7, 12, 20 s and
    // so on. The eighteenth falls at 493 s, well inside the 700 s run.
    std::vector<int> expected{1, 2, 3, 5, 8, 11, 15, 20, 25, 31, 37, 44, 51, 59, 60, 60, 60};
    std::vector<int> gaps = Gaps();
    // Cuts off the further gaps of 60. A list that is too short stays short and fails the
    // comparison.
    gaps.resize(std::min(gaps.size(), expected.size()));
    EXPECT_EQ(gaps, expected);
    EXPECT_EQ(c.curTime(), 0);
    EXPECT_FALSE(SDateManager::requestTimeOk());
}

TEST_F(DateManager, AnAnswerAddsTenToTheCountAndTheClockTicksEachSecond) {
    const int64_t server = 1'710'000'000;
    // Answers the first request only, so later movement of the clock comes from its own ticks.
    answer = [&](int at) -> int64_t { return at == 1 ? server : 0; };
    SDateManager& c = Boot();
    Run(1);
    // One for the request itself and ten for its answer. A count of 11 selects the eleventh gap of
    // the back-off list, the 37 s checked at the end of this test.
    EXPECT_EQ(c.requestCount(), 11);
    EXPECT_EQ(c.curTime(), server);
    EXPECT_TRUE(SDateManager::requestTimeOk());
    Run(5);
    EXPECT_EQ(c.curTime(), server + 5);
    EXPECT_EQ(c.data().playTime, 5);
    // Stored each second while it changes.
    EXPECT_EQ(StoredText(), std::to_string(server + 5) + "," + std::to_string(kDevice) + ",5,0");
    Run(60);
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[1] - requests[0], 37);
}

TEST_F(DateManager, ComingBackUntrustsTheClockUntilTheNextAnswer) {
    const int64_t server = 1'710'000'000;
    bool sourceUp = true;
    // The answer grows with the simulated seconds just as the ticking clock does. The last check
    // can therefore expect `server + now` whichever second the request lands on.
    answer = [&](int at) -> int64_t { return sourceUp ? server + at : 0; };
    SDateManager& c = Boot();
    Run(3);
    ASSERT_NE(c.curTime(), 0);
    sourceUp = false;
    c.EnterForeground();
    EXPECT_EQ(c.curTime(), 0);
    EXPECT_FALSE(SDateManager::requestTimeOk());
    EXPECT_EQ(c.requestCount(), 1) << "one request at once";
    Run(3);
    EXPECT_EQ(c.curTime(), 0) << "no ticking on an untrusted clock";
    sourceUp = true;
    Run(61);  // the next request comes within the interval running before
    EXPECT_EQ(c.curTime(), server + now);
}

// One row of the loading table: what is in the store before the start, what must be in memory
// after it, and whether an error naming the key is logged.
struct StoredCase {
    const char* what;
    const char* stored;  // nullptr: nothing stored; otherwise the stored text
    bool encode;         // store Base64 of `stored`
    GameTimeData loaded;
    bool logged;
};
class StoredClock : public DateManager, public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredClock, LoadsFourIntegersOrKeepsTheDefaults) {
    const StoredCase& c = GetParam();
    if (c.stored)
        core::PlayerPrefsMgr::SetString(SDateManager::kStoreKey,
                                        c.encode ? Encoded(c.stored) : c.stored);
    testsupport::LogCapture log;
    SDateManager::instance().CheckInit();
    // Rows without a creation time expect the device time in its place; the readable row keeps its
    // own 1500000000.
    GameTimeData expected = c.loaded;
    if (expected.createTime == 0) expected.createTime = kDevice;  // a first start is stamped
    EXPECT_EQ(SDateManager::instance().data(), expected) << c.what;
    EXPECT_EQ(log.ContainsError(SDateManager::kStoreKey), c.logged) << c.what;
    if (c.stored) {
        // What could not be read stays as it was until a trusted time is saved.
        EXPECT_EQ(core::PlayerPrefsMgr::GetString(SDateManager::kStoreKey),
                  c.encode ? Encoded(c.stored) : c.stored);
    }
}

// Text that fails to parse yields this as a whole: the three good numbers of "three values" are
// not kept as a partial result.
const GameTimeData kUnset{};
// what, stored, Base64, loaded, logged
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredClock,
    testing::Values(StoredCase{"nothing", nullptr, false, kUnset, false},
                    StoredCase{"four values", "1600000000,1500000000,42,7", true,
                               GameTimeData{1600000000, 1500000000, 42, 7}, false},
                    StoredCase{"not Base64", "@@not base64@@", false, kUnset, true},
                    StoredCase{"three values", "1600000000,1500000000,42", true, kUnset, true},
                    StoredCase{"five values", "1600000000,1,2,3,4", true, kUnset, true},
                    StoredCase{"words", "a,b,c,d", true, kUnset, true},
                    StoredCase{"an empty value", "1600000000,,2,3", true, kUnset, true},
                    StoredCase{"far future", "99999999999,1,2,3", true, kUnset, true}));

struct NewDayCase {
    int offset;  // seconds east of UTC
    int64_t t;
    int64_t next;
};
class NextNewDay : public testing::TestWithParam<NewDayCase> {};

// Worked example for the first row: 1700000000 + 28800 is 1700028800 in local seconds, the next
// multiple of 86400 is 1700092800, and taking the offset off again gives 1700064000.
TEST_P(NextNewDay, IsTheNextLocalMidnight) {
    platform::Application::SetTimeZoneOffsetSeconds(GetParam().offset);
    EXPECT_EQ(SDateManager::GetNextNewDayWithLocalTime(GetParam().t), GetParam().next);
}

// offset, t, next local midnight
INSTANTIATE_TEST_SUITE_P(Cases, NextNewDay,
                         testing::Values(
                             // UTC+8 at 06:13 local: midnight to come is the next UTC 16:00.
                             NewDayCase{28800, 1700000000, 1700064000},
                             NewDayCase{0, 1700000000, 1700006400},
                             // At midnight exactly the next day's midnight.
                             NewDayCase{28800, 1699977600, 1700064000},
                             // UTC-5 at 17:13 local, the UTC date still the same.
                             NewDayCase{-18000, 1700000000, 1700024400},
                             // UTC-5 at 21:46 local, the UTC date already a day ahead.
                             NewDayCase{-18000, 1700010000, 1700024400}));

TEST_F(DateManager, ANewDayIsToldOnceAtLocalMidnight) {
    platform::Application::SetTimeZoneOffsetSeconds(28800);
    const int64_t midnight = 1700064000;
    // The saved time and the first answer lie on the same local day, 100 s and 10 s before
    // midnight, so the one day change in this test is the midnight that the clock ticks across.
    core::PlayerPrefsMgr::SetString(SDateManager::kStoreKey,
                                    Encoded(std::to_string(midnight - 100) + ",1,0,0"));
    answer = [&](int at) -> int64_t { return midnight - 10 + at - 1; };
    SDateManager& c = Boot();
    int days = 0;
    c.AddNewDayCallback(this, [&] { ++days; });
    c.AddNewDayCallback(this, [&] { ++days; });  // the same owner again replaces
    // The answer at second 1 is midnight - 10 and eight ticks follow, leaving 2 s. Three more
    // seconds end 1 s past midnight, with 86399 s to the next.
    Run(9);
    EXPECT_EQ(days, 0);
    EXPECT_EQ(c.countdownNewDay(), 2);
    Run(3);
    EXPECT_EQ(days, 1);
    EXPECT_EQ(c.countdownNewDay(), 86400 - 1);
}

TEST_F(DateManager, TimeAwayIsCountedFromTheLastSave) {
    const int64_t saved = 1'705'000'000;
    core::PlayerPrefsMgr::SetString(SDateManager::kStoreKey,
                                    Encoded(std::to_string(saved) + ",1,0,0"));
    // The gap of 100 s between the saved time and the first answer is the time away. It does not
    // count as play time, which stays 0 in the stored text.
    answer = [&](int) -> int64_t { return saved + 100; };
    SDateManager& c = Boot();
    Run(1);
    EXPECT_EQ(c.offlineTime(), 100);
    EXPECT_EQ(StoredText(), std::to_string(saved + 100) + ",1,0,0");
}

TEST_F(DateManager, TimesBeforeTheSentinelAfterTheLatestOrBackwardsAreIgnored) {
    SDateManager& c = Boot();
    int updates = 0;
    c.AddTimeUpdateCallback(this, [&](int64_t) { ++updates; });
    c.SetCurrentTime(GameTimeData::kNeverSet - 1);
    // The upper limit is itself refused: an accepted time has to be below it.
    c.SetCurrentTime(SDateManager::kLatestTrustedTime);
    EXPECT_EQ(c.curTime(), 0);
    c.SetCurrentTime(1'710'000'000);
    // One second back is enough to be ignored, and the update callback is not called for it
    // either.
    c.SetCurrentTime(1'709'999'999);
    EXPECT_EQ(c.curTime(), 1'710'000'000);
    EXPECT_EQ(updates, 1);

    // A response out of range is no response: it does not reset the back-off.
    int before = c.requestCount();
    // An accepted answer would have added ten to the count.
    c.OnTimeResponse(99'999'999'999);
    EXPECT_EQ(c.requestCount(), before);
}

}  // namespace
