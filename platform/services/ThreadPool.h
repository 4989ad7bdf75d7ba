#pragma once
// A fixed set of worker threads running submitted tasks in order of submission.
// The workers start with the pool; the destructor lets queued tasks finish and
// joins every worker. A task that throws is logged and the worker goes on.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class ThreadPool {
  public:
    // workers: number of threads, at least 1. Typical 8.
    explicit ThreadPool(int workers);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Safe from any thread.
    void Submit(std::function<void()> task);
    int WorkerCount() const { return static_cast<int>(workers_.size()); }

  private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace platform
