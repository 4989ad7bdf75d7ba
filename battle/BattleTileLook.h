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
// (BattleTheme.h). Main thread only.

#include <cstdint>
#include <string>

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

    // Picks the sprite for the placement's cell and kind. underWallFace: a floor
    // directly south of a wall whose face shows. themeFolder: the level's look
    // folder ("Dirt"); nullptr keeps the template's.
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
