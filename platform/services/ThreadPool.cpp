/*
 * Runs submitted tasks on a fixed set of threads that share one queue under mutex_. Submit appends
 * a task and wakes one worker; workers take tasks from the front. The destructor lets them finish
 * everything queued before it joins them, so it can block for as long as those tasks take.
 */
#include "platform/services/ThreadPool.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace platform {

ThreadPool::ThreadPool(int workers) {
    if (workers < 1) workers = 1;
    workers_.reserve(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker about to wait cannot miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
}

void ThreadPool::Submit(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void ThreadPool::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return;  // stopping and drained
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // An exception leaving a thread's function would end the process, so it is logged here and
        // the worker goes on.
        try {
            task();
        } catch (const std::exception& e) {
            log::Error(std::string("ThreadPool: task failed: ") + e.what());
        } catch (...) {
            log::Error("ThreadPool: task failed");
        }
    }
}

}  // namespace platform
