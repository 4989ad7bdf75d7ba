// Every scene that grants items has a drop point: what the bag cannot take
// lies there, within the player's reach.

#include <gtest/gtest.h>

#include <cmath>

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "items/Inventory.h"
#include "items/InventoryDrop.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "scenes/BattleScene.h"
#include "scenes/CoreScenes.h"

namespace {

using namespace platform;
using items::InventoryDrop;

struct SceneCase {
    const char* scene;
    bool pickups;  // units lie on the floor as pick-ups
};

class DropPointTest : public testing::TestWithParam<SceneCase> {
  protected:
    void SetUp() override {
        Input::Install();
        Canvas::SetScreenSize({1280, 720});
        scenes::RegisterCoreScenes();
        scenes::RegisterBattleScene();
        core::GameManager::lvlGeneral = 2;
    }
    void TearDown() override {
        Engine::Teardown();
        Canvas::SetScreenSize({0, 0});
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(1.0f / 60);
    }
};

TEST_P(DropPointTest, WhatTheBagCannotTakeLiesWithinReach) {
    SceneManager::LoadScene(GetParam().scene);
    Frames(3);
    ASSERT_TRUE(InventoryDrop::instance) << "no drop point";
    EXPECT_EQ(InventoryDrop::Here(), GetParam().scene);
    // A full stack (the first start gave one potion), then two over its limit.
    items::Inventory::AddItem("HealthPotion", 99 - items::Inventory::CountItem("HealthPotion"));
    items::Inventory::AddItem("HealthPotion", 2);
    EXPECT_EQ(InventoryDrop::CountHere("HealthPotion"), 2);
    Frames(4);
    GameObject* pick = GameObject::Find("Pickup HealthPotion");
    EXPECT_EQ(pick != nullptr, GetParam().pickups);
    if (pick) {
        const Vec3 p = pick->transform().position();
        const Vec3 h = GameObject::FindWithTag("Player")->transform().position();
        EXPECT_LT(std::hypot(p.x - h.x, p.y - h.y), 1.5f) << "at the hero's feet";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, DropPointTest,
                         testing::Values(
                             // scene, pick-ups on the floor
                             SceneCase{core::kHubScene, false},
                             SceneCase{core::kBattleScene, true}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
