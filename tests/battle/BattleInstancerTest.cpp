// Instancing a level's placements and clearing the level again.

#include <gtest/gtest.h>

#include "battle/BattleInstancer.h"
#include "dungeon/Placement.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace {

using namespace platform;

// The bool parameter is passed straight to ClearAll, so one body checks both ways of clearing:
// true must destroy at once, false must leave the objects alive until the frame has been stepped.
class LevelClear : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        Resources::RegisterTemplate("Prefab/Test/Tile", [] { return GameObject::Create("Tile"); });
        dungeonObj = GameObject::Create("Dungeon");
        // The marker hangs directly under the root, beside the level's own object. A clear that
        // emptied the root instead of destroying the level object would take it along.
        marker = GameObject::Create("Marker", &dungeonObj->transform());  // not the level's
        instancer.root = dungeonObj;
    }
    void Place(int n) {
        for (int i = 0; i < n; ++i) {
            dungeon::Placement p;
            p.templateName = "Prefab/Test/Tile";
            p.role = dungeon::Placement::Role::Scattered;
            p.x = static_cast<float>(i);
            instancer.Instantiate(p);
        }
    }
    GameObject* dungeonObj = nullptr;
    GameObject* marker = nullptr;
    battle::BattleInstancer instancer;
};

TEST_P(LevelClear, DestroysTheWholeLevelAndOnlyIt) {
    const bool immediate = GetParam();
    Place(300);
    ASSERT_NE(instancer.levelRoot(), nullptr);
    EXPECT_EQ(instancer.levelRoot()->transform().parent(), &dungeonObj->transform());
    EXPECT_EQ(instancer.levelRoot()->transform().childCount(), 300);
    // The references are taken before the clear because they turn false when their object dies;
    // the raw pointer from levelRoot() could not show that.
    Ref<GameObject> level(instancer.levelRoot());
    // One instance was carried out of the level (as loot is): it goes with the level.
    Ref<GameObject> carried(instancer.instances()[7].get());
    carried->transform().SetParent(nullptr);

    instancer.ClearAll(immediate);
    EXPECT_TRUE(instancer.instances().empty());
    if (!immediate) {
        EXPECT_TRUE(level && carried) << "a deferred clear waits for the end of the frame";
        // Placing before the step makes the old and new levels exist together. If the instancer
        // reused the old root, these two tiles would die with it at the end of the frame.
        Place(2);  // the next level, made in the same frame
        EXPECT_NE(instancer.levelRoot(), level.get());
        Engine::Step(1.0f / 60);
    }
    EXPECT_FALSE(level);
    EXPECT_FALSE(carried);
    EXPECT_TRUE(marker->IsAlive());
    // Tiles sit under the level object, so they don't count here: 1 is the marker alone, 2 is the
    // marker plus the second level's object.
    EXPECT_EQ(dungeonObj->transform().childCount(), immediate ? 1 : 2)
        << "the marker (and the new level)";
    if (!immediate) {
        EXPECT_EQ(instancer.instances().size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Immediate, LevelClear, testing::Bool());

}  // namespace
