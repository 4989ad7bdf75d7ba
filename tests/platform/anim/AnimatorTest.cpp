// The animator: parameters and transitions, events at their times, clip lookup, time
// modes, sprite frames and curves.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr float kFrame = 0.125f;  // exact in binary: event times compare cleanly

// A character rig: integer "State" (0 idle, 3 run, 9 death) from any state, an attack
// on trigger that strikes at 0.25 s and returns to idle when its 0.5 s clip ends.
std::shared_ptr<AnimatorController> Rig() {
    auto c = std::make_shared<AnimatorController>();
    c->clips = {
        {.name = "Idle", .length = 1, .loop = true},
        {.name = "Run", .length = 0.5f, .loop = true},
        {.name = "Death", .length = 0.75f, .events = {{.time = 0.75f, .function = "Death"}}},
        {.name = "Attack",
         .length = 0.5f,
         .events = {{.time = 0, .function = "Swing"}, {.time = 0.25f, .function = "Strike"}}},
    };
    c->states = {{.name = "Idle", .clip = "Idle"},
                 {.name = "Run", .clip = "Run"},
                 {.name = "Death", .clip = "Death"},
                 {.name = "Attack", .clip = "Attack"}};
    c->defaultState = "Idle";
    using M = ConditionMode;
    c->parameters = {{.name = "State", .type = ParameterType::Int},
                     {.name = "Attack", .type = ParameterType::Trigger}};
    c->transitions = {
        {.from = kAnyState, .to = "Death", .conditions = {{M::Equals, "State", 9}}},
        {.from = "Idle", .to = "Run", .conditions = {{M::Equals, "State", 3}}},
        {.from = "Run", .to = "Idle", .conditions = {{M::Equals, "State", 0}}},
        {.from = "Idle", .to = "Attack", .conditions = {{M::If, "Attack"}}},
        {.from = "Run", .to = "Attack", .conditions = {{M::If, "Attack"}}},
        {.from = "Attack", .to = "Idle", .hasExitTime = true},
    };
    return c;
}

// Collects the events it receives, with the animator time they arrived at.
class Listener : public Component {
  public:
    std::vector<std::string> got;
    void Awake() override {
        auto* a = GetComponent<Animator>();
        for (const char* name : {"Swing", "Strike", "Death", "Tick", "End"})
            a->AddEventReceiver(name, this, [this, a, name] {
                got.push_back(std::string(name) + "@" + std::to_string(a->currentStateTime()));
            });
    }
};

class AnimatorTest : public testing::Test {
  protected:
    GameObject* obj = GameObject::Create("goblin");
    Animator* anim = obj->AddComponent<Animator>(Rig());
    Listener* listener = obj->AddComponent<Listener>();

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::Step(kFrame);
    }
};

TEST_F(AnimatorTest, StartsInTheDefaultState) {
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(anim->GetCurrentClipLength(), 1);
}

TEST_F(AnimatorTest, IntegerStatesSwitchTheRig) {
    anim->SetInteger("State", 3);
    Frames();
    EXPECT_EQ(anim->currentStateName(), "Run");
    EXPECT_EQ(anim->GetInteger("State"), 3);
    anim->SetInteger("State", 0);
    Frames();
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->SetInteger("State", 9);  // from any state
    Frames();
    EXPECT_EQ(anim->currentStateName(), "Death");
    Frames(2);  // staying at 9 does not restart the death clip every frame
    EXPECT_FLOAT_EQ(anim->currentStateTime(), 3 * kFrame);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    anim->SetTrigger("Attack");
    EXPECT_TRUE(anim->IsTriggerSet("Attack"));
    Frames();
    EXPECT_EQ(anim->currentStateName(), "Attack");
    EXPECT_FALSE(anim->IsTriggerSet("Attack"));
    Frames(4);  // 0.5 s: the clip has ended
    Frames();   // exit time: back to idle, and no second attack
    EXPECT_EQ(anim->currentStateName(), "Idle");
    Frames(4);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionCanUseItOrIsReset) {
    anim->SetInteger("State", 9);
    Frames();
    anim->SetTrigger("Attack");  // the dead do not attack
    Frames(3);
    EXPECT_EQ(anim->currentStateName(), "Death");
    EXPECT_TRUE(anim->IsTriggerSet("Attack"));
    anim->ResetTrigger("Attack");
    anim->SetInteger("State", 0);
    anim->Play("Idle");
    Frames();
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, EventsFireOnceEachAtTheirTimesInOrder) {
    anim->SetTrigger("Attack");
    Frames(6);  // the attack from 0 to 0.5 s, then idle
    // Entered by transition: the event at 0 fires in the entering update.
    EXPECT_THAT(listener->got, ElementsAre("Swing@0.125000", "Strike@0.250000"));
}

TEST_F(AnimatorTest, EndEventOfAHeldClipFiresOnce) {
    anim->SetInteger("State", 9);
    Frames(12);  // the 0.75 s clip holds at its end long after
    EXPECT_THAT(listener->got, ElementsAre("Death@0.750000"));
}

TEST_F(AnimatorTest, LongStepFiresEveryEventPassedInOrder) {
    anim->Play("Attack");
    anim->Advance(2);
    EXPECT_THAT(listener->got, ElementsAre("Swing@2.000000", "Strike@2.000000"));
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsEveryLap) {
    auto c = AnimatorController::FromClips({{.name = "Spin",
                                             .length = 0.5f,
                                             .loop = true,
                                             .events = {{.time = 0.25f, .function = "Tick"}}}});
    anim->SetController(c);
    Frames(8);  // 1 s: two laps
    EXPECT_THAT(listener->got, ElementsAre("Tick@0.250000", "Tick@0.750000"));
}

TEST_F(AnimatorTest, ReceiverEndsWithItsComponent) {
    anim->SetTrigger("Attack");
    DestroyImmediate(listener);
    Frames(4);  // no receiver left: nothing is called, and nothing breaks
    EXPECT_EQ(anim->currentStateName(), "Attack");
}

// Destroys its object from the first event it gets.
class SelfDestruct : public Component {
  public:
    void Awake() override {
        GetComponent<Animator>()->AddEventReceiver("Swing", this,
                                                   [this] { DestroyImmediate(gameObject()); });
    }
};

TEST_F(AnimatorTest, ReceiverMayDestroyTheAnimatorMidEvents) {
    obj->AddComponent<SelfDestruct>();
    anim->Play("Attack");
    Ref<GameObject> ref(obj);
    anim->Advance(1);  // Swing destroys everything; Strike must not run on freed memory
    EXPECT_FALSE(ref);
}

TEST_F(AnimatorTest, ReceiverSwitchingStateStopsTheOldClipsEvents) {
    anim->AddEventReceiver("Swing", listener, [this] { anim->Play("Idle"); });
    anim->Play("Attack");
    anim->Advance(1);
    EXPECT_THAT(listener->got, ElementsAre("Swing@1.000000"));  // no Strike
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ReceiverReplacingTheControllerIsSafe) {
    // The animator held the only reference to the rig's controller: the event that replaced
    // it must not read the freed clip afterwards (the sanitizer run catches that).
    auto spin = AnimatorController::FromClips({{.name = "Spin", .length = 1, .loop = true}});
    anim->AddEventReceiver("Swing", listener, [this, spin] { anim->SetController(spin); });
    anim->Play("Attack");
    anim->Advance(1);
    EXPECT_EQ(anim->currentStateName(), "Spin");
    EXPECT_THAT(listener->got, ElementsAre("Swing@1.000000"));  // the old clip's Strike is off
}

TEST_F(AnimatorTest, ClipsAreFoundByName) {
    ASSERT_NE(anim->GetClip("Attack"), nullptr);
    EXPECT_EQ(anim->GetClip("Attack")->length, 0.5f);
    EXPECT_EQ(anim->GetClip("Fly"), nullptr);
    Animator bare;
    EXPECT_EQ(bare.GetClip("Attack"), nullptr);
    EXPECT_EQ(bare.GetCurrentClipLength(), 0);
}

TEST_F(AnimatorTest, PlayingAnUnknownStateWarnsAndChangesNothing) {
    testsupport::LogCapture log;
    anim->Play("Fly");
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_TRUE(log.Contains("no state \"Fly\""));
}

TEST_F(AnimatorTest, PlayRestartsAtTheGivenPoint) {
    anim->Play("Run", 0.5f);
    EXPECT_FLOAT_EQ(anim->currentStateTime(), 0.25f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    Frames();
    anim->Play("Run");
    EXPECT_EQ(anim->currentStateTime(), 0);
}

struct TimeCase {
    const char* label;
    AnimatorUpdateMode mode;
    float timeScale;
    float speed;
    float expected;  // animator seconds after four frames of 0.125 s
};

class TimeModes : public AnimatorTest, public testing::WithParamInterface<TimeCase> {};

TEST_P(TimeModes, ClockAndSpeed) {
    const TimeCase& c = GetParam();
    anim->updateMode = c.mode;
    anim->speed = c.speed;
    Time::SetTimeScale(c.timeScale);
    Frames(4);
    EXPECT_FLOAT_EQ(anim->currentStateTime(), c.expected);
}

// label, update mode, time scale, speed, animator seconds
INSTANTIATE_TEST_SUITE_P(
    Anim, TimeModes,
    testing::Values(TimeCase{"Scaled", AnimatorUpdateMode::Normal, 1, 1, 0.5f},
                    TimeCase{"PausedGame", AnimatorUpdateMode::Normal, 0, 1, 0},
                    TimeCase{"SlowMotion", AnimatorUpdateMode::Normal, 0.5f, 1, 0.25f},
                    TimeCase{"UnscaledWhilePaused", AnimatorUpdateMode::UnscaledTime, 0, 1, 0.5f},
                    TimeCase{"DoubleSpeed", AnimatorUpdateMode::Normal, 1, 2, 1},
                    TimeCase{"Frozen", AnimatorUpdateMode::UnscaledTime, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AnimatorTest, SpriteFramesFollowTheFrameRate) {
    std::vector<std::string> shown;
    auto c = AnimatorController::FromClips(
        {{.name = "Walk", .length = 0.5f, .loop = true, .sprites = {"w0", "w1"}, .frameRate = 4},
         {.name = "Open", .length = 0.5f, .sprites = {"o0", "o1"}, .frameRate = 8}});
    anim->SetController(c);
    anim->SetSpriteTarget([&](const std::string& s) { shown.push_back(s); });
    Frames(5);  // 0.625 s at 4 frames/s: w0 (0–0.25), w1, then the loop wraps to w0
    EXPECT_THAT(shown, ElementsAre("w0", "w1", "w0"));
    shown.clear();
    anim->Play("Open");
    Frames(8);  // the last frame holds
    EXPECT_THAT(shown, ElementsAre("o0", "o1"));
}

TEST_F(AnimatorTest, CurvesMoveTheTransformAndFeedTheSink) {
    std::vector<float> alpha;
    anim->SetController(AnimatorController::FromClips(
        {{.name = "TipsOpen",
          .length = 0.25f,
          .curves = {{"localScale", {{0, 0.5f}, {0.25f, 1}}}, {"alpha", {{0, 0}, {0.25f, 1}}}}}}));
    anim->SetPropertySink([&](const std::string& p, float v) {
        if (p == "alpha") alpha.push_back(v);
    });
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 0.5f);
    Frames();
    EXPECT_FLOAT_EQ(obj->transform().localScale.y, 0.75f);
    Frames(3);
    EXPECT_FLOAT_EQ(obj->transform().localScale.x, 1);
    EXPECT_THAT(alpha, ElementsAre(0, 0.5f, 1, 1, 1));
}

TEST_F(AnimatorTest, CopyKeepsStateButNotReceivers) {
    anim->SetInteger("State", 3);
    Frames();
    GameObject* copy = Instantiate(obj);
    auto* a2 = copy->GetComponent<Animator>();
    EXPECT_EQ(a2->currentStateName(), "Run");
    EXPECT_EQ(a2->GetInteger("State"), 3);
    // The copied listener registered itself on the copy's animator in its Awake.
    a2->SetTrigger("Attack");
    Frames();
    EXPECT_THAT(listener->got, IsEmpty());
    EXPECT_THAT(copy->GetComponent<Listener>()->got, ElementsAre("Swing@0.125000"));
}

}  // namespace
