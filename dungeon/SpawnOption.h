#pragma once
// One kind of object the generator scatters on free floor cells.

#include <string>

namespace dungeon {

struct SpawnOption {
    // Count drawn as R(minSpawnCount, maxSpawnCount); bounds given the wrong way round
    // are drawn between the two, both included.
    int minSpawnCount = 0;
    int maxSpawnCount = 0;
    bool spawnByWall = false;       // only on room border cells
    bool spawmInTheMiddle = false;  // only on the cell north-east of a room's centre
    bool spawnRotated = false;      // 3D mode: any angle instead of quarter turns
    float heightFix = 0.0f;         // 3D mode: lift in world units
    std::string gameObject;         // template path
    // 0: any room; else a room id. A value above the generator's maximumRoomCount is
    // set to 0 when the option is used.
    int spawnRoom = 0;
};

}  // namespace dungeon
