// Walls block dynamic bodies however the movement code moves them, and push out bodies
// that land inside them. Moving bodies write their pose back to the Transform.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

struct DriveCase {
    const char* label;
    void (*drive)(GameObject* hero, Rigidbody2D* rb);  // once per 0.02 s frame, +x at 5 units/s
};

class WallBlocks : public PhysicsTest, public testing::WithParamInterface<DriveCase> {};

TEST_P(WallBlocks, HeroStopsAtTheWallFace) {
    Box("wall", {2, 0}, {1, 6});  // face at x = 1.5
    GameObject* hero = Body("hero", {0, 0}, RigidbodyType2D::Dynamic, 0.4f);
    auto* rb = hero->GetComponent<Rigidbody2D>();
    for (int i = 0; i < 60; ++i) {  // 6 units of travel without the wall
        GetParam().drive(hero, rb);
        Step();
    }
    float x = hero->transform().position().x;
    EXPECT_LE(x, 1.1f + 0.02f);  // face − radius, plus Box2D's skin
    EXPECT_GE(x, 1.0f);          // it did get there
    EXPECT_NEAR(hero->transform().position().y, 0, 0.01f);
}

// label, how the movement code moves the hero each frame
INSTANTIATE_TEST_SUITE_P(Physics, WallBlocks,
                         testing::Values(DriveCase{"SetLocalPosition",
                                                   [](GameObject* h, Rigidbody2D*) {
                                                       h->transform().localPosition.x += 0.1f;
                                                   }},
                                         DriveCase{"Translate",
                                                   [](GameObject* h, Rigidbody2D*) {
                                                       h->transform().Translate({0.1f, 0});
                                                   }},
                                         DriveCase{"Velocity",
                                                   [](GameObject*, Rigidbody2D* rb) {
                                                       rb->SetVelocity({5, 0});
                                                   }},
                                         DriveCase{
                                             "MovePosition",
                                             [](GameObject*, Rigidbody2D* rb) {
                                                 rb->MovePosition(rb->position() + Vec2{0.1f, 0});
                                             }}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, HeroSlidesAlongAWall) {
    Box("wall", {2, 0}, {1, 20});
    GameObject* hero = Body("hero", {1, 0}, RigidbodyType2D::Dynamic, 0.4f);
    for (int i = 0; i < 20; ++i) {
        hero->transform().Translate({0.1f, 0.1f});
        Step();
    }
    EXPECT_LE(hero->transform().position().x, 1.12f);
    EXPECT_NEAR(hero->transform().position().y, 2.0f, 0.05f);  // no friction on walls
}

TEST_F(PhysicsTest, LongFrameDoesNotCarryTheHeroThroughAThinWall) {
    Box("wall", {1, 0}, {0.2f, 4});
    GameObject* hero = Body("hero", {0, 0}, RigidbodyType2D::Dynamic, 0.4f);
    Step();
    hero->transform().localPosition.x = 1.9f;  // one long frame's worth of movement
    Step();
    EXPECT_LT(hero->transform().position().x, 0.52f);
}

TEST_F(PhysicsTest, BodyThatLandsInsideAWallIsPushedOut) {
    Box("wall", {0, 0}, {1, 1});
    GameObject* hero = Body("hero", {5, 0}, RigidbodyType2D::Dynamic, 0.4f);
    Step();
    hero->transform().localPosition = {0.6f, 0.1f};  // a jump (respawn): 0.3 deep in the wall
    Step(10);
    EXPECT_GE(hero->transform().position().x, 0.88f);
    // And it stays put afterwards: the push gives it no lasting velocity.
    float x = hero->transform().position().x;
    Step(10);
    EXPECT_NEAR(hero->transform().position().x, x, 0.01f);
}

TEST_F(PhysicsTest, DynamicBodyWritesItsPoseBackAndKeepsDepth) {
    GameObject* hero = Body("hero", {0, 0}, RigidbodyType2D::Dynamic);
    hero->transform().localPosition.z = -3;
    hero->GetComponent<Rigidbody2D>()->SetVelocity({2, -1});
    Step(50);  // one second
    Vec3 p = hero->transform().position();
    EXPECT_NEAR(p.x, 2, 1e-3);
    EXPECT_NEAR(p.y, -1, 1e-3);
    EXPECT_EQ(p.z, -3);
}

TEST_F(PhysicsTest, ChildBodyMovesInWorldSpace) {
    GameObject* root = GameObject::Create("dungeon");
    root->transform().localPosition = {10, 0};
    root->transform().localScale = {2, 2};
    GameObject* hero = Body("hero", {0, 0}, RigidbodyType2D::Dynamic);
    hero->transform().SetParent(&root->transform(), false);
    hero->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
    Step(50);
    EXPECT_NEAR(hero->transform().position().x, 11, 1e-3);
    EXPECT_NEAR(hero->transform().localPosition.x, 0.5f, 1e-3);
}

TEST_F(PhysicsTest, StaticShapesFollowTheirTransform) {
    GameObject* wall = Box("wall", {2, 0}, {1, 6});
    GameObject* hero = Body("hero", {0, 0}, RigidbodyType2D::Dynamic, 0.4f);
    Step();
    wall->transform().localPosition.x = 5;  // moved by game code, e.g. a sliding door
    for (int i = 0; i < 60; ++i) {
        hero->transform().localPosition.x += 0.1f;
        Step();
    }
    EXPECT_NEAR(hero->transform().position().x, 4.1f, 0.02f);  // face 4.5 − radius
}

// A wall that does not move itself but sits under a parent that is moved,
// turned or scaled (a level root, a door frame) is where its parent puts it.
struct ParentChange {
    const char* name;
    std::function<void(Transform&)> change;
    float faceX;  // where the hero stops, walking right along y = 0
};
class WallUnderParent : public PhysicsTest, public ::testing::WithParamInterface<ParentChange> {};

TEST_P(WallUnderParent, FollowsItsParentFromTheNextStep) {
    GameObject* level = GameObject::Create("level");
    GameObject* wall = Box("wall", {2, 0}, {1, 6});
    wall->transform().SetParent(&level->transform(), false);
    GameObject* hero = Body("hero", {0, 0}, RigidbodyType2D::Dynamic, 0.4f);
    Step();
    GetParam().change(level->transform());
    for (int i = 0; i < 80; ++i) {
        hero->transform().localPosition.x += 0.1f;
        Step();
    }
    EXPECT_NEAR(hero->transform().position().x, GetParam().faceX - 0.4f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, WallUnderParent,
    ::testing::Values(
        // name, change of the parent, the wall's near face afterwards
        ParentChange{"Moved", [](Transform& t) { t.localPosition.x = 3; }, 4.5f},
        ParentChange{"Scaled",
                     [](Transform& t) {
                         t.localScale = {2, 1};
                     },
                     3.0f},
        // a quarter turn takes the wall off the hero's way: it walks its 8 units
        ParentChange{"Turned", [](Transform& t) { t.localRotation = 90; }, 8.4f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, KinematicBodyIgnoresWallsAndPushesDynamicOnes) {
    Box("wall", {2, 0}, {1, 6});
    GameObject* door = Body("mover", {0, 0}, RigidbodyType2D::Kinematic, 0.4f);
    GameObject* crate = Body("crate", {4, 0}, RigidbodyType2D::Dynamic, 0.4f);
    door->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    Step(40);  // 4 units: through the wall and into the crate
    EXPECT_NEAR(door->transform().position().x, 4, 1e-3);
    EXPECT_GT(crate->transform().position().x, 4.7f);
}

}  // namespace
}  // namespace physicstest
