#pragma once
// Turns a generated level's placements into engine objects: an instance of the
// registered template at the placement's cell, turned by its rotation, at the
// template's own depth (plus the placement's, except for characters, which keep
// the template's). The instances of one level share one parent, "Level", a child
// of the dungeon object: clearing the level destroys that one object with
// everything under it, however many thousand tiles it holds.
//
// Calling rules: set `root` before the level is generated. Each instance wakes as
// soon as it is placed (so a group spawner draws its goblin at the moment the
// level places it). The instancer never draws random numbers: what an instance
// looks like comes from its cell, so a seeded level is the same with or without
// objects. 2D levels only. Main thread only.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "dungeon/LevelInstancer.h"
#include "platform/engine/GameObject.h"

namespace dungeon {
struct Level;
class dungeonBuilderStarter;
}  // namespace dungeon

namespace battle {

class BattleInstancer : public dungeon::LevelInstancer {
  public:
    platform::Ref<platform::GameObject> root;  // the dungeon object, parent of the level
    // The level being instanced (its map shades floors under walls); may be null.
    const dungeon::Level* level = nullptr;
    // The run setup whose theme the level is drawn in (BattleTheme.h); null
    // keeps the templates' own looks.
    const dungeon::dungeonBuilderStarter* setup = nullptr;

    void Instantiate(const dungeon::Placement& p) override;
    void ClearAll(bool immediate) override;

    // Instances made since the last ClearAll, in order (destroyed ones read null).
    const std::vector<platform::Ref<platform::GameObject>>& instances() const { return made_; }
    // The parent of this level's instances; null before the first one.
    platform::GameObject* levelRoot() const { return levelRoot_.get(); }

    // The level's final chest and portal once the level is cleared; null before.
    platform::GameObject* finalChest() const { return finalChest_.get(); }
    platform::GameObject* portal() const { return portal_.get(); }

    static constexpr float kBossScale = 1.35f;
    static constexpr const char* kFinalChestName = "FinalChest";

  private:
    std::vector<platform::Ref<platform::GameObject>> made_;
    platform::Ref<platform::GameObject> levelRoot_;
    platform::Ref<platform::GameObject> finalChest_, portal_;
    std::unordered_set<uint64_t> shadeCells_;  // floors lying under a wall's face
    bool shadeBuilt_ = false;                  // for the level being instanced
    bool warned3d_ = false;

    bool UnderWallFace(int x, int y);
};

}  // namespace battle
