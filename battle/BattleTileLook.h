#pragma once
// How a dungeon tile looks where it lands: which floor variant a cell shows, and
// which face of a wall turns towards the floor beside it.
//
// Sprites: floors <spriteBase><0..variants-1> and <spriteBase>Shadow (a floor under
// a wall's face); walls <spriteBase>Front (floor to the south: the face shows, and
// the wall's top stands one cell higher, so the north walls read as tall) and
// <spriteBase>Top (the wall's top, its lip turned to the floor). Corners keep the
// template's sprite and turn with the tile, except the north ones, which stand in
// the row of faces and show the face of their wall (spriteBase). In a themed
// level the folder of spriteBase (and of a corner's own sprite) is the theme's
// (BattleTheme.h).
//
// A level does not make an object per tile: a template registered as a tile
// template (RegisterTileTemplate) is drawn into the level's tile layers by the
// instancer (BattleInstancer.h) from the same choice (Choose) that dresses a
// tile object. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dungeon/Placement.h"
#include "platform/engine/Component.h"
#include "platform/render/SpriteRenderer.h"

namespace battle {

class BattleTileLook : public platform::Component {
  public:
    enum class Part { Floor, Wall, Corner };

    Part part = Part::Floor;
    std::string spriteBase;    // e.g. "Dungeon/Plain/Floor"
    std::string cornerSprite;  // a corner's own sprite, e.g. "Dungeon/Plain/Corner"
    int variants = 1;
    platform::Ref<platform::SpriteRenderer> view;  // on a child, so a wall's face can turn apart

    // A template of tiles the level draws in its tile layers: the look of its
    // object, and how the object stands (tag, the depth its tile script gives it,
    // whether a solid 1 x 1 box covers its cell).
    struct TileTemplate {
        Part part = Part::Floor;
        std::string spriteBase{};
        std::string cornerSprite{};
        int variants = 1;
        std::string tag{};
        float depth = 0;
        bool solid = false;
    };
    static void RegisterTileTemplate(std::string path, TileTemplate t);
    // nullptr when the template at path is no tile template.
    static const TileTemplate* FindTileTemplate(std::string_view path);

    // The sprites of one look in a theme's folder, each found by name once (a level
    // has thousands of tiles and a dozen looks). Kept until the class state is reset.
    struct Look;
    static Look& LookFor(const std::string& spriteBase, const char* themeFolder);

    // What a tile of a look shows on its cell. The sprites point into the look.
    struct Choice {
        const std::shared_ptr<platform::Sprite>* sprite = nullptr;  // null keeps the template's
        bool turn = false;   // rotation is its world rotation
        float rotation = 0;  // else it turns with its tile
        bool tint = false;   // color replaces the template's
        platform::Color color = platform::Color::White();
        const std::shared_ptr<platform::Sprite>* top = nullptr;  // a wall's top above its face
    };
    // The choice for the placement's cell and kind. underWallFace: a floor directly
    // south of a wall whose face shows. themeFolder: the level's look folder
    // ("Dirt"), the one of `look`; nullptr keeps the template's.
    static Choice Choose(Look& look, Part part, const std::string& cornerSprite, int variants,
                         const dungeon::Placement& p, bool underWallFace, const char* themeFolder);

    // Dresses this tile object as Choose says.
    void Dress(const dungeon::Placement& p, bool underWallFace, const char* themeFolder = nullptr);

    // A fixed hash of a cell (never a draw from the game's random sequence).
    static uint32_t CellHash(int x, int y);
    // The floor variant of a cell: mostly plain, now and then worn or cracked.
    static int FloorVariant(int x, int y, int variants);
    // World rotation of a wall's sprite for its kind, and whether its face shows.
    static float WallTurn(int kind, bool* front);

  private:
    // The top of a wall whose face shows, one cell north of it.
    void AddUpper(const std::shared_ptr<platform::Sprite>& top);
};

}  // namespace battle
