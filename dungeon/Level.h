#pragma once
// A generated level as plain data: what the grid pass laid and what the
// instancing step places, in the order it places it.

#include <optional>
#include <vector>

#include "dungeon/MapTile.h"
#include "dungeon/Placement.h"
#include "dungeon/Room.h"
#include "dungeon/SpawnList.h"

namespace dungeon {

struct Level {
    struct Cell {
        int x = 0, y = 0;
        bool operator==(const Cell&) const = default;
    };

    std::vector<Room> rooms;  // in placement order; room_id = index
    std::vector<MapTile> map;
    int startRoom = -1;  // index into rooms; -1 when no room was laid
    int goalRoom = -1;
    // Candidate cells after the shuffle, marked where something was placed.
    std::vector<SpawnList> candidates;
    // Every instance, in instancing order (tiles in map order, exit, start, scattered
    // objects, doors).
    std::vector<Placement> placements;
    int floorCount = 0;         // room floors numbered
    std::optional<Cell> start;  // cell of the start object
    std::optional<Cell> exit;   // cell of the exit object
    // Where the portal opens: the floor numbered floorCount - 84 (the goal room's centre
    // for 13 x 13 rooms), as the floor scripts work it out when they start.
    std::optional<Cell> portalPoint;
};

}  // namespace dungeon
