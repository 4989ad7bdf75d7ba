/*
 * Steps the engine by hand and checks when coroutines and timed calls run. StartCoroutine runs a
 * routine up to its first co_await; each Engine::Step then advances time by the given seconds and
 * resumes what is due. Routines and timed calls are started on a component, which also counts and
 * cancels them.
 */
#include <gtest/gtest.h>

#include "platform/engine/Time.h"
#include "tests/platform/engine/EngineFixture.h"

namespace {

using namespace platform;

struct Host : Component {};

// Holds the log by reference across its waits, so the vector has to outlive the routine.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame();
    log.push_back("next");
    co_await WaitForSeconds(0.5f);
    log.push_back("half");
}

TEST(Routines, FirstPartRunsAtOnceThenOnePartPerWait) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartCoroutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Engine::Step(0.1f);
    EXPECT_EQ(log.back(), "next");
    for (int i = 0; i < 4; ++i) Engine::Step(0.1f);
    EXPECT_EQ(log.back(), "next") << "0.4 s of the 0.5 s wait";
    Engine::Step(0.1f);
    EXPECT_EQ(log.back(), "half");
    EXPECT_EQ(host->RunningCoroutineCount(), 0);
}

// A scale of 0 stops scaled time, while 11 steps of 0.1 s make 1.1 s of real time, past the 1 s
// wait.
TEST(Routines, ScaledAndRealtimeWaitsDiffer) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    bool scaled = false, real = false;
    // The flag is a parameter, not a capture: the lambda object is gone when the routine resumes,
    // but parameters live on in the coroutine frame.
    host->StartCoroutine([](bool& done) -> Routine {
        co_await WaitForSeconds(1);
        done = true;
    }(scaled));
    host->StartCoroutine([](bool& done) -> Routine {
        co_await WaitForSecondsRealtime(1);
        done = true;
    }(real));
    Time::SetTimeScale(0);
    for (int i = 0; i < 11; ++i) Engine::Step(0.1f);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
}

Routine Child(int& n) {
    co_await NextFrame();
    n++;
    co_await NextFrame();
    n++;
}

Routine Parent(int& n, bool& after) {
    co_await Child(n);
    after = true;
}

// The second step ends the child and carries on in the parent as well, with no extra frame between
// them.
TEST(Routines, AwaitingARoutineRunsItToItsEnd) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    int n = 0;
    bool after = false;
    host->StartCoroutine(Parent(n, after));
    Engine::Step(0.1f);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(after);
    Engine::Step(0.1f);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(after);
}

TEST(Routines, EndWithTheirComponentOrWhenTheObjectIsDeactivated) {
    auto* go = GameObject::Create("h");
    auto* host = go->AddComponent<Host>();
    bool reached = false;
    host->StartCoroutine([](bool& r) -> Routine {
        co_await NextFrame();
        r = true;
    }(reached));
    // Deactivating ends the routine for good; activating the object again does not resume it.
    go->SetActive(false);
    go->SetActive(true);
    Engine::Step(0.1f);
    EXPECT_FALSE(reached);
    EXPECT_EQ(host->RunningCoroutineCount(), 0);
}

TEST(Routines, ExceptionEndsOnlyThatRoutine) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    bool other = false;
    host->StartCoroutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }());
    host->StartCoroutine([](bool& o) -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        o = true;
    }(other));
    // The exception comes in this step; the other routine must still reach its second wait and
    // finish in the next one.
    Engine::Step(0.1f);
    Engine::Step(0.1f);
    EXPECT_TRUE(other);
}

TEST(Invoke, OnceAndRepeatingOnScaledTime) {
    auto* host = GameObject::Create("h")->AddComponent<Host>();
    int once = 0, rep = 0;
    // 0.25 s falls between two steps, so the call is due in the one that reaches 0.3.
    host->Invoke(
        "once", [&] { once++; }, 0.25f);
    host->InvokeRepeating(
        "rep", [&] { rep++; }, 0.1f, 0.2f);
    for (int i = 0; i < 10; ++i) Engine::Step(0.1f);  // t = 1.0
    EXPECT_EQ(once, 1);
    EXPECT_EQ(rep, 5);  // 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_TRUE(host->IsInvoking("rep"));
    host->CancelInvoke("rep");
    Engine::Step(0.5f);
    EXPECT_EQ(rep, 5);
}

}  // namespace
