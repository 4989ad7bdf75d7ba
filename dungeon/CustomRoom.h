#pragma once
// Template overrides for one room of the level, matched by room id.

#include <string>

namespace dungeon {

struct CustomRoom {
    int roomId = 1;
    std::string floorTemplate;
    std::string wallTemplate;
    std::string doorTemplate;
    std::string cornerTemplate;
};

}  // namespace dungeon
