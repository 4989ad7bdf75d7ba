// Hero control: facing and movement from the keys W, S, A, D, the arrows and the joystick's
// zones, the rig's idle and run states, the joystick in the map view, and walls.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/CameraFollow2D.h"
#include "combat/CharacterControls.h"
#include "combat/CharacterRig.h"
#include "combat/JoystickActive.h"
#include "combat/JstPos.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FixedJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

namespace {

using namespace platform;
using combat::CharacterControls;
using combat::CharacterRig;
using combat::Facing;

// Each step advances the engine by this fixed time, so 60 frames are one second and a hero at
// speed 5 covers 5/60, about 0.083 units, per frame.
constexpr float kDt = 1.0f / 60;
constexpr int kSpeed = 5;

// Builds the scene the movement tests share: a controller, a tagged hero with body and rig, and a
// canvas with a joystick and its zones. A test feeds key or pointer states into Input, runs frames
// so that they take effect, and then reads positions, flags and the rig. Checks made straight
// after a feed, without a frame between, would still see the old state.
class Movement : public testing::Test {
  protected:
    void SetUp() override {
        Input::Install();
        Canvas::SetScreenSize({1280, 720});

        controls = GameObject::Create("CharacterControls")->AddComponent<CharacterControls>();
        controls->MovementSpeed = kSpeed;

        hero = GameObject::Create("Hero");
        // The controller is not handed the hero here. ControlsFindAHeroThatAppearsLater replaces
        // the hero with an object that has just this name and tag, so keep the tag when changing
        // the setup.
        hero->tag = "Player";
        hero->AddComponent<Rigidbody2D>();
        hero->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.35f});
        rig = hero->AddComponent<CharacterRig>();
        rig->idleFrames = rig->runFrames = 0;  // no pictures needed here

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        joystick = GameObject::Create("Joystick", &canvas->transform());
        auto* rt = joystick->AddComponent<RectTransform>();
        // With both anchors and the pivot on one corner, anchoredPosition is that corner's offset
        // and sizeDelta is the full size, so the centre lies 40 + 100 = 140 units in on each axis.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {40, 40};
        rt->sizeDelta = {200, 200};
        joystick->AddComponent<UIImage>();
        auto* js = joystick->AddComponent<FixedJoystick>();
        zones = canvas->AddComponent<combat::JstPos>();
        zones->joystick = js;
        for (int i = 0; i < 4; ++i) {
            GameObject* h = GameObject::Create("Highlight", &joystick->transform());
            // Hidden from the start, so a highlight that a test finds active was switched on by
            // the zones.
            h->SetActive(false);
            zones->backDirection[i] = h;
        }
        // This component sits on the canvas rather than on the joystick it hides, so its own
        // object stays active while the joystick is off and it can show it again.
        canvas->AddComponent<combat::JoystickActive>()->Joystick = joystick;
        Frames(1);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(kDt);
    }
    Vec2 HeroAt() const { return hero->transform().position().xy(); }
    // Read from the laid-out rectangle at each call, so the pointer positions follow the joystick
    // if its place or size in SetUp changes.
    Vec2 JoystickCentre() const {
        Rect r = joystick->GetComponent<RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Presses the knob and pushes it by `offset` screen pixels (y down).
    void Push(Vec2 offset) {
        Input::FeedPointer(JoystickCentre(), 0, true);
        // The press gets a frame of its own at the centre. The next pointer position is then a
        // drag away from there, not a press that begins at the offset.
        Frames(1);
        Input::FeedPointer(JoystickCentre() + offset);
        Frames(2);  // the zone reaches the controller
    }
    // Lifts the button at the centre and waits two frames, as Push does, so that the cleared zone
    // has reached the controller before a test measures.
    void Release() {
        Input::FeedPointer(JoystickCentre(), 0, false);
        Frames(2);
    }
    // Moves over `frames` frames, from the first to the last.
    Vec2 Displacement(int frames) {
        // The start is read at the call, so ground covered in earlier frames, such as those inside
        // Push, does not count.
        const Vec2 a = HeroAt();
        Frames(frames);
        return HeroAt() - a;
    }
    // No frame runs between the feeds, so the next frame sees all the keys change together.
    static void Hold(const std::vector<KeyCode>& keys, bool down) {
        for (KeyCode k : keys) Input::FeedKey(k, down);
    }

    CharacterControls* controls = nullptr;
    GameObject* hero = nullptr;
    CharacterRig* rig = nullptr;
    GameObject* joystick = nullptr;
    combat::JstPos* zones = nullptr;
};

// Compares a displacement with speed times time along dir, which must be a unit vector or zero.
// For 30 frames the distance is 5 * 30 / 60 = 2.5 units; on a diagonal that is about 1.77 on each
// axis. The tolerance takes up the rounding of many small steps.
void ExpectMoved(Vec2 d, Vec2 dir, int frames, const std::string& what) {
    const float dist = kSpeed * kDt * static_cast<float>(frames);
    EXPECT_NEAR(d.x, dir.x * dist, 1e-3f) << what;
    EXPECT_NEAR(d.y, dir.y * dist, 1e-3f) << what;
}

// ---- keys ----

struct KeyCase {
    const char* name;
    std::vector<KeyCode> keys;
    Vec2 dir;  // unit direction, or zero: no move
    // Checked for cancelled keys too: W with S expects Down and A with D expects Right, so the
    // hero turns although he does not move.
    Facing facing;
};

class KeyMovement : public Movement, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMovement, MovesAtTheSameSpeedInEveryDirection) {
    const KeyCase& c = GetParam();
    Hold(c.keys, true);
    // The keys take effect before the measurement starts, so all 30 measured frames have the hero
    // at full speed.
    Frames(1);
    ExpectMoved(Displacement(30), c.dir, 30, c.name);
    EXPECT_EQ(rig->facing(), c.facing) << c.name;
    const bool moves = c.dir.x != 0 || c.dir.y != 0;
    EXPECT_EQ(controls->_moving, moves);
    EXPECT_EQ(rig->state(), moves ? CharacterRig::kRun : CharacterRig::kIdle);
    Hold(c.keys, false);
}

// The share of a unit diagonal on each axis, about 0.707. Its square taken twice is 1, which is
// what makes a diagonal expectation no faster than a straight one.
const float kD = std::sqrt(0.5f);
// name, keys held, direction, facing
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMovement,
    testing::Values(
        KeyCase{"W", {KeyCode::W}, {0, 1}, Facing::Up},
        KeyCase{"S", {KeyCode::S}, {0, -1}, Facing::Down},
        KeyCase{"A", {KeyCode::A}, {-1, 0}, Facing::Left},
        KeyCase{"D", {KeyCode::D}, {1, 0}, Facing::Right},
        KeyCase{"WD", {KeyCode::W, KeyCode::D}, {kD, kD}, Facing::Right},
        KeyCase{"SA", {KeyCode::S, KeyCode::A}, {-kD, -kD}, Facing::Left},
        KeyCase{"WSCancel", {KeyCode::W, KeyCode::S}, {0, 0}, Facing::Down},
        KeyCase{"ADCancel", {KeyCode::A, KeyCode::D}, {0, 0}, Facing::Right},
        // The arrows move as their letters; a letter and its arrow count once.
        KeyCase{"UpArrow", {KeyCode::UpArrow}, {0, 1}, Facing::Up},
        KeyCase{"DownArrow", {KeyCode::DownArrow}, {0, -1}, Facing::Down},
        KeyCase{"LeftArrow", {KeyCode::LeftArrow}, {-1, 0}, Facing::Left},
        KeyCase{"RightArrow", {KeyCode::RightArrow}, {1, 0}, Facing::Right},
        KeyCase{"UpRightArrows", {KeyCode::UpArrow, KeyCode::RightArrow}, {kD, kD}, Facing::Right},
        KeyCase{"WUpArrowD", {KeyCode::W, KeyCode::UpArrow, KeyCode::D}, {kD, kD}, Facing::Right},
        KeyCase{"UpArrowDownCancel", {KeyCode::UpArrow, KeyCode::S}, {0, 0}, Facing::Down}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- joystick zones ----

struct ZoneCase {
    const char* name;
    // The y axis runs against that of dir, so a push of {0, -90} expects {0, 1}. The pushes stay
    // on the 200-pixel joystick: 90 along an axis, or 60 on both, about 85 in length.
    Vec2 push;  // knob offset, screen pixels (y down)
    Vec2 dir;
    Facing facing;
    // Compared with each index from 0 to 3, so -1 matches none and all four must be off, as in the
    // straight zones.
    int highlight;  // backDirection shown, -1 none
};

class ZoneMovement : public Movement, public testing::WithParamInterface<ZoneCase> {};

TEST_P(ZoneMovement, TheKnobsZoneMovesAndTurnsTheHero) {
    const ZoneCase& c = GetParam();
    Push(c.push);
    ExpectMoved(Displacement(30), c.dir, 30, c.name);
    EXPECT_EQ(rig->facing(), c.facing) << c.name;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(zones->backDirection[i]->activeSelf(), i == c.highlight) << c.name << " " << i;

    Release();
    // Compared exactly, without a tolerance: once the zone is cleared the hero may not creep at
    // all.
    EXPECT_EQ(Displacement(10), (Vec2{})) << c.name;
    EXPECT_EQ(rig->state(), CharacterRig::kIdle);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(zones->backDirection[i]->activeSelf());
}

// name, knob push, direction, facing, diagonal highlight (down-left, down-right, up-left, up-right)
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneMovement,
    testing::Values(ZoneCase{"Up", {0, -90}, {0, 1}, Facing::Up, -1},
                    ZoneCase{"Down", {0, 90}, {0, -1}, Facing::Down, -1},
                    ZoneCase{"Left", {-90, 0}, {-1, 0}, Facing::Left, -1},
                    ZoneCase{"Right", {90, 0}, {1, 0}, Facing::Right, -1},
                    ZoneCase{"DownLeft", {-60, 60}, {-kD, -kD}, Facing::Left, 0},
                    ZoneCase{"DownRight", {60, 60}, {kD, -kD}, Facing::Right, 1},
                    ZoneCase{"UpLeft", {-60, -60}, {-kD, kD}, Facing::Left, 2},
                    ZoneCase{"UpRight", {60, -60}, {kD, kD}, Facing::Right, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The zone's Left and the key W together expect the unit diagonal {-0.707, 0.707}. The facing
// shows which source wins: the zone alone would turn the hero Left, but W makes it Up.
TEST_F(Movement, KeysAndZonesAddUpAndKeysDecideTheFacing) {
    Push({-90, 0});  // zone Left
    Input::FeedKey(KeyCode::W, true);
    Frames(1);
    ExpectMoved(Displacement(30), {-kD, kD}, 30, "Left zone and W");
    EXPECT_EQ(rig->facing(), Facing::Up);
    // The knob is still held, so the Left zone stays on while W is swapped for A. Both sources now
    // point the same way and the distance must still be 2.5 units, not 5.
    Input::FeedKey(KeyCode::W, false);
    Input::FeedKey(KeyCode::A, true);
    Frames(1);
    ExpectMoved(Displacement(30), {-1, 0}, 30, "the same way twice is no faster");
}

TEST_F(Movement, TheFacingStaysWhenNothingIsPressed) {
    Input::FeedKey(KeyCode::A, true);
    Frames(2);
    Input::FeedKey(KeyCode::A, false);
    // Several frames pass without input, so a facing that fell back to some default when the hero
    // stopped would show.
    Frames(5);
    EXPECT_EQ(rig->facing(), Facing::Left);
    EXPECT_FALSE(controls->_moving);
    EXPECT_EQ(rig->state(), CharacterRig::kIdle);
}

TEST_F(Movement, TheMapViewHidesTheJoystickAndItsPushEnds) {
    Push({90, 0});
    // The flag is static and outlives the fixture. The checks below are EXPECTs, which go on after
    // a failure, so the line that sets it back to false is still reached.
    combat::CameraFollow2D::isLargeSize = true;
    Frames(2);
    EXPECT_FALSE(joystick->activeSelf());
    EXPECT_FALSE(zones->directionRight);
    // The pointer was never released. The push ends because the joystick is hidden, and the hero
    // must then stand exactly still.
    EXPECT_EQ(Displacement(10), (Vec2{}));
    combat::CameraFollow2D::isLargeSize = false;
    Frames(1);
    EXPECT_TRUE(joystick->activeSelf());
}

TEST_F(Movement, AWallStopsTheHero) {
    GameObject* wall = GameObject::Create("Wall");
    wall->tag = "Wall";
    // The box is 1 wide, so its near face is at 2.5, and a hero of radius 0.35 must stop with his
    // centre at 2.15.
    wall->transform().localPosition = {3, 0, 0};
    wall->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {1, 1}});
    Input::FeedKey(KeyCode::D, true);
    // Two seconds at speed 5 would carry him 10 units, so he reaches the wall early and spends
    // most of the time pressing against it.
    Frames(120);
    EXPECT_TRUE(controls->_moving) << "still pushing";
    // Where the physics step left the body: against the wall's face.
    const float face = 3 - 0.5f - 0.35f;
    EXPECT_NEAR(hero->GetComponent<Rigidbody2D>()->position().x, face, 0.02f);
    Input::FeedKey(KeyCode::D, false);
    Frames(3);
    // After the key is released the transform must agree with that place too. During the push the
    // test reads the body's own position instead.
    EXPECT_NEAR(HeroAt().x, face, 0.02f);
    EXPECT_NEAR(HeroAt().y, 0, 0.02f);
}

TEST_F(Movement, AStandingGoblinBlocksAndTheHeroDoesNotDriftAfterwards) {
    GameObject* goblin = GameObject::Create("Goblin");
    goblin->tag = "Enemy";
    goblin->transform().localPosition = {2, 0, 0};
    // Kinematic, so contact with the hero does not push it; the last check wants it exactly where
    // it was put.
    goblin->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
    goblin->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.35f});
    Input::FeedKey(KeyCode::D, true);
    Frames(60);
    Input::FeedKey(KeyCode::D, false);
    Frames(3);
    // The two radii touch at a distance of 0.7, which would put the hero at 1.3. The bound of 1.7
    // is looser and allows some overlap, yet a hero who passed through would have gone 5 units in
    // these 60 frames.
    EXPECT_LT(HeroAt().x, 2 - 0.3f);
    EXPECT_EQ(Displacement(30), (Vec2{}));
    EXPECT_EQ(goblin->transform().position(), (Vec3{2, 0, 0}));
}

TEST_F(Movement, ControlsFindAHeroThatAppearsLater) {
    // Takes the hero away at once, so the controller runs three frames with a key held and no
    // hero. The rig pointer goes with him and must not be used from here on.
    DestroyImmediate(hero);
    Input::FeedKey(KeyCode::D, true);
    Frames(3);  // nothing to move
    hero = GameObject::Create("Hero");
    hero->tag = "Player";
    // One frame lets the controller pick up the new hero, who has neither a body nor a rig. The 12
    // frames after it must then cover a full 12 * 5 / 60 = 1 unit.
    Frames(1);
    ExpectMoved(Displacement(12), {1, 0}, 12, "the new hero");
}

}  // namespace
