#pragma once
// Turns a generated level's placements into engine objects: an instance of the
// registered template at the placement's cell, turned by its rotation, at the
// template's own depth (plus the placement's, except for characters, which keep
// the template's). The instances of one level share one parent, "Level", a child
// of the dungeon object: clearing the level destroys that one object with
// everything under it.
//
// Tiles are not objects: a tile whose template is a tile template
// (BattleTileLook::RegisterTileTemplate) is drawn into one of the level's tile
// layers, a TileMapRenderer per depth (floors, corners, walls), exactly as its
// object would look; the solid cells of each tag become a few boxes ("Wall",
// "Corner" objects with one BoxCollider2D each), every row of cells merged, and
// rows of the same span merged again, so the same ground is as solid as before
// with a fraction of the shapes. A door's cell is open: the walls of its cell
// are left out and the door's own trigger is disabled, as its tile script does
// when it meets a wall (dungeon/WallScript.h). The floor numbered as the goal
// room's centre publishes where the portal opens, as its tile script would. Any
// other template is instanced per cell as before.
//
// Calling rules: set `root` before the level is generated. Each instance wakes as
// soon as it is placed (so a group spawner draws its goblin at the moment the
// level places it); the boxes are made by Finish, once the level's doors are
// known. The instancer never draws random numbers: what an instance looks like
// comes from its cell, so a seeded level is the same with or without objects.
// 2D levels only. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleTileLook.h"
#include "dungeon/LevelInstancer.h"
#include "dungeon/Placement.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/TileMapRenderer.h"

namespace dungeon {
struct Level;
class dungeonBuilderStarter;
class WallScript;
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
    float tileScaling = 1;  // world units per cell: the generator's
    // false: every tile an object of its template, as levels were once made (to
    // measure and compare against).
    bool tileLayers = true;

    void Instantiate(const dungeon::Placement& p) override;
    // Makes the boxes of the solid tiles placed since the last Finish.
    void Finish() override;
    void ClearAll(bool immediate) override;

    // Instances made since the last ClearAll, in order (destroyed ones read null).
    // Tiles drawn in the layers are none of them.
    const std::vector<platform::Ref<platform::GameObject>>& instances() const { return made_; }
    // The parent of this level's instances; null before the first one.
    platform::GameObject* levelRoot() const { return levelRoot_.get(); }
    // The level's tile layers, in the order they were made (tagged like their tiles).
    const std::vector<platform::Ref<platform::TileMapRenderer>>& layers() const { return layers_; }
    // The boxes standing for the level's solid tiles (made by Finish).
    const std::vector<platform::Ref<platform::GameObject>>& solids() const { return solids_; }
    // How the level's tile at map index i is drawn: its layer and its tiles there,
    // its own sprite first, then the top of a wall's face. Layer null: not drawn in
    // a layer (an object, or no tile).
    struct DrawnTile {
        const platform::TileMapRenderer* layer = nullptr;
        int first = 0, count = 0;
    };
    DrawnTile drawnTile(int i) const;
    // Tile placements drawn in the layers since the last ClearAll.
    int tilesDrawn() const { return tilesDrawn_; }

    // The level's final chest and portal once the level is cleared; null before.
    platform::GameObject* finalChest() const { return finalChest_.get(); }
    platform::GameObject* portal() const { return portal_.get(); }

    static constexpr float kBossScale = 1.35f;
    static constexpr const char* kFinalChestName = "FinalChest";

  private:
    struct Cell {
        int x = 0, y = 0;
        bool operator==(const Cell&) const = default;
    };
    struct SolidTag {
        std::string tag;
        float depth = 0;
        std::vector<Cell> cells;
    };
    struct Drawn {
        int16_t layer = -1;
        uint8_t count = 0;
        int first = 0;
    };

    std::vector<platform::Ref<platform::GameObject>> made_;
    platform::Ref<platform::GameObject> levelRoot_;
    platform::Ref<platform::GameObject> finalChest_, portal_;
    std::vector<platform::Ref<platform::TileMapRenderer>> layers_;
    std::vector<float> layerDepths_;
    std::vector<SolidTag> solidTags_;
    std::vector<platform::Ref<platform::GameObject>> solids_;
    std::vector<platform::Ref<dungeon::WallScript>> doors_;
    std::vector<platform::Vec3> floors_;  // room floors by number - 1
    std::vector<Drawn> drawn_;            // by map index
    int tilesDrawn_ = 0;
    // The tile templates this level's tiles named so far, with their looks (a
    // level's tiles name a handful).
    struct KnownTile {
        dungeon::TemplatePath path;
        const BattleTileLook::TileTemplate* tile = nullptr;  // null: not a tile template
        BattleTileLook::Look* look = nullptr;
    };
    std::vector<KnownTile> knownTiles_;
    // Floors lying under a wall's face, by cell of the level's bounds.
    std::vector<uint8_t> shade_;
    int shadeX0_ = 0, shadeY0_ = 0, shadeW_ = 0, shadeH_ = 0;
    bool shadeBuilt_ = false;  // for the level being instanced
    bool warned3d_ = false;

    bool UnderWallFace(int x, int y);
    platform::GameObject* LevelRoot();
    // Draws p into its layer; false when it must be an object instead.
    bool DrawTile(const dungeon::Placement& p);
    // The index of the layer at depth, made (tagged tag) when the level has none.
    size_t LayerAt(float depth, const std::string& tag);
    void MakeSolids();
};

}  // namespace battle
