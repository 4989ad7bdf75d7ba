/*
 * Checks how events reach their listeners when the listeners themselves change the list, emit
 * again or throw. Listeners are added under a key's address and an event, and an emit walks that
 * event's list in the order of adding. An emit for an event already being walked waits until that
 * walk ends, while one for another event runs at once, nested. The last test covers SManager's
 * single instance.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/SEventDispatch.h"
#include "core/SManager.h"
#include "platform/engine/Engine.h"

namespace {

enum class Ev { A = 0, B = 1, Five = 5 };

TEST(SLockList, AddingToEventFiveCreatesListsZeroToFive) {
    core::SLockList<Ev, std::function<void()>> list;
    // Never given a value: only its address is used, to identify the subscriber.
    int key;
    list.Add(&key, Ev::Five, [] {});
    // Lists are indexed by the event's number, so event 5 needs entries 0 to 5, which makes six.
    EXPECT_EQ(list.callbackLinkList.size(), 6u);
}

TEST(SLockList, ChangesDuringAWalk) {
    core::SEventDispatch<Ev> d;
    std::vector<std::string> calls;
    int k1, k2, k3, k4;
    d.Add(&k1, Ev::A, core::SEventDispatch<Ev>::Callback([&] {
        calls.push_back("1");
        d.Remove(&k2);  // not reached yet: skipped
        d.Add(&k4, Ev::A, core::SEventDispatch<Ev>::Callback([&] { calls.push_back("4"); }));
    }));
    d.Add(&k2, Ev::A, core::SEventDispatch<Ev>::Callback([&] { calls.push_back("2"); }));
    d.Add(&k3, Ev::A, core::SEventDispatch<Ev>::Callback([&] { calls.push_back("3"); }));
    // The first listener removes k2 before its turn and appends k4, which the same walk still
    // reaches, hence 1, 3, 4.
    d.EmitEvent(Ev::A);
    EXPECT_EQ(calls, (std::vector<std::string>{"1", "3", "4"}));
}

TEST(SLockList, ACallDuringAWalkRunsRightAfterIt) {
    core::SEventDispatch<Ev> d;
    std::vector<std::string> calls;
    int k1, k2;
    bool once = false;
    d.Add(&k1, Ev::A, core::SEventDispatch<Ev>::Callback([&] {
        calls.push_back("a");
        if (!once) {
            // Set before emitting, or the queued walk would queue another one each time without
            // end.
            once = true;
            d.EmitEvent(Ev::A);  // queued behind this walk
            calls.push_back("after-emit");
        }
    }));
    d.Add(&k2, Ev::A, core::SEventDispatch<Ev>::Callback([&] { calls.push_back("b"); }));
    d.EmitEvent(Ev::A);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "after-emit", "b", "a", "b"}));
}

TEST(SLockList, AListenerThatRemovesItselfKeepsItsStateUntilItReturns) {
    core::SEventDispatch<Ev> d;
    std::vector<std::string> calls;
    int key;
    std::string tag = "a listener with state of its own";
    // The tag is captured by value, so it lives inside the listener. If Remove destroyed the
    // callable at once, the push_back below would read a dead string.
    d.Add(&key, Ev::A, core::SEventDispatch<Ev>::Callback([&d, &key, &calls, tag] {
        d.Remove(&key);  // one-shot: goes while it runs
        calls.push_back(tag);
    }));
    d.EmitEvent(Ev::A);
    d.EmitEvent(Ev::A);
    EXPECT_EQ(calls, (std::vector<std::string>{tag}));
}

TEST(SLockList, ACallWaitingForItsWalkIsNotRunByAnotherEventsWalk) {
    core::SEventDispatch<Ev> d;
    std::vector<std::string> calls;
    int k1, k2;
    bool once = false;
    d.Add(&k1, Ev::A, core::SEventDispatch<Ev>::Callback([&] {
        calls.push_back("a");
        if (once) return;
        once = true;
        d.EmitEvent(Ev::A);  // waits for this walk
        d.EmitEvent(Ev::B);  // its own walk must leave the waiting call alone
        calls.push_back("a-end");
    }));
    d.Add(&k2, Ev::B, core::SEventDispatch<Ev>::Callback([&] { calls.push_back("b"); }));
    d.EmitEvent(Ev::A);
    // The emit of B runs inside the listener, giving "b" before "a-end". The waiting A runs only
    // after its own walk has ended, which adds the last "a".
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a-end", "a"}));
}

TEST(SLockList, AWaitingCallRunsRightAfterItsOwnWalkEvenInsideAnother) {
    core::SEventDispatch<Ev> d;
    std::vector<std::string> calls;
    int k1, k2;
    bool onceA = false, onceB = false;
    d.Add(&k1, Ev::A, core::SEventDispatch<Ev>::Callback([&] {
        calls.push_back("a");
        if (onceA) return;
        onceA = true;
        d.EmitEvent(Ev::B);
        calls.push_back("a-end");
    }));
    d.Add(&k2, Ev::B, core::SEventDispatch<Ev>::Callback([&] {
        calls.push_back("b");
        if (onceB) return;
        onceB = true;
        d.EmitEvent(Ev::A);  // waits for the outer walk of A
        d.EmitEvent(Ev::B);  // waits for this walk of B only
        calls.push_back("b-end");
    }));
    d.EmitEvent(Ev::A);
    // B's walk ends first, so its waiting call gives the second "b" while A is still being walked.
    // A's listener then finishes with "a-end", and only then does the waiting A run.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b-end", "b", "a-end", "a"}));
}

TEST(SLockList, AThrowingListenerDoesNotLeaveItsEventLocked) {
    core::SEventDispatch<Ev> d;
    int calls = 0, key;
    bool fail = true;
    d.Add(&key, Ev::A, core::SEventDispatch<Ev>::Callback([&] {
        calls++;
        if (fail) throw std::runtime_error("listener failed");
    }));
    // The exception passes through to the emitter, and the event must be unlocked on the way out.
    EXPECT_THROW(d.EmitEvent(Ev::A), std::runtime_error);
    fail = false;
    d.EmitEvent(Ev::A);
    EXPECT_EQ(calls, 2) << "the next emit runs at once instead of waiting for ever";
    // Nothing may be left waiting, or a later walk would run a stale call.
    EXPECT_TRUE(d.items.delayEventList.empty());
}

TEST(SEventDispatch, ArgumentsSelectTheListenerKind) {
    core::SEventDispatch<Ev> d;
    int plain = 0, withArgs = 0, key;
    d.Add(&key, Ev::B, core::SEventDispatch<Ev>::Callback([&] { plain++; }));
    // One key can hold listeners of both kinds for the same event.
    d.Add(&key, Ev::B, core::SEventDispatch<Ev>::ArgsCallback([&](const core::EventArgs& a) {
        withArgs += core::TryGetArgs<int>(a, 0);
    }));
    d.EmitEvent(Ev::B, {7});
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(withArgs, 7);
    // Without arguments only the plain listener runs, so withArgs keeps its 7.
    d.EmitEvent(Ev::B);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(withArgs, 7);
    d.Remove(&key);
    d.EmitEvent(Ev::B);
    EXPECT_EQ(plain, 1);
}

struct Service : platform::Component {};

TEST(SManager, CreatesOneSurvivingInstanceNamedAfterTheType) {
    Service* a = core::SManager<Service>::instance();
    Service* b = core::SManager<Service>::instance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->gameObject()->name, "Service");
    // Destroyed at once rather than with the frame, so the checks need no engine step. The manager
    // must notice that its object is gone and build a new one on the next request.
    platform::DestroyImmediate(a->gameObject());
    EXPECT_FALSE(core::SManager<Service>::HasInstance());
    EXPECT_NE(core::SManager<Service>::instance(), nullptr);
}

}  // namespace
