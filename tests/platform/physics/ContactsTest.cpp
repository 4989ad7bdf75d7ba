// Trigger calls: which pairs meet, the order of calls, both sides, disabling and
// destroying while touching.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/ClassState.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// ---- which pairs make trigger calls ----

enum class Side { None, Static, Kinematic, Dynamic };  // None: a collider without a body

// In the table's rows, meets is true exactly where at least one collider is a trigger and at least
// one side is Dynamic or Kinematic. A new row should keep to that rule or show why it differs.
struct PairCase {
    const char* label;
    Side a;
    bool aTrigger;
    Side b;
    bool bTrigger;
    bool meets;
};

class PairKinds : public PhysicsTest, public testing::WithParamInterface<PairCase> {
  protected:
    // Builds one side of the pair. The body goes on before the collider. The box keeps its default
    // size, so the test relies on that being wider than 0.5: two equal boxes with centres 0.5
    // apart overlap only then.
    static GameObject* Make(const char* name, Side side, bool trigger, Vec2 pos) {
        GameObject* g = GameObject::Create(name);
        g->transform().localPosition = Vec3(pos);
        // None and Static differ: None adds no Rigidbody2D at all, Static adds one that does not
        // move. The table needs both, since a collider with a static body must meet the same
        // partners as a bare one.
        if (side != Side::None) {
            RigidbodyType2D type = side == Side::Static      ? RigidbodyType2D::Static
                                   : side == Side::Kinematic ? RigidbodyType2D::Kinematic
                                                             : RigidbodyType2D::Dynamic;
            g->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = type});
        }
        g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.isTrigger = trigger});
        g->AddComponent<Recorder>();
        return g;
    }
};

// A single step must bring the whole opening of a contact: both Enters, then both Stays, with a,
// which is made first, ahead of b each time. ElementsAre fixes that order as well as the content.
TEST_P(PairKinds, MeetOnlyWithATriggerAndAMovingBody) {
    const PairCase& c = GetParam();
    Make("a", c.a, c.aTrigger, {0, 0});
    Make("b", c.b, c.bTrigger, {0.5f, 0});  // overlapping from the start
    Step();
    if (c.meets) {
        EXPECT_THAT(TakeCalls(), ElementsAre("a.Enter(b)", "b.Enter(a)", "a.Stay(b)", "b.Stay(a)"));
    } else {
        // Empty for two reasons in the table: neither side moves, or neither side is a trigger.
        // Solid pairs may well collide, but that is not reported through the trigger calls.
        EXPECT_THAT(TakeCalls(), IsEmpty());
    }
}

// label, a, a trigger, b, b trigger, meets
INSTANTIATE_TEST_SUITE_P(
    Physics, PairKinds,
    testing::Values(
        PairCase{"DynamicTriggerStatic", Side::Dynamic, true, Side::None, false, true},
        PairCase{"DynamicSolidStaticTrigger", Side::Dynamic, false, Side::None, true, true},
        PairCase{"DynamicDynamicTrigger", Side::Dynamic, false, Side::Dynamic, true, true},
        PairCase{"KinematicTriggerStatic", Side::Kinematic, true, Side::None, false, true},
        PairCase{"KinematicSolidStaticBodyTrigger", Side::Kinematic, false, Side::Static, true,
                 true},
        PairCase{"KinematicTriggerKinematic", Side::Kinematic, true, Side::Kinematic, false, true},
        PairCase{"StaticTriggerStatic", Side::None, true, Side::Static, false, false},
        PairCase{"SolidsCollideWithoutTriggerCalls", Side::Dynamic, false, Side::None, false,
                 false},
        PairCase{"KinematicSolids", Side::Kinematic, false, Side::None, false, false}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- the life of a contact ----

TEST_F(PhysicsTest, EnterStayExitAsABodyPassesThroughATrigger) {
    // The zone spans x from 1.5 to 2.5. The hero's radius is 0.25, so at x = 0 it reaches 0.25 and
    // at x = 5 it starts at 4.75, both clear of the zone.
    Box("zone", {2, 0}, {1, 1}, true)->AddComponent<Recorder>();
    GameObject* hero = Body("hero", {0, 0}, RigidbodyType2D::Kinematic, 0.25f);
    hero->AddComponent<Recorder>();

    Step();
    EXPECT_THAT(TakeCalls(), IsEmpty());
    // The hero is moved by writing its Transform, with no velocity. The next step must pick up the
    // new pose and report the contact in that same step.
    hero->transform().localPosition = {2, 0};
    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("zone.Enter(hero)", "hero.Enter(zone)", "zone.Stay(hero)",
                                         "hero.Stay(zone)"));
    Step(3);  // once per step, on both sides
    EXPECT_THAT(TakeCalls(), ElementsAre("zone.Stay(hero)", "hero.Stay(zone)", "zone.Stay(hero)",
                                         "hero.Stay(zone)", "zone.Stay(hero)", "hero.Stay(zone)"));
    // The step that ends the contact gives the Exits alone, without a last Stay, and the quiet
    // step after it shows that the Exits are not repeated.
    hero->transform().localPosition = {5, 0};
    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("zone.Exit(hero)", "hero.Exit(zone)"));
    Step();
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

// Frames are shorter than physics steps here, so some frames run no step. Stays sent per frame
// would count 60 instead of 50. The first step gives an Enter and a Stay together, which is why
// all 50 steps have a Stay.
TEST_F(PhysicsTest, StayComesOncePerPhysicsStepNotPerFrame) {
    Box("zone", {0, 0}, {2, 2}, true);
    Body("hero", {0, 0}, RigidbodyType2D::Dynamic)->AddComponent<Recorder>();
    // 60 frames of 1/60 s hold 50 steps of 0.02 s.
    for (int i = 0; i < 60; ++i) Engine::Step(1.0f / 60);
    auto calls = TakeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "hero.Stay(zone)"), 50);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "hero.Enter(zone)"), 1);
}

// Recorder keeps the other side's tag from each call, so front() is the tag seen in the very first
// one, the Enter. The coin must read Player and the hero must read Coin, not their own tags.
TEST_F(PhysicsTest, OtherSideCarriesItsTag) {
    auto* zoneRec = Box("coin", {0, 0}, {1, 1}, true, "Coin")->AddComponent<Recorder>();
    auto* heroRec = Body("hero", {0, 0}, RigidbodyType2D::Dynamic, 0.4f, false, "Player")
                        ->AddComponent<Recorder>();
    Step();
    ASSERT_FALSE(zoneRec->lastTags.empty());
    EXPECT_EQ(zoneRec->lastTags.front(), "Player");
    EXPECT_EQ(heroRec->lastTags.front(), "Coin");
}

// The area spans x from 0.6 to 1.4 and the enemy from 0.95 to 1.45, so they overlap, while the
// hero's own circle ends at 0.3. The calls can therefore come only from the child, and the
// recorder on the parent hears them because the parent holds the body.
TEST_F(PhysicsTest, ChildTriggerCallsAlsoReachTheBodysObject) {
    // The hero's attack areas are child triggers of the hero's body.
    GameObject* hero = Body("hero", {0, 0}, RigidbodyType2D::Dynamic, 0.3f);
    hero->AddComponent<Recorder>();
    GameObject* area = GameObject::Create("Right", &hero->transform());
    area->transform().localPosition = {1, 0};
    area->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.8f, 0.8f}, .isTrigger = true});
    Box("enemy", {1.2f, 0}, {0.5f, 0.5f}, false, "Enemy");

    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("hero.Enter(enemy)", "hero.Stay(enemy)"));
    // The child has no Rigidbody2D of its own; its collider must resolve to the one on its parent.
    EXPECT_EQ(area->GetComponent<Collider2D>()->attachedRigidbody(),
              hero->GetComponent<Rigidbody2D>());
}

// The targets span 0.05 to 0.55 and -0.55 to -0.05, and the arrow's radius of 0.5 covers part of
// both once it is at the origin. It arrives from x = 5 in one step, so both contacts begin in the
// same step and only the creation order can separate them.
TEST_F(PhysicsTest, SimultaneousEntersComeInCreationOrder) {
    Box("first", {0.3f, 0}, {0.5f, 0.5f}, false, "Enemy");
    Box("second", {-0.3f, 0}, {0.5f, 0.5f}, false, "Enemy");
    GameObject* arrow = Body("arrow", {5, 0}, RigidbodyType2D::Kinematic, 0.5f, true);
    arrow->AddComponent<Recorder>();
    Step();
    arrow->transform().localPosition = {0, 0};
    Step();
    auto calls = TakeCalls();
    // Stops the test before the indexing below if calls are lacking. Only the first two are
    // compared; the Stays that follow do not matter here.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "arrow.Enter(first)");
    EXPECT_EQ(calls[1], "arrow.Enter(second)");
}

// ---- switching off while touching ----

struct OffCase {
    const char* label;
    // A plain function pointer, so the lambdas in the tables cannot capture anything and must
    // reach what they switch off through the object passed in.
    void (*off)(GameObject* zone);
    bool zoneLives;  // the zone's object lives on, so its own components hear the exit too
};

class SwitchOff : public PhysicsTest, public testing::WithParamInterface<OffCase> {};

// The first step starts the contact, and its Enter and Stay are thrown away so that only calls
// caused by the switching off remain. The test runs no step between the change and the check, so
// an Exit that waited for the next step would fail.
TEST_P(SwitchOff, TouchingPairExitsAtOnceOnBothSides) {
    GameObject* zone = Box("zone", {0, 0}, {2, 2}, true);
    zone->AddComponent<Recorder>();
    Body("hero", {0, 0}, RigidbodyType2D::Dynamic)->AddComponent<Recorder>();
    Step();
    TakeCalls();

    GetParam().off(zone);
    // Delivered before the change returns (for Destroy, within that frame).
    auto calls = TakeCalls();
    std::vector<std::string> hero, zoneSide;
    // rfind with position 0 tests for a prefix: "hero.Exit(zone)" goes to the hero's list, while
    // "zone.Exit(hero)" also contains the word hero but not at its start. Splitting the calls
    // leaves the order between the two sides open.
    for (auto& c : calls) (c.rfind("hero.", 0) == 0 ? hero : zoneSide).push_back(c);
    EXPECT_THAT(hero, ElementsAre("hero.Exit(zone)"));
    if (GetParam().zoneLives) {
        EXPECT_THAT(zoneSide, ElementsAre("zone.Exit(hero)"));
    }
    // Two more steps must stay silent, so the Exit is not sent again and no Stay follows from a
    // pair that is over.
    Step(2);
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

// label, how the zone is switched off, the zone's object lives on
INSTANTIATE_TEST_SUITE_P(
    Physics, SwitchOff,
    testing::Values(OffCase{"DisableCollider",
                            [](GameObject* z) { z->GetComponent<Collider2D>()->SetEnabled(false); },
                            true},
                    OffCase{"DeactivateObject", [](GameObject* z) { z->SetActive(false); }, false},
                    OffCase{"DestroyImmediate", [](GameObject* z) { DestroyImmediate(z); }, false},
                    OffCase{"DestroyColliderOnly",
                            [](GameObject* z) { DestroyImmediate(z->GetComponent<Collider2D>()); },
                            true},
                    OffCase{"DestroyAtFrameEnd",
                            [](GameObject* z) {
                                // Destroy does not act at once, so this case runs a frame itself.
                                // At 0.001 s, far below the 0.02 s of a step, the Exit has to come
                                // from the destruction and not from a physics step.
                                Destroy(z);
                                Engine::Step(0.001f);  // a frame without a physics step
                            },
                            false}),
    [](const auto& info) { return std::string(info.param.label); });

// The hero's attack areas are switched on and off with its facing; the hero's own
// components heard the Enter through the body, so they must hear the Exit too.
class ChildAreaOff : public PhysicsTest, public testing::WithParamInterface<OffCase> {};

// Same layout as in ChildTriggerCallsAlsoReachTheBodysObject: only the child area reaches the
// enemy. Neither the area nor the enemy has a recorder, so the log holds just what arrives at the
// hero, which stays active while its child goes.
TEST_P(ChildAreaOff, BodysObjectHearsTheExit) {
    GameObject* hero = Body("hero", {0, 0}, RigidbodyType2D::Dynamic, 0.3f);
    hero->AddComponent<Recorder>();
    GameObject* area = GameObject::Create("Right", &hero->transform());
    area->transform().localPosition = {1, 0};
    area->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.8f, 0.8f}, .isTrigger = true});
    Box("enemy", {1.2f, 0}, {0.5f, 0.5f}, false, "Enemy");
    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("hero.Enter(enemy)", "hero.Stay(enemy)"));

    GetParam().off(area);
    EXPECT_THAT(TakeCalls(), ElementsAre("hero.Exit(enemy)"));
    Step();
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

// label, how the area is switched off, unused
INSTANTIATE_TEST_SUITE_P(
    Physics, ChildAreaOff,
    testing::Values(OffCase{"DisableCollider",
                            [](GameObject* a) { a->GetComponent<Collider2D>()->SetEnabled(false); },
                            true},
                    OffCase{"DeactivateArea", [](GameObject* a) { a->SetActive(false); }, false},
                    OffCase{"DestroyArea", [](GameObject* a) { DestroyImmediate(a); }, false}),
    [](const auto& info) { return std::string(info.param.label); });

// Nothing moves in this test. The pair ends and begins again only through the collider's switch,
// so it must get a fresh Enter rather than go on with a Stay.
TEST_F(PhysicsTest, ReenabledColliderEntersAgain) {
    GameObject* zone = Box("zone", {0, 0}, {2, 2}, true);
    Body("hero", {0, 0}, RigidbodyType2D::Dynamic)->AddComponent<Recorder>();
    Step();
    auto* coll = zone->GetComponent<Collider2D>();
    coll->SetEnabled(false);
    Step();
    // Drops the first Enter and Stay and the Exit from the switching off.
    TakeCalls();
    coll->SetEnabled(true);
    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("hero.Enter(zone)", "hero.Stay(zone)"));
    // The direct question must agree with what the calls have reported.
    EXPECT_TRUE(coll->IsTouching(GameObject::Find("hero")->GetComponent<Collider2D>()));
}

// Differs from the test above in two ways: the hero is made first, so the zone is the newest
// collider, and the whole object is switched off and on instead of the collider alone.
TEST_F(PhysicsTest, TheColliderMadeLastComesBackWhenSwitchedOnAgain) {
    Body("hero", {0, 0}, RigidbodyType2D::Dynamic)->AddComponent<Recorder>();
    GameObject* zone = Box("zone", {0, 0}, {2, 2}, true);  // the last in the world's lists
    Step();
    zone->SetActive(false);
    Step();
    TakeCalls();
    zone->SetActive(true);
    Step();
    EXPECT_THAT(TakeCalls(), ElementsAre("hero.Enter(zone)", "hero.Stay(zone)"));
}

// The collider is switched off before its first step, so there is no contact to end either:
// neither an Enter nor an Exit may come.
TEST_F(PhysicsTest, DisabledColliderNeverMeets) {
    Box("zone", {0, 0}, {2, 2}, true)->GetComponent<Collider2D>()->SetEnabled(false);
    Body("hero", {0, 0}, RigidbodyType2D::Dynamic)->AddComponent<Recorder>();
    Step(3);
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

// A door laid over a wall switches both colliders off from its Enter call.
class DoorOpener : public Component {
  public:
    // Logs before it switches anything off, because switching off a touching collider can deliver
    // an Exit before SetEnabled returns, and the log must show the Enter first.
    void OnTriggerEnter2D(Collider2D* other) override {
        Calls().push_back("door.Enter(" + other->name() + ")");
        if (!other->CompareTag("Wall")) return;
        other->SetEnabled(false);
        GetComponent<Collider2D>()->SetEnabled(false);
    }
    void OnTriggerExit2D(Collider2D* other) override {
        Calls().push_back("door.Exit(" + other->name() + ")");
    }
};

// The door's Enter ends the pair while the wall's side of it is still to be told. The wall's
// recorder would log a late Enter or a lone Exit, and the exact list rules out both, as well as
// any Stay.
TEST_F(PhysicsTest, HandlerSwitchingBothSidesOffLeavesNoHalfPair) {
    GameObject* door = Body("door", {0, 0}, RigidbodyType2D::Kinematic, 0.4f, true, "Door");
    door->AddComponent<DoorOpener>();
    Box("wall", {0, 0}, {1, 1}, false, "Wall")->AddComponent<Recorder>();
    Step(2);
    // The wall never heard an Enter, so it hears no Exit either.
    EXPECT_THAT(TakeCalls(), ElementsAre("door.Enter(wall)", "door.Exit(wall)"));
}

// Switches another zone off when the hero leaves this one: a removal inside a removal.
class ChainOff : public Component {
  public:
    // Logs first, then switches off the object named "second", so that zone's Exits are raised
    // while this one is being handled. With no object of that name the handler only logs.
    void OnTriggerExit2D(Collider2D* other) override {
        Calls().push_back(name() + ".Exit(" + other->name() + ")");
        if (GameObject* next = GameObject::Find("second"))
            next->GetComponent<Collider2D>()->SetEnabled(false);
    }
};

// Only the first zone is switched off by the test; the second follows from ChainOff. The order in
// which the nested Exits mix is left open, but each of the four must come exactly once.
TEST_F(PhysicsTest, AnExitThatSwitchesAnotherZoneOffDeliversBothExits) {
    Box("first", {0, 0}, {2, 2}, true)->AddComponent<ChainOff>();
    Box("second", {0, 0}, {2, 2}, true)->AddComponent<Recorder>();
    GameObject* hero = Body("hero", {0, 0}, RigidbodyType2D::Dynamic);
    hero->AddComponent<Recorder>();
    Step();
    TakeCalls();
    GameObject::Find("first")->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_THAT(TakeCalls(), UnorderedElementsAre("first.Exit(hero)", "hero.Exit(first)",
                                                  "second.Exit(hero)", "hero.Exit(second)"));
    Step(2);
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

// Destroys the other object from inside the call that reports it.
class Killer : public Component {
  public:
    // Destroys at once rather than at the end of the frame, so other must not be used after this
    // line.
    void OnTriggerEnter2D(Collider2D* other) override { DestroyImmediate(other->gameObject()); }
};

// The coin, made first, logs its Enter. The hero's Enter then reaches the killer, which destroys
// the coin, and that sends an Exit to both sides. The pair is over before any Stay is due, so none
// appears in either step.
TEST_F(PhysicsTest, DestroyingTheOtherSideInsideACallIsSafe) {
    Box("coin", {0, 0}, {1, 1}, true)->AddComponent<Recorder>();
    GameObject* hero = Body("hero", {0, 0}, RigidbodyType2D::Dynamic);
    hero->AddComponent<Killer>();
    hero->AddComponent<Recorder>();  // after the killer: must not see a freed collider
    Step(2);
    EXPECT_EQ(GameObject::Find("coin"), nullptr);
    // The hero's side had its Enter (to the killer), so it hears the Exit; its recorder
    // gets no Enter for a pair that is already over.
    EXPECT_THAT(TakeCalls(), ElementsAre("coin.Enter(hero)", "coin.Exit(hero)", "hero.Exit(coin)"));
}

// The hero object and its collider live on; only the body goes. The calls are taken after the
// step, so the list covers the removal and the step together: one Exit, and no new Enter although
// the shapes still overlap.
TEST_F(PhysicsTest, RemovingTheBodyReturnsItsCollidersToStaticShapes) {
    GameObject* zone = Box("zone", {0, 0}, {1, 1}, true);
    zone->AddComponent<Recorder>();
    GameObject* hero = Body("hero", {0, 0}, RigidbodyType2D::Dynamic);
    Step();
    TakeCalls();
    DestroyImmediate(hero->GetComponent<Rigidbody2D>());
    Step();  // two static shapes do not meet
    EXPECT_THAT(TakeCalls(), ElementsAre("zone.Exit(hero)"));
    EXPECT_EQ(hero->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
}

// The pair is touching and the log is emptied first, so an Exit sent to the zone's recorder during
// the teardown would show up in the last check.
TEST_F(PhysicsTest, ResetThrowsTheWorldAwayWithoutCalls) {
    Box("zone", {0, 0}, {1, 1}, true)->AddComponent<Recorder>();
    Body("hero", {0, 0}, RigidbodyType2D::Dynamic);
    Step();
    TakeCalls();
    ClassState::ResetAll();
    EXPECT_EQ(Physics2D::BodyCount(), 0);
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

}  // namespace
}  // namespace physicstest
