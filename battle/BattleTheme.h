#pragma once
// The six looks of the dungeon, one per theme the run setup draws: the folder
// under Dungeon/ (floors, walls, corridor walls, corners) and under Objects/
// (decorations) a themed level is drawn from. Each folder holds the full set,
// so a tile template shows its own part (floor, wall ...) in the level's
// colours whichever theme picked it.

#include "dungeon/dungeonBuilderStarter.h"

namespace battle {

// nullptr outside 0 .. kThemeCount-1 (a level without a theme keeps the
// templates' own looks).
inline const char* ThemeFolder(int theme) {
    using S = dungeon::dungeonBuilderStarter;
    static constexpr const char* kFolders[] = {"Plain", "Blue", "Stone", "Wood", "Dirt", "Green"};
    static_assert(sizeof(kFolders) / sizeof(kFolders[0]) == S::kThemeCount);
    static_assert(S::kPlain == 0 && S::kBlue == 1 && S::kStone == 2 && S::kWood == 3 &&
                  S::kDirt == 4 && S::kGreen == 5);
    return theme >= 0 && theme < S::kThemeCount ? kFolders[theme] : nullptr;
}

}  // namespace battle
