#pragma once
// The main-thread queue: how work from other threads (native SDK callbacks,
// background actions) reaches the game. Actions queued from any thread run on the
// main thread, in the order queued, in the next call of Update() (once per frame);
// a delayed action runs in the first Update() at or after its due time, exactly once.
// RunAsync runs an action on a pool of worker threads, at most MaxThreads at once:
// a caller beyond that waits until one ends.
//
// Calling rules:
// - Update() on the main thread only, once per frame (the engine's frame hook).
// - Queue* and RunAsync from any thread. Actions never run under the queue's locks,
//   so an action may queue more work (it runs in the next Update()).
// - An action that throws is logged; the other actions still run.
// - Delays are engine time (platform::Time::time(), scaled seconds), so a paused
//   or replayed game keeps them in step with its frames; SetClock for tests.

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace sdk {

class MainThreadQueue {
  public:
    static constexpr int MaxThreads = 8;

    // The one queue (created on first use).
    static MainThreadQueue* Current();
    static void Initialize();

    static void QueueOnMainThread(std::function<void()> action) {
        QueueOnMainThread(std::move(action), 0.0f);
    }
    // time: seconds from now; 0 = the next Update().
    static void QueueOnMainThread(std::function<void()> action, float time);
    // Waits (1 ms steps) while MaxThreads actions are running, then starts the action
    // on the worker pool. No handle comes back.
    static void RunAsync(std::function<void()> action);
    // Runs an action, ignoring its failure, and always counts it as ended.
    static void RunAction(const std::function<void()>& action);

    // Runs the waiting actions, then the due delayed ones. Main thread, once per frame.
    static void Update();

    // Background actions now running.
    static int NumThreads() { return _numThreads.load(); }
    // The time source of delays, seconds; null: engine time.
    static void SetClock(std::function<double()> nowSeconds);

  private:
    struct DelayedItem {
        double time;  // due, clock seconds
        std::function<void()> action;
    };

    static double Now();
    static void RunSafely(const std::function<void()>& action);

    static std::atomic<int> _numThreads;

    std::mutex actionsLock_;
    std::vector<std::function<void()>> _actions;
    std::mutex delayedLock_;
    std::vector<DelayedItem> _delayed;
    std::vector<std::function<void()>> _currentActions;  // main thread only
    std::vector<DelayedItem> _currentDelayed;            // main thread only
};

}  // namespace sdk
