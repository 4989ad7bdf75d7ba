// The tile script: depths by tag, where the portal point lands, and doors that
// open a passage through a wall laid on their cell.

#include <gtest/gtest.h>

#include <string>

#include "dungeon/DungeonBuilder.h"
#include "dungeon/WallScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace platform;
using dungeon::WallScript;

void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) Engine::Step(0.02f);
}

struct DepthCase {
    const char* tag;
    float templateDepth;
    float depth;
};

class WallScriptDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(WallScriptDepth, TakesTheDepthOfItsTag) {
    const DepthCase& c = GetParam();
    GameObject* g = GameObject::Create("tile");
    g->tag = c.tag;
    g->transform().localPosition = {3, 4, c.templateDepth};
    g->AddComponent<WallScript>();
    Frame();
    EXPECT_FLOAT_EQ(g->transform().position().z, c.depth);
    EXPECT_EQ(g->transform().position().xy(), (Vec2{3, 4}));
}

// tag, the template's own depth, depth after waking
INSTANTIATE_TEST_SUITE_P(Tags, WallScriptDepth,
                         testing::Values(DepthCase{"Floor", 0, 1}, DepthCase{"Corner", 0, 0.33f},
                                         DepthCase{"Door", 0, -2.62f},
                                         DepthCase{"Wall", 0.5f, 0.5f},  // walls keep theirs
                                         DepthCase{"Untagged", -1, -1}),
                         [](const auto& info) { return std::string(info.param.tag); });

// A 13 x 13 goal room laid column by column, as the generator numbers its floors.
class GoalRoomCentre : public testing::Test {
  protected:
    // Floors of a room at (x0, y0), numbered from `first`.
    static void Room(int x0, int y0, int first) {
        int n = first;
        for (int x = 0; x < 13; ++x)
            for (int y = 0; y < 13; ++y) {
                GameObject* g = GameObject::Create("Floor");
                g->tag = "Floor";
                g->transform().localPosition = {static_cast<float>(x0 + x),
                                                static_cast<float>(y0 + y), 0};
                g->AddComponent<WallScript>()->num = n++;
            }
    }
};

TEST_F(GoalRoomCentre, TheCentreFloorOfTheLastRoomPublishesItsPosition) {
    Room(0, 0, 1);     // start room
    Room(21, 0, 170);  // goal room
    dungeon::DungeonBuilder::numFloor = 338;
    Frame();
    EXPECT_EQ(WallScript::posCenter, (Vec3{27, 6, 1}));
}

TEST_F(GoalRoomCentre, TheCentreWinsOverItsStandInAtXZero) {
    // With the centre at x = 0 the floor below it (numbered one less, so it starts
    // first) also writes; the centre still ends on the point.
    Room(-6, 10, 1);
    dungeon::DungeonBuilder::numFloor = 169;
    Frame();
    EXPECT_EQ(WallScript::posCenter, (Vec3{0, 16, 1}));
}

TEST_F(GoalRoomCentre, TooFewFloorsLeaveThePointAlone) {
    WallScript::posCenter = {5, 5, 0};
    GameObject* g = GameObject::Create("Floor");
    g->tag = "Floor";
    g->AddComponent<WallScript>()->num = 1;
    dungeon::DungeonBuilder::numFloor = 1;
    Frame();
    EXPECT_EQ(WallScript::posCenter, (Vec3{5, 5, 0}));
}

// ---- doors over walls ----

GameObject* Wall(Vec2 at) {
    GameObject* g = GameObject::Create("Wall");
    g->tag = "Wall";
    g->transform().localPosition = Vec3(at);
    g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {1, 1}});
    g->AddComponent<WallScript>();
    return g;
}

// As the battle scene's door: a small trigger on a kinematic body, so it meets only
// the wall on its own cell.
GameObject* Door(Vec2 at) {
    GameObject* g = GameObject::Create("Door");
    g->tag = "Door";
    g->transform().localPosition = Vec3(at);
    g->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = RigidbodyType2D::Kinematic});
    g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.4f, 0.4f}, .isTrigger = true});
    g->AddComponent<WallScript>();
    return g;
}

TEST(DoorOverWall, OpensAFreePassageThroughTheWallUnderIt) {
    GameObject* under = Wall({0, 0});
    GameObject* beside = Wall({1, 0});
    GameObject* door = Door({0, 0});
    Frame(2);
    EXPECT_FALSE(under->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_FALSE(door->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_TRUE(beside->GetComponent<BoxCollider2D>()->enabled()) << "a neighbour stays solid";

    // A body walks through the opened cell.
    GameObject* hero = GameObject::Create("Hero");
    hero->tag = "Player";
    hero->transform().localPosition = {0, -2, 0};
    hero->AddComponent<Rigidbody2D>();
    hero->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.35f});
    for (int i = 0; i < 50; ++i) {
        hero->transform().Translate({0, 0.1f, 0});
        Frame();
    }
    EXPECT_GT(hero->transform().position().y, 2.0f);
}

TEST(DoorOverWall, OnlyADoorOpensWalls) {
    GameObject* under = Wall({0, 0});
    GameObject* other = Door({0, 0});
    other->tag = "Floor";  // a trigger that is no door
    GameObject* notAWall = Door({3, 0});
    GameObject* box = GameObject::Create("Crate");
    box->transform().localPosition = {3, 0, 0};
    box->AddComponent<BoxCollider2D>();
    Frame(2);
    EXPECT_TRUE(under->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_TRUE(box->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_TRUE(notAWall->GetComponent<BoxCollider2D>()->enabled());
}

}  // namespace
