/*
 * Drives a keyed timer whose time moves by the deltas handed to Update, so no real clock is needed
 * and the result after a step is exact. A table covers intervals, run counts and steps; four later
 * tests change the timer from inside a callback, while Update is still walking its timers.
 * Callbacks capture the test's locals by reference, so what fired can be read back once Update
 * returns.
 */
#include <gtest/gtest.h>

#include "core/STimer.h"

namespace {

using core::STimer;

struct FireCase {
    const char* name;
    float interval;
    // -1 repeats with no limit; a positive count is the number of runs after which the timer is
    // gone.
    int runCount;
    std::vector<float> deltas;
    std::vector<int> firesAfterEachStep;  // cumulative
    bool aliveAtEnd;
};

class TimerFiring : public ::testing::TestWithParam<FireCase> {};

// One Update fires a timer at most once and carries the surplus on. With interval 5, a step of 12
// fires once and leaves 7, a step of 0.1 fires at 7.1 and leaves 2.1, and a step of 4 fires at
// 6.1.
TEST_P(TimerFiring, FiresAsStepped) {
    const FireCase& c = GetParam();
    STimer timer;
    int fires = 0;
    timer.SetTimer(
        c.interval, [&] { fires++; }, "t", c.runCount);
    for (size_t i = 0; i < c.deltas.size(); ++i) {
        timer.Update(c.deltas[i]);
        EXPECT_EQ(fires, c.firesAfterEachStep[i]) << "after step " << i;
    }
    EXPECT_EQ(timer.HasTimer("t"), c.aliveAtEnd);
}

// name, interval, runCount, deltas, cumulative fires, alive at end
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerFiring,
    ::testing::Values(FireCase{"OneShot", 2, 1, {1.5f, 1.5f, 5}, {0, 1, 1}, false},
                      FireCase{"RepeatingCarriesSurplus", 5, -1, {12, 0.1f, 4}, {1, 2, 3}, true},
                      FireCase{
                          "ZeroIntervalSkipsFirstStep", 0, -1, {0.1f, 0.1f, 0.1f}, {0, 1, 2}, true},
                      FireCase{"LimitedRuns", 1, 2, {1, 1, 1}, {1, 2, 2}, false}),
    [](const auto& info) { return info.param.name; });

TEST(STimer, TimerSetInsideACallbackStartsOnTheNextUpdate) {
    STimer timer;
    int inner = 0;
    timer.SetTimer(
        1,
        [&] {
            timer.SetTimer(
                0.5f, [&] { inner++; }, "inner", -1);
        },
        "outer", 1);
    timer.Update(1);
    // If the step of 1 counted for inner, its interval of 0.5 would already be over.
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(timer.GetPassTime("inner"), 0) << "not stepped in the update that created it";
    timer.Update(0.5f);
    EXPECT_EQ(inner, 1);
}

TEST(STimer, RemovingItselfOrANeighbourDuringTheWalkIsSafe) {
    STimer timer;
    std::vector<std::string> fired;
    timer.SetTimer(
        1,
        [&] {
            fired.push_back("a");
            timer.RemoveTimer("a");
            // b is due in this same walk, after a, so removing it here must also stop the run it
            // was about to have.
            timer.RemoveTimer("b");
        },
        "a");
    timer.SetTimer(
        1, [&] { fired.push_back("b"); }, "b");
    timer.SetTimer(
        1, [&] { fired.push_back("c"); }, "c");
    timer.Update(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(timer.Count(), 1);
    timer.Update(1);
    EXPECT_EQ(fired.back(), "c");
}

TEST(STimer, KeyedOperations) {
    STimer timer;
    int fires = 0;
    timer.SetTimer(
        10, [&] { fires++; }, "k");
    timer.Update(4);
    EXPECT_FLOAT_EQ(timer.GetLeftTime("k"), 6);
    timer.PauseTimerByKey("k");
    timer.Update(100);
    EXPECT_EQ(fires, 0);
    timer.ResumeTimerByKey("k");
    timer.CallTimer("k");
    // Just 4.01 of 10 has passed, so the run counted below comes from CallTimer and not from
    // elapsed time.
    timer.Update(0.01f);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(timer.GetRunIndex("k"), 1);
    // Reusing a key resets the timer rather than adding a second one.
    timer.SetTimer(
        3, [&] { fires += 10; }, "k");
    EXPECT_EQ(timer.Count(), 1);
    EXPECT_EQ(timer.GetRunIndex("k"), 0);
    EXPECT_EQ(timer.GetPassTime("unknown"), 0);
    timer.Clear();
    EXPECT_FALSE(timer.HasTimer("k"));
    EXPECT_EQ(timer.Count(), 0);
}

TEST(STimer, RemovingAQueuedTimerForgetsIt) {
    STimer timer;
    int fires = 0;
    timer.SetTimer(
        1,
        [&] {
            timer.SetTimer(
                0.1f, [&] { fires++; }, "queued");
            timer.RemoveTimer("queued");
        },
        "outer", 1);
    timer.Update(1);
    // A step far past the 0.1 interval: a queued timer that had survived its removal would show in
    // fires.
    timer.Update(1);
    EXPECT_EQ(fires, 0);
    EXPECT_EQ(timer.Count(), 0);
}

TEST(STimer, ClearFromACallbackAlsoDropsTimersQueuedInThatUpdate) {
    STimer timer;
    std::vector<std::string> fired;
    timer.SetTimer(
        1,
        [&] {
            timer.SetTimer(
                0.5f, [&] { fired.push_back("keyed"); }, "queued");
            // Set without a key, so HasTimer cannot ask for it; that it was dropped shows in the
            // list of what fired.
            timer.SetTimer(0.5f, [&] { fired.push_back("anonymous"); });
            timer.Clear();
            // Set after the Clear: this one lives on.
            timer.SetTimer(
                0.5f, [&] { fired.push_back("after"); }, "after");
        },
        "outer", 1);
    timer.Update(1);
    EXPECT_FALSE(timer.HasTimer("queued"));
    EXPECT_TRUE(timer.HasTimer("after"));
    EXPECT_EQ(timer.Count(), 1);
    timer.Update(0.5f);
    timer.Update(0.5f);
    EXPECT_EQ(fired, (std::vector<std::string>{"after", "after"}));
}

}  // namespace
