#pragma once
// One cell of a generated level's grid.

#include <string>

namespace dungeon {

struct MapTile {
    // Tile kinds. Corridor walls carry the number of the room wall they stand in for
    // with an extra digit, which the instancing rotations rely on.
    static constexpr int kRoomFloor = 1;
    static constexpr int kCorridorFloor = 3;
    static constexpr int kCornerSouthWest = 4;
    static constexpr int kCornerNorthWest = 5;
    static constexpr int kCornerNorthEast = 6;
    static constexpr int kCornerSouthEast = 7;
    static constexpr int kWallNorth = 8;
    static constexpr int kWallEast = 9;
    static constexpr int kWallSouth = 10;
    static constexpr int kWallWest = 11;
    static constexpr int kCorridorWallNorth = 108;  // north of an east-west corridor
    static constexpr int kCorridorWallEast = 109;   // east of a north-south corridor
    static constexpr int kCorridorWallSouth = 1010;
    static constexpr int kCorridorWallWest = 1011;

    int x = 0, y = 0;
    int z = 0, tile_height = 0;  // the owning room's room_height; 0 for corridor tiles
    int type = 0;
    // Index of the owning room; -1 for corridor floors and corridor walls.
    int room = -1;
    bool isEdge = false;       // room floor cell on the room's border
    std::string edgeLocation;  // "n", "s", "w", "e" or empty
    bool isDoor = false;       // corridor cell where a room wall was opened
    int doorDirection = 0;     // 1 south, 2 west, 3 north, 4 east: the step when it was dug
    bool byCorridor = false;   // floor next to a door, or wall beside a corridor mouth

    bool isWall() const { return type >= kWallNorth && type <= kWallWest; }
    static bool IsCorner(int t) { return t >= kCornerSouthWest && t <= kCornerSouthEast; }
    static bool IsCorridorWall(int t) {
        return t == kCorridorWallNorth || t == kCorridorWallEast || t == kCorridorWallSouth ||
               t == kCorridorWallWest;
    }
    bool operator==(const MapTile&) const = default;
};

}  // namespace dungeon
