/*
 * Steps coroutines by polling. Each co_await becomes a RoutineWait stored in the promise; the
 * caller asks Ready() whether that wait is over and, if so, calls Resume(), which runs on to the
 * next wait or the end. A routine that awaits another owns it and steps it from its own Ready(),
 * so only the outermost one needs an outside caller.
 */
#include "platform/engine/Routine.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace platform {

void Routine::WaitAwaiter::await_suspend(Handle h) {
    // Ready() refuses until frameCount passes this number: a wait begun in frame 7 can end in
    // frame 8 at the earliest.
    wait.frame = Time::frameCount();
    h.promise().wait = std::move(wait);
}

bool Routine::ChildAwaiter::await_suspend(Handle h) {
    // The child runs its first part now, as a routine started on its own would.
    if (!child->Resume()) return false;  // already finished: go on at once
    RoutineWait w;
    w.kind = RoutineWait::Kind::Child;
    w.frame = Time::frameCount();
    w.child = std::move(child);
    h.promise().wait = std::move(w);
    return true;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    return {std::move(w)};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds s) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    // The deadline is fixed now, in scaled time: 0.5 s awaited at 10.0 ends at the first later
    // frame with time() at 10.5 or more.
    w.until = Time::time() + s.seconds;
    return {std::move(w)};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime s) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::SecondsRealtime;
    w.until = Time::realtimeSinceStartup() + s.seconds;
    return {std::move(w)};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil u) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.pred = std::move(u.pred);
    return {std::move(w)};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return {std::make_shared<Routine>(std::move(child))};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::Resume() {
    if (done()) return false;
    // Must come before resume(), which stores the next wait here.
    h_.promise().wait = RoutineWait{};
    h_.resume();
    if (h_.promise().error) {
        try {
            std::rethrow_exception(h_.promise().error);
        } catch (const std::exception& e) {
            log::Error(std::string("Routine ended by an exception: ") + e.what());
        } catch (...) {
            log::Error("Routine ended by an unknown exception");
        }
        h_.promise().error = nullptr;
        h_.destroy();
        h_ = nullptr;
        return false;
    }
    return !h_.done();
}

bool Routine::Ready() {
    if (done()) return false;
    auto& w = h_.promise().wait;
    if (Time::frameCount() <= w.frame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            return Time::time() >= w.until;
        case RoutineWait::Kind::SecondsRealtime:
            return Time::realtimeSinceStartup() >= w.until;
        case RoutineWait::Kind::Until:
            return !w.pred || w.pred();
        case RoutineWait::Kind::Child:
            if (w.child->done()) return true;
            // At most one step of the child per call; its own Ready() steps a grandchild the same
            // way. If the child ends in this step, the parent is ready in the same frame.
            if (w.child->Ready()) w.child->Resume();
            return w.child->done();
    }
    return true;
}

}  // namespace platform
