#pragma once
// Routines: C++20 coroutines stepped once per frame by the engine.
//
//   platform::Routine Blink() {
//       co_await platform::WaitForSeconds(0.5f);   // scaled game time
//       co_await platform::NextFrame();
//       co_await platform::WaitUntil([&] { return done; });
//       co_await OtherRoutine();                   // runs it to its end first
//   }
//   component->StartCoroutine(Blink());
//
// Rules:
// - A routine belongs to the component that started it and ends with it (destroyed,
//   or its game object deactivated). It runs its first part at once, inside
//   StartCoroutine; every later part runs in the frame's routine phase.
// - Every wait lasts at least until the next frame, even WaitForSeconds(0).
// - An exception that leaves a routine is logged and ends that routine only.
// - Only the awaitables below may be awaited (anything else fails to compile).
//
// Pitfalls we hit with GCC 12:
// - A lambda that is itself the routine keeps its captures in the lambda object,
//   not in the routine's frame: the frame holds only a reference to the lambda.
//   In `StartCoroutine([self]() -> Routine { ... }())` the lambda is a temporary
//   that dies at the end of that statement, right after the routine's first part,
//   so after its first wait `self` is gone (ASan: stack-use-after-scope; GCC
//   gives no warning). Pass what the routine
//   needs as parameters instead, which are copied into the frame:
//     StartCoroutine([](std::shared_ptr<Job> job) -> Routine { ... }(job));
//   or make the routine a member function, as the components do.
// - GCC 12 destroys a temporary of a co_await expression twice: a WaitUntil
//   whose condition captures a shared_ptr by value drops one reference too many.
//   Keep the shared_ptr a local of the routine and capture it by reference (see
//   SPlayer::SendTimeRequest).

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace platform {

class Routine;

struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, SecondsRealtime, Until, Child };
    Kind kind = Kind::None;
    double until = 0;                // Seconds: Time::time(); Realtime: realtimeSinceStartup
    std::function<bool()> pred;      // Until
    int frame = 0;                   // the frame the wait began in
    std::shared_ptr<Routine> child;  // Child
};

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
};

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        RoutineWait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h);
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
        std::shared_ptr<Routine> child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle h);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(WaitUntil w);
        ChildAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }

    // Runs the routine until its next wait (engine use). Returns false once it has ended.
    bool Resume();
    // Whether the current wait is over (engine use; steps a child routine).
    bool Ready();

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_{};
};

}  // namespace platform
