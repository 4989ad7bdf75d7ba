/*
 * Checks when the ad filters let a placement show and what they leave in PlayerPrefs. The sequence
 * tests drive a count or first-no-show filter through a table of checks, shows and new days and
 * compare the stored number after each step. The other tests move the clock, plant unusual stored
 * values, override a threshold through FixedAndroidProxy and hang several filters on one ad.
 * Asking a filter can itself change its stored state, so the number and order of calls matter as
 * much as their answers.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/storage/PlayerPrefs.h"
#include "sdk/AdFilterCount.h"
#include "sdk/AdFilterFirstNoShow.h"
#include "sdk/AdFilterTime.h"
#include "sdk/AdFilterVip.h"
#include "sdk/BannerAd.h"
#include "sdk/FixedAndroidProxy.h"
#include "sdk/FullAd.h"
#include "sdk/RewardAd.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using platform::PlayerPrefs;
using sdk::IAdFilter;

// Check asks Filter, Show reports a show through OnShow, and NewDay calls Reset.
enum class Op { Check, Show, NewDay };

// One call on the filter and the state expected right after it.
struct Step {
    Op op;
    bool allowed;               // Check only
    std::optional<int> stored;  // the stored state afterwards; none = absent
};

// make is a factory and not a finished filter because the table is built before any fixture
// exists; a filter made inside the test starts from that test's own storage.
struct SequenceCase {
    const char* name;
    std::function<std::shared_ptr<IAdFilter>()> make;
    std::vector<Step> steps;
};

// Short builders that keep a table row on one line. S and N set allowed to true only to fill the
// field, as it is read for checks alone.
Step C(bool allowed, std::optional<int> stored) {
    return {Op::Check, allowed, stored};
}
Step S(std::optional<int> stored) {
    return {Op::Show, true, stored};
}
Step N(std::optional<int> stored) {
    return {Op::NewDay, true, stored};
}

// With count 2 a show stores 0, the next two checks raise it to 1 and 2 and are refused, and later
// checks pass and leave it at 2. A daily reset stores -1, which allows shows without counting. The
// first-no-show filter counts checks instead: with 3, the checks that store 1, 2 and 3 are refused
// and the one that stores 4 passes. Shows do not touch its number, and a reset puts it back to 0.
const SequenceCase kSequences[] = {
    {"count 2: never shown, then two refused after each show",
     [] { return std::make_shared<sdk::AdFilterCount>("f", "", 2, true); },
     {C(true, std::nullopt), S(0), C(false, 1), C(false, 2), C(true, 2), C(true, 2), S(0),
      C(false, 1), N(-1), C(true, -1), C(true, -1)}},
    {"count without daily reset keeps its state",
     [] { return std::make_shared<sdk::AdFilterCount>("f", "", 1, false); },
     {S(0), N(0), C(false, 1), C(true, 1)}},
    {"count 0 allows everything",
     [] { return std::make_shared<sdk::AdFilterCount>("f", "", 0, true); },
     {S(0), C(true, 0), C(true, 0)}},
    {"first 3: three refused checks, then allowed",
     [] { return std::make_shared<sdk::AdFilterFirstNoShow>("f", "", 3, true); },
     {C(false, 1), C(false, 2), S(2), C(false, 3), C(true, 4), C(true, 5), N(0), C(false, 1)}},
    {"first 0 still counts",
     [] { return std::make_shared<sdk::AdFilterFirstNoShow>("f", "", 0, false); },
     {C(true, 1), C(true, 2), N(2)}},
};

class FilterSequence : public sdktest::SdkFixture,
                       public testing::WithParamInterface<SequenceCase> {};

TEST_P(FilterSequence, FollowsItsRule) {
    sdk::RewardAd ad("slot", 1);
    auto filter = GetParam().make();
    const std::string key = filter->GetRecordKey();
    // Counts from 1 and only serves the failure messages, to point at the step within its row.
    int n = 0;
    for (const Step& step : GetParam().steps) {
        ++n;
        switch (step.op) {
            case Op::Check:
                EXPECT_EQ(filter->Filter(ad), step.allowed) << "step " << n;
                break;
            case Op::Show:
                filter->OnShow(ad);
                break;
            case Op::NewDay:
                filter->Reset();
                break;
        }
        // An absent key is checked with HasKey, since GetInt would hide it behind its default. For
        // the same reason the default is -99, which no row expects, so a missing key cannot pass
        // for a stored number.
        if (step.stored) {
            EXPECT_EQ(PlayerPrefs::GetInt(key, -99), *step.stored) << "step " << n;
        } else {
            EXPECT_FALSE(PlayerPrefs::HasKey(key)) << "step " << n;
        }
    }
}

// The cases are named by index because a test name may hold only letters, digits and underscores,
// and the descriptions have spaces and colons.
INSTANTIATE_TEST_SUITE_P(Rules, FilterSequence, testing::ValuesIn(kSequences),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

class AdFilters : public sdktest::SdkFixture {
  protected:
    void SetClock(int64_t ms) {
        now = ms;
        // The clock reads now through this at every call, so it must not be used after the fixture
        // is gone.
        platform::Application::SetClock([this] { return now; });
    }
    int64_t now = 0;
};

// The same name "a" gives three different keys, so filters of different kinds do not overwrite
// each other's state.
TEST_F(AdFilters, KeysCarryTheirPrefix) {
    EXPECT_EQ(sdk::AdFilterCount("a", "", 1, false).GetRecordKey(), "AdFilter_Count__a");
    EXPECT_EQ(sdk::AdFilterFirstNoShow("a", "", 1, false).GetRecordKey(), "AdFilter_First__a");
    EXPECT_EQ(sdk::AdFilterTime("a", "", 1, false).GetRecordKey(), "AdFilter_Time__a");
    EXPECT_EQ(sdk::AdFilterVip([] { return false; }).GetRecordKey(), "vip");
}

// The interval is 30 seconds and counts in both directions from the last show: 29.9 s later is
// refused and 30 s later allowed, 29 s earlier is refused and 31 s earlier allowed. A clock set
// far back therefore does not block the ad until it catches up.
TEST_F(AdFilters, TimeFilterWaitsItsIntervalEitherWay) {
    sdk::RewardAd ad("slot", 1);
    sdk::AdFilterTime filter("t", "", 30, true);
    const int64_t t = 1'700'000'000'000;
    SetClock(t);
    EXPECT_TRUE(filter.Filter(ad)) << "never shown";
    filter.OnShow(ad);
    // The time is kept as a string because milliseconds of this size do not fit a 32-bit integer.
    EXPECT_EQ(PlayerPrefs::GetString("AdFilter_Time__t"), std::to_string(t));
    // clock, allowed
    const std::pair<int64_t, bool> checks[] = {
        {t + 29'900, false}, {t + 30'000, true}, {t - 29'000, false}, {t - 31'000, true}};
    for (auto [at, allowed] : checks) {
        SetClock(at);
        // An allowed check does not store a new time, so all four are measured from the one show
        // at t.
        EXPECT_EQ(filter.Filter(ad), allowed) << "at t" << (at - t) << " ms";
    }
    filter.Reset();
    EXPECT_EQ(PlayerPrefs::GetString("AdFilter_Time__t"), "0");
}

TEST_F(AdFilters, UnreadableStoredTimeReadsAsZero) {
    sdk::RewardAd ad("slot", 1);
    sdk::AdFilterTime filter("t", "", 30, false);
    SetClock(1'700'000'000'000);
    // Among these are plain letters, digits with a letter behind them, a leading space and a
    // number too large for 64 bits.
    for (const char* stored : {"abc", "12x", "", " 5", "99999999999999999999"}) {
        // Cleared in each round, so an error logged for an earlier string cannot satisfy the check
        // for this one.
        log.Clear();
        PlayerPrefs::SetString("AdFilter_Time__t", stored);
        // Read as 0, the last show lies some 1.7 trillion milliseconds back, far more than 30
        // seconds.
        EXPECT_TRUE(filter.Filter(ad)) << stored;
        EXPECT_TRUE(log.ContainsError("is not a decimal integer")) << stored;
    }
    // Near the epoch, "read as 0" still means "shown at 0".
    SetClock(10'000);
    PlayerPrefs::SetString("AdFilter_Time__t", "junk");
    // The clock stands at 10 s, only 10 s from 0, so the 30-second wait is still running.
    EXPECT_FALSE(filter.Filter(ad));
}

TEST_F(AdFilters, CountsStoredAtTheirLimitStayThere) {
    // A settings file can hold any number; counting on must not wrap around.
    PlayerPrefs::SetInt("Daily_Count_slot", INT32_MAX);
    sdk::RewardAd ad("slot", 1);
    sdk::AdFilterFirstNoShow first("f", "", 3, false);
    PlayerPrefs::SetInt(first.GetRecordKey(), INT32_MAX);
    // A count that wrapped would turn negative, fall below the threshold of 3 and be refused
    // again.
    EXPECT_TRUE(first.Filter(ad));
    EXPECT_EQ(PlayerPrefs::GetInt(first.GetRecordKey()), INT32_MAX);
    ad.OnFilterShow();
    EXPECT_EQ(ad.dailyCount(), INT32_MAX);
}

// The constructor's 5 is only the starting threshold: when the JSON has a number under "cnt_ab",
// the next check takes it over. With 1, one check after the show is refused and the second passes.
TEST_F(AdFilters, ABValueOverridesTheThresholdEachTime) {
    sdk::RewardAd ad("slot", 1);
    sdk::AdFilterCount filter("c", "cnt_ab", 5, false);
    filter.OnShow(ad);
    sdk::FixedAndroidProxy::SetTestJson({{"cnt_ab", 1}});
    EXPECT_FALSE(filter.Filter(ad));
    EXPECT_TRUE(filter.Filter(ad));
    EXPECT_EQ(filter.intervalCount(), 1);
    sdk::FixedAndroidProxy::SetTestJson({{"cnt_ab", 0}});  // 0 switches the filter off
    filter.OnShow(ad);
    EXPECT_TRUE(filter.Filter(ad));
    sdk::FixedAndroidProxy::SetTestJson(nlohmann::ordered_json::object());  // none: keep the last
    // The stored count is 0 after the show, so going back to the constructor's 5 would refuse
    // here. Passing shows that the 0 from the last JSON is still in force.
    EXPECT_TRUE(filter.Filter(ad));
    EXPECT_EQ(filter.intervalCount(), 0);
}

// Filters are asked in the order they were added, and the first refusal ends the round. This
// matters because asking a count filter uses up one of its refusals.
TEST_F(AdFilters, ARefusalStopsTheLaterFilters) {
    sdk::RewardAd ad("slot", 1);
    auto time = std::make_shared<sdk::AdFilterTime>("t", "", 30, false);
    auto count = std::make_shared<sdk::AdFilterCount>("c", "", 2, false);
    ad.AddAdFilter({time, count});
    SetClock(1'700'000'000'000);
    ad.OnFilterShow();  // both filters start from a show
    EXPECT_FALSE(ad.CheckFilter4Show());
    EXPECT_FALSE(ad.IsCanShow());
    EXPECT_EQ(PlayerPrefs::GetInt("AdFilter_Count__c"), 0) << "the count filter was not asked";
    // 100 seconds on, the time filter lets the request through, so the count filter is asked at
    // last: it goes from 0 to 1 and refuses, the first of its two.
    SetClock(1'700'000'100'000);
    EXPECT_FALSE(ad.CheckFilter4Show());
    EXPECT_EQ(PlayerPrefs::GetInt("AdFilter_Count__c"), 1);
    EXPECT_EQ(ad.dailyCount(), 1);
}

TEST_F(AdFilters, VipRefusesLoadAndShow) {
    // The filter reads this variable by reference, so changing it later takes effect without a new
    // filter.
    bool vip = true;
    auto isVip = std::make_shared<sdk::AdFilterVip>([&] { return vip; });
    sdk::BannerAd banner("b", 1, true);
    banner.AddAdFilter({isVip});
    WatchBridge();
    EXPECT_FALSE(banner.PreShow());
    EXPECT_FALSE(banner.CheckFilter4Show());
    banner.SetVisible(true);
    EXPECT_FALSE(banner.HasVisible());
    EXPECT_TRUE(Calls("[Do]").empty());
    EXPECT_TRUE(log.Contains("UBridge:[BannerAd,name:b,pId:1]is VIP,cannot LoadAd/Show"));
    vip = false;
    EXPECT_TRUE(banner.PreShow());
}

// The first-no-show filter would refuse and store a count if it were asked. PreShow succeeds and
// leaves no key, while CheckShow is refused and stores 1.
TEST_F(AdFilters, LoadChecksAskOnlyTheVipFilters) {
    sdk::FullAd full("f", 2);
    auto first = std::make_shared<sdk::AdFilterFirstNoShow>("first", "", 3, false);
    full.AddAdFilter({first, std::make_shared<sdk::AdFilterVip>([] { return false; })});
    EXPECT_TRUE(full.PreShow());
    EXPECT_FALSE(PlayerPrefs::HasKey("AdFilter_First__first"));
    EXPECT_FALSE(full.CheckShow(nullptr));
    EXPECT_EQ(PlayerPrefs::GetInt("AdFilter_First__first"), 1);
}

}  // namespace
