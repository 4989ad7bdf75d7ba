#include "sdk/MainThreadQueue.h"

#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/ClassState.h"
#include "platform/engine/Time.h"
#include "platform/services/ThreadPool.h"
#include "sdk/SdkLog.h"

namespace sdk {

std::atomic<int> MainThreadQueue::_numThreads{0};

namespace {

struct State {
    std::mutex mutex;  // guards current and clock
    std::unique_ptr<MainThreadQueue> current;
    std::function<double()> clock;
};

State& S() {
    static State s;
    return s;
}

platform::ThreadPool& Pool() {
    // Lives until the process ends; its destructor lets running actions finish.
    static platform::ThreadPool pool(MainThreadQueue::MaxThreads);
    return pool;
}

// Engine time as of the last Update, for callers on other threads: the engine's
// own clock is written by the main thread and not safe to read elsewhere.
std::atomic<double> g_engineTime{0.0};
std::atomic<std::thread::id> g_mainThread{};

double EngineSeconds() {
    const std::thread::id main = g_mainThread.load();
    if (main == std::thread::id() || main == std::this_thread::get_id())
        return platform::Time::time();
    return g_engineTime.load();
}

// A fresh queue for every test; background actions still running keep their count.
const platform::ClassState::Registrar kReset("sdk::MainThreadQueue", [] {
    std::lock_guard lock(S().mutex);
    S().current.reset();
    S().clock = nullptr;
});

}  // namespace

MainThreadQueue* MainThreadQueue::Current() {
    Initialize();
    std::lock_guard lock(S().mutex);
    return S().current.get();
}

void MainThreadQueue::Initialize() {
    std::lock_guard lock(S().mutex);
    if (!S().current) S().current = std::make_unique<MainThreadQueue>();
}

void MainThreadQueue::SetClock(std::function<double()> nowSeconds) {
    std::lock_guard lock(S().mutex);
    S().clock = std::move(nowSeconds);
}

double MainThreadQueue::Now() {
    std::function<double()> clock;
    {
        std::lock_guard lock(S().mutex);
        clock = S().clock;
    }
    return clock ? clock() : EngineSeconds();
}

void MainThreadQueue::QueueOnMainThread(std::function<void()> action, float time) {
    if (!action) return;
    MainThreadQueue* q = Current();
    if (time != 0.0f) {
        double due = Now() + time;
        std::lock_guard lock(q->delayedLock_);
        q->_delayed.push_back({due, std::move(action)});
    } else {
        std::lock_guard lock(q->actionsLock_);
        q->_actions.push_back(std::move(action));
    }
}

void MainThreadQueue::RunAsync(std::function<void()> action) {
    Initialize();
    // Take a slot atomically: a plain check-then-increment would let two callers
    // both see seven and start a ninth action.
    int running = _numThreads.load();
    for (;;) {
        if (running >= MaxThreads) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            running = _numThreads.load();
            continue;
        }
        if (_numThreads.compare_exchange_weak(running, running + 1)) break;
    }
    Pool().Submit([action = std::move(action)] { RunAction(action); });
}

void MainThreadQueue::RunAction(const std::function<void()>& action) {
    try {
        if (action) action();
    } catch (...) {
        // A background action's failure is its own business.
    }
    _numThreads.fetch_sub(1);
}

void MainThreadQueue::RunSafely(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        SdkLog::LogError(true, "MainThreadQueue: queued action failed: ", e.what());
    } catch (...) {
        SdkLog::LogError(true, "MainThreadQueue: queued action failed");
    }
}

void MainThreadQueue::Update() {
    g_mainThread = std::this_thread::get_id();
    g_engineTime = platform::Time::time();
    MainThreadQueue* q = Current();
    {
        std::lock_guard lock(q->actionsLock_);
        q->_currentActions.clear();
        q->_currentActions.swap(q->_actions);
    }
    for (const auto& a : q->_currentActions) RunSafely(a);
    q->_currentActions.clear();

    double now = Now();
    {
        std::lock_guard lock(q->delayedLock_);
        q->_currentDelayed.clear();
        std::vector<DelayedItem> waiting;
        for (auto& item : q->_delayed) {
            if (item.time <= now) {
                q->_currentDelayed.push_back(std::move(item));
            } else {
                waiting.push_back(std::move(item));
            }
        }
        q->_delayed.swap(waiting);
    }
    for (const auto& item : q->_currentDelayed) RunSafely(item.action);
    q->_currentDelayed.clear();
}

}  // namespace sdk
