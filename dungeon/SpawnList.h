#pragma once
// One candidate cell for scattered objects (and, at door cells, for doors).

#include <string>

namespace dungeon {

struct SpawnList {
    int x = 0, y = 0;
    bool byWall = false;
    std::string wallLocation;
    bool inTheMiddle = false;
    bool byCorridor = false;
    int asDoor = 0;  // 0, or the door direction of a door cell
    int room = -1;   // index of the room; -1 for door cells
    bool spawnedObject = false;
    bool operator==(const SpawnList&) const = default;
};

}  // namespace dungeon
