#include "scenes/BattleTileLook.h"

#include <cstdint>

#include "dungeon/MapTile.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"

namespace scenes {

using dungeon::MapTile;

int BattleTileLook::FloorVariant(int x, int y, int variants) {
    if (variants <= 1) return 0;
    // A fixed hash of the cell: the look never draws from the game's random sequence.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    const uint32_t roll = h % 10;
    if (roll < 6) return 0;
    return 1 + static_cast<int>(roll % static_cast<uint32_t>(variants - 1));
}

float BattleTileLook::WallTurn(int kind, bool* front) {
    *front = false;
    switch (kind) {
        case MapTile::kWallNorth:
        case MapTile::kCorridorWallNorth:
            *front = true;  // floor to the south
            return 0;
        case MapTile::kWallSouth:
        case MapTile::kCorridorWallSouth:
            return 180;  // floor to the north
        case MapTile::kWallEast:
        case MapTile::kCorridorWallEast:
            return -90;  // floor to the west
        case MapTile::kWallWest:
        case MapTile::kCorridorWallWest:
            return 90;  // floor to the east
        default:
            return 0;  // a wall standing in for a missing corner
    }
}

void BattleTileLook::Dress(const dungeon::Placement& p, bool underWallFace) {
    if (!view) return;
    using platform::Resources;
    using platform::Sprite;
    switch (part) {
        case Part::Floor: {
            const std::string name =
                underWallFace
                    ? spriteBase + "Shadow"
                    : spriteBase + std::to_string(FloorVariant(p.cellX, p.cellY, variants));
            view->sprite = Resources::Load<Sprite>(name);
            break;
        }
        case Part::Wall: {
            bool front = false;
            const float turn = WallTurn(p.tileKind, &front);
            view->sprite = Resources::Load<Sprite>(spriteBase + (front ? "Front" : "Top"));
            view->transform().SetRotation(turn);
            break;
        }
        case Part::Corner:
            break;
    }
}

}  // namespace scenes
