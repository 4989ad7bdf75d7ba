/*
 * Checks both sides of MainThreadQueue: actions queued from other threads or the main one, which
 * run when Update is called, and background actions, which RunAsync starts while a slot is free.
 * Most queue tests call Update by hand to mark a frame; one lets an engine frame hook do it. The
 * background tests hold actions at a Gate and poll NumThreads, because thread timing is not fixed.
 */
#include "sdk/MainThreadQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "tests/support/LogCapture.h"

namespace {

using sdk::MainThreadQueue;
using namespace std::chrono_literals;

TEST(MainThreadQueue, RunsQueuedActionsInOrderOnTheNextUpdate) {
    std::vector<int> ran;
    MainThreadQueue::QueueOnMainThread([&] {
        ran.push_back(1);
        // Queued while running: waits for the next frame.
        MainThreadQueue::QueueOnMainThread([&] { ran.push_back(3); });
    });
    MainThreadQueue::QueueOnMainThread([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    // Update handles only what was queued before it started. Draining until empty would let an
    // action that queues itself again hold up the frame for good.
    MainThreadQueue::Update();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    MainThreadQueue::Update();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueue, RunsADelayedActionOnceAtItsTime) {
    double now = 100.0;
    // The clock counts in seconds and is set before queueing, so that the delay runs from 100.0
    // and ends at 100.5.
    MainThreadQueue::SetClock([&] { return now; });
    int runs = 0;
    MainThreadQueue::QueueOnMainThread([&] { ++runs; }, 0.5f);
    // clock, runs after Update
    const std::pair<double, int> steps[] = {
        {100.0, 0}, {100.49, 0}, {100.5, 1}, {101.0, 1}, {200.0, 1}};
    // At 100.49 the action is still early, and at exactly 100.5 it is due. The steps at 101 and
    // 200 show that it does not repeat.
    for (auto [t, expected] : steps) {
        now = t;
        MainThreadQueue::Update();
        EXPECT_EQ(runs, expected) << "at " << t;
    }
}

TEST(MainThreadQueue, DelaysCountEngineTime) {
    // Polled once per frame, as the game's frame hook does.
    auto hook = platform::Engine::AddFrameHook(platform::FramePhase::BeforeUpdate,
                                               [] { MainThreadQueue::Update(); });
    int runs = 0;
    MainThreadQueue::QueueOnMainThread([&] { ++runs; }, 0.5f);
    // time scale, frame seconds, runs after the frame
    const struct {
        float scale;
        float dt;
        int runs;
    } frames[] = {{1, 0.2f, 0}, {1, 0.2f, 0}, {0, 0.2f, 0}, {1, 0.2f, 1}, {1, 0.2f, 1}};
    // Engine time reaches 0.2, 0.4, stays at 0.4 while the scale is 0, then reaches 0.6 and passes
    // the 0.5 delay. The action runs in that fourth frame, so the hook must see the time already
    // advanced.
    for (const auto& f : frames) {
        platform::Time::SetTimeScale(f.scale);
        platform::Engine::Step(f.dt);
        EXPECT_EQ(runs, f.runs) << "at engine time " << platform::Time::time();
    }
    // The hook would otherwise go on calling Update in later engine steps.
    platform::Engine::RemoveFrameHook(hook);
}

TEST(MainThreadQueue, AFailingActionDoesNotStopTheOthers) {
    testsupport::LogCapture log;
    bool after = false;
    MainThreadQueue::QueueOnMainThread([] { throw std::runtime_error("boom"); });
    MainThreadQueue::QueueOnMainThread([&] { after = true; });
    MainThreadQueue::Update();
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.ContainsError("UBridge:MainThreadQueue: queued action failed: boom"));
}

TEST(MainThreadQueue, WorkFromOtherThreadsRunsOnTheMainThread) {
    // Needs no lock: the sending threads only queue the lambdas, and the vector itself is touched
    // when Update runs them on this thread.
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> senders;
    for (int i = 0; i < 4; ++i)
        senders.emplace_back([&] {
            for (int k = 0; k < 50; ++k)
                MainThreadQueue::QueueOnMainThread(
                    [&] { ranOn.push_back(std::this_thread::get_id()); });
        });
    // Joining first guarantees that all 4 x 50 actions are queued, so a single Update must run the
    // full 200.
    for (auto& t : senders) t.join();
    MainThreadQueue::Update();
    ASSERT_EQ(ranOn.size(), 200u);
    for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

// Background actions that wait until released.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    int released = 0;
    void Wait() {
        std::unique_lock lock(m);
        // Each waiter takes the next ticket, starting at 1, and passes once released reaches it.
        // Release(1) therefore lets ticket 1 through and holds 2 to 8.
        int mine = ++waiting;
        cv.wait(lock, [&] { return released >= mine; });
    }
    void Release(int n) {
        {
            std::lock_guard lock(m);
            released += n;
        }
        // Waking a single thread could pick one with a higher ticket, which would go back to sleep
        // while the released one was never woken.
        cv.notify_all();
    }
    // Tickets handed out so far, guarded by m; it does not go down when a waiter leaves.
    int waiting = 0;
};

// Polls about once a millisecond, up to 2000 times, and asks once more at the end so that a change
// during the last sleep still counts.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(1ms);
    return done();
}

TEST(MainThreadQueue, TheNinthBackgroundActionWaitsForAFreeSlot) {
    Gate gate;
    std::atomic<int> started{0};
    for (int i = 0; i < MainThreadQueue::MaxThreads; ++i)
        MainThreadQueue::RunAsync([&] {
            ++started;
            gate.Wait();
        });
    ASSERT_TRUE(WaitFor([&] { return started == 8; }));
    EXPECT_EQ(MainThreadQueue::NumThreads(), 8);

    std::atomic<bool> ninthQueued{false};
    std::atomic<bool> ninthRan{false};
    // RunAsync blocks its caller while the slots are full. Called on the test thread it would
    // deadlock, since that thread is the one that opens the gate.
    std::thread caller([&] {
        MainThreadQueue::RunAsync([&] { ninthRan = true; });
        ninthQueued = true;
    });
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(ninthQueued) << "RunAsync returned while eight actions run";
    EXPECT_FALSE(ninthRan);

    gate.Release(1);
    EXPECT_TRUE(WaitFor([&] { return ninthRan.load(); }));
    caller.join();
    // Brings released to 9, above the highest ticket of 8, so the seven remaining waiters pass.
    gate.Release(8);
    // The actions use gate and the flags by reference, so they must have finished before these
    // locals go out of scope.
    EXPECT_TRUE(WaitFor([] { return MainThreadQueue::NumThreads() == 0; }));
}

TEST(MainThreadQueue, AFailingBackgroundActionStillFreesItsSlot) {
    // An exception that left a thread would end the process, and a slot that was not given back
    // would in time leave RunAsync waiting for good.
    MainThreadQueue::RunAsync([] { throw std::runtime_error("ignored"); });
    EXPECT_TRUE(WaitFor([] { return MainThreadQueue::NumThreads() == 0; }));
}

}  // namespace
