#pragma once
// Times a frame's logic and physics apart from its drawing: a Render hook that
// runs before every other one notes the moment the frame reaches its Render
// phase (and the allocations up to then, with AllocationCount.h included in the
// program). Steps the engine itself; the benchmark reports through manual time.
//
//   bench::FrameMeter meter;
//   for (auto _ : state) state.SetIterationTime(meter.Step(1.0f / 60).logicSeconds);
//   meter.Report(state);

#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstdint>

#include "platform/engine/Engine.h"

namespace bench {

uint64_t Allocations();  // AllocationCount.h

class FrameMeter {
  public:
    struct Frame {
        double logicSeconds = 0;  // input to the end of LateUpdate and destruction
        double totalSeconds = 0;  // with the Render phase
        uint64_t logicAllocations = 0;
        uint64_t allocations = 0;
    };

    FrameMeter() {
        hook_ = platform::Engine::AddFrameHook(
            platform::FramePhase::Render,
            [this] {
                reached_ = Clock::now();
                reachedAllocations_ = Allocations();
            },
            INT_MIN);
    }
    ~FrameMeter() { platform::Engine::RemoveFrameHook(hook_); }
    FrameMeter(const FrameMeter&) = delete;
    FrameMeter& operator=(const FrameMeter&) = delete;

    Frame Step(float dt) {
        const uint64_t a0 = Allocations();
        const auto t0 = Clock::now();
        reached_ = t0;
        reachedAllocations_ = a0;
        platform::Engine::Step(dt);
        const auto t1 = Clock::now();
        const uint64_t a1 = Allocations();
        Frame f;
        f.logicSeconds = std::chrono::duration<double>(reached_ - t0).count();
        f.totalSeconds = std::chrono::duration<double>(t1 - t0).count();
        f.logicAllocations = reachedAllocations_ - a0;
        f.allocations = a1 - a0;
        frames_++;
        totalSeconds_ += f.totalSeconds;
        logicAllocations_ += f.logicAllocations;
        allocations_ += f.allocations;
        return f;
    }

    // Per frame: the whole frame's time, and the heap allocations of the logic
    // and of the whole frame.
    void Report(benchmark::State& state) const {
        if (frames_ == 0) return;
        const double n = static_cast<double>(frames_);
        state.counters["whole_ms"] = totalSeconds_ * 1e3 / n;
        state.counters["logic_allocs"] = static_cast<double>(logicAllocations_) / n;
        state.counters["allocs"] = static_cast<double>(allocations_) / n;
    }

  private:
    using Clock = std::chrono::steady_clock;
    platform::Engine::HookId hook_ = 0;
    Clock::time_point reached_{};
    uint64_t reachedAllocations_ = 0;
    uint64_t frames_ = 0;
    double totalSeconds_ = 0;
    uint64_t logicAllocations_ = 0;
    uint64_t allocations_ = 0;
};

}  // namespace bench
