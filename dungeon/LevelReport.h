#pragma once
// Level reports for designers and tests: one JSON object, or an ASCII map with one
// character per cell. Cells in grid units; the map prints north up.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "dungeon/Level.h"

namespace dungeon {

class dungeonBuilderStarter;

class LevelReport {
  public:
    struct Run {
        int level = 1;
        bool arena = false;
        int theme = -1;
        int roomCount = 0;
        // Short name of a scattered object's template; the template itself when unset.
        std::function<std::string(const std::string&)> label;
    };

    // The run the starter set up last, at GameManager's level.
    static Run FromStarter(const dungeonBuilderStarter& starter);

    // {"level", "arena", "theme", "roomCount", "rooms", "tileKinds", "tiles", "doors",
    //  "spawns", "start", "exit", "portalPoint"}; absent points are null. A tile's
    // "kind" is the generator's number; "tileKinds" names each number
    // ({"1": "room floor", "8": "wall north", ...}).
    static nlohmann::ordered_json ToJson(const Level& level, const Run& run);
    // A header line, a legend line, then the map rows from north to south.
    static std::string ToAscii(const Level& level, const Run& run);
    // The JSON with one member per line and one array entry per line, so that a
    // changed tile shows as one changed line.
    static std::string Format(const nlohmann::ordered_json& j);
};

}  // namespace dungeon
