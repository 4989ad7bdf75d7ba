// The battle camera: lead towards the hero's last horizontal move, damping, the
// map view toggle and dragging in the map view.

#include <gtest/gtest.h>

#include <cmath>

#include "combat/CameraFollow2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace {

using namespace platform;
using combat::CameraFollow2D;

constexpr float kDt = 1.0f / 60;

class CameraFollow : public testing::Test {
  protected:
    void SetUp() override {
        Input::Install();
        hero = GameObject::Create("Hero");
        hero->tag = "Player";
        hero->transform().localPosition = {10, 4, 0};
        GameObject* c = GameObject::Create("Main Camera");
        c->tag = "MainCamera";
        c->transform().localPosition = {0, 0, -10};
        cam = c->AddComponent<Camera>();
        cam->orthographicSize = 5;
        follow = c->AddComponent<CameraFollow2D>();
        follow->offset = {-2, 1};  // a negative lead counts as its size
        Engine::Step(kDt);
    }
    Vec3 CamPos() const { return cam->transform().position(); }
    void MoveHero(Vec2 d) { hero->transform().Translate({d.x, d.y, 0}); }

    GameObject* hero = nullptr;
    Camera* cam = nullptr;
    CameraFollow2D* follow = nullptr;
};

TEST_F(CameraFollow, StartsOnTheHeroLeadingRight) {
    EXPECT_EQ(CameraFollow2D::_internal, follow);
    EXPECT_FALSE(CameraFollow2D::isLargeSize);
    EXPECT_FLOAT_EQ(follow->offset.x, 2);
    // Placed at once, then one damped frame towards the same point.
    EXPECT_NEAR(CamPos().x, 12, 1e-4f);
    EXPECT_NEAR(CamPos().y, 5, 1e-4f);
    EXPECT_FLOAT_EQ(CamPos().z, -10);
    EXPECT_EQ(follow->lastX, 10);
}

TEST_F(CameraFollow, TheLeadSideChangesOnlyWhenTheRoundedXChanges) {
    struct Step {
        Vec2 move;
        bool faceLeft;
    };
    const Step steps[] = {
        // hero move, faceLeft afterwards
        {{-0.4f, 0}, false},  // 9.6 still rounds to 10
        {{-0.2f, 0}, true},   // 9.4 rounds to 9
        {{0, 3}, true},       // vertical moves keep the side
        {{0.2f, -1}, false},  // 9.6 rounds to 10: moved right
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        MoveHero(steps[i].move);
        Engine::Step(kDt);
        EXPECT_EQ(follow->faceLeft, steps[i].faceLeft) << "step " << i;
    }
}

TEST_F(CameraFollow, MovesAShareOfTheWayEachFrameByTheDamping) {
    const Vec3 before = CamPos();
    MoveHero({-5, 2});  // 5, 6: the lead flips to the left side
    Engine::Step(kDt);
    const Vec3 target{5 - 2, 6 + 1, -10};
    const float t = 3 * kDt;
    EXPECT_NEAR(CamPos().x, before.x + (target.x - before.x) * t, 1e-4f);
    EXPECT_NEAR(CamPos().y, before.y + (target.y - before.y) * t, 1e-4f);
    EXPECT_FLOAT_EQ(CamPos().z, -10);

    // A long frame covers the whole way and no more.
    Engine::SetMaximumDeltaTime(1);
    Engine::Step(0.5f);
    EXPECT_NEAR(CamPos().x, target.x, 1e-4f);
    EXPECT_NEAR(CamPos().y, target.y, 1e-4f);
}

TEST_F(CameraFollow, FindsAHeroThatAppearsLater) {
    DestroyImmediate(hero);
    Engine::Step(kDt);
    const Vec3 still = CamPos();
    Engine::Step(kDt);
    EXPECT_EQ(CamPos(), still);
    hero = GameObject::Create("Hero");
    hero->tag = "Player";
    hero->transform().localPosition = {-3, 0, 0};
    for (int i = 0; i < 300; ++i) Engine::Step(kDt);
    EXPECT_NEAR(CamPos().x, -3 - 2, 0.05f) << "moved left to it, so leading left";
}

TEST_F(CameraFollow, MapViewZoomsOutAndTogglingTwiceReturns) {
    MoveHero({0.3f, 0});
    Engine::Step(kDt);
    follow->SetSize();
    EXPECT_TRUE(CameraFollow2D::isLargeSize);
    EXPECT_FLOAT_EQ(cam->orthographicSize, CameraFollow2D::kMapSize);

    follow->SetSize();
    EXPECT_FALSE(CameraFollow2D::isLargeSize);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
    // Snapped to the hero with its lead, targets reset to there.
    EXPECT_FLOAT_EQ(CamPos().x, 10.3f + 2);
    EXPECT_FLOAT_EQ(CamPos().y, 4 + 1);
    EXPECT_FLOAT_EQ(follow->targetPosX, 10.3f + 2);
}

TEST_F(CameraFollow, KeyMTogglesTheMapView) {
    Input::FeedKey(KeyCode::M, true);
    Engine::Step(kDt);
    EXPECT_TRUE(CameraFollow2D::isLargeSize);
    Input::FeedKey(KeyCode::M, false);
    Engine::Step(kDt);
    EXPECT_TRUE(CameraFollow2D::isLargeSize) << "a held key toggles once";
    Input::FeedKey(KeyCode::M, true);
    Engine::Step(kDt);
    EXPECT_FALSE(CameraFollow2D::isLargeSize);
}

TEST_F(CameraFollow, TheMapViewOpensOverTheHeroAndNoLongerFollowsIt) {
    // Leaving a map view leaves its targets where the hero then stood.
    follow->SetSize();
    follow->SetSize();
    MoveHero({-20, 0});
    Engine::Step(kDt);
    follow->SetSize();
    const Vec3 at = CamPos();
    EXPECT_FLOAT_EQ(at.x, -10 - 2);
    MoveHero({6, 0});
    for (int i = 0; i < 30; ++i) Engine::Step(kDt);
    EXPECT_NEAR(CamPos().x, at.x, 1e-3f);
}

// The primary pointer: the mouse, or a finger on a phone.
class MapDrag : public CameraFollow, public testing::WithParamInterface<bool> {
  protected:
    void Press(Vec2 p) {
        if (GetParam())
            Input::FeedTouch(3, TouchPhase::Began, p);
        else
            Input::FeedPointer(p, 0, true);
    }
    void Move(Vec2 p) {
        if (GetParam())
            Input::FeedTouch(3, TouchPhase::Moved, p);
        else
            Input::FeedPointer(p);
    }
    void Release(Vec2 p) {
        if (GetParam())
            Input::FeedTouch(3, TouchPhase::Ended, p);
        else
            Input::FeedPointer(p, 0, false);
    }
};

TEST_P(MapDrag, DraggingRightMovesTheTargetLeft) {
    follow->SetSize();
    const Vec3 at = CamPos();
    const float ppu = cam->pixelsPerUnit();
    const Vec2 press{640, 360};
    Press(press);
    Engine::Step(kDt);
    Move(press + Vec2{3 * ppu, 0});
    Engine::Step(kDt);
    // The camera has moved a little towards the target since the press, so the target
    // is relative to where the camera stood in that frame.
    EXPECT_NEAR(follow->targetPosX, at.x - 3, 0.2f);
    EXPECT_NEAR(follow->targetPosY, at.y, 1e-3f);
    Release(press + Vec2{3 * ppu, 0});
    for (int i = 0; i < 240; ++i) Engine::Step(kDt);
    EXPECT_NEAR(CamPos().x, follow->targetPosX, 1e-2f);
    EXPECT_LT(CamPos().x, at.x - 2.5f);
}

TEST_P(MapDrag, OutsideTheMapViewDraggingDoesNothing) {
    const float before = follow->targetPosX;
    Press({640, 360});
    Engine::Step(kDt);
    Move({900, 360});
    Engine::Step(kDt);
    EXPECT_FLOAT_EQ(follow->targetPosX, before);
    Release({900, 360});
    Engine::Step(kDt);
}

INSTANTIATE_TEST_SUITE_P(Pointers, MapDrag, testing::Bool(),
                         [](const auto& info) { return info.param ? "Finger" : "Mouse"; });

TEST_F(CameraFollow, DragTargetsStayWithinTheMapLimits) {
    follow->SetSize();
    Input::FeedPointer({0, 360}, 0, true);
    Engine::Step(kDt);
    Input::FeedPointer({1e7f, 360});
    Engine::Step(kDt);
    EXPECT_FLOAT_EQ(follow->targetPosX, -CameraFollow2D::kDragLimit);
}

}  // namespace
