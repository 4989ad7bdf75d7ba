// The level reports: the JSON members and the ASCII map's cells.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/dungeon/DungeonTestSupport.h"

namespace {

using dungeon::Level;
using dungeon::MapTile;
using dungeontest::BattleDungeon;

// Builds levels from fixed seeds and holds both report forms, JSON and ASCII text, against the
// Level they were made from. One test walks the JSON members and parses the formatted text back;
// the other splits the map into rows and looks up single cells by grid coordinates. The level is a
// reference into the fixture's builder, so the fixture has to stay alive while it is read.
TEST(LevelReport, JsonMembersInOrder) {
    BattleDungeon d({2, 11, false, false});
    const Level& level = d.Generate();
    const auto j = d.Json();
    std::vector<std::string> keys;
    // ordered_json iterates in insertion order, so the key list shows the order in which the
    // members were written.
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "arena", "theme", "roomCount", "rooms",
                                              "tileKinds", "tiles", "doors", "spawns", "start",
                                              "exit", "portalPoint"}));
    // The first room grew from no other room, which is stored as -1.
    EXPECT_EQ(j["rooms"][0]["connectedTo"], -1);
    EXPECT_EQ(j["tiles"].size(), level.map.size());
    for (const auto& s : j["spawns"]) {
        const std::string t = s["template"];
        EXPECT_TRUE(t == "chest" || t == "barrel" || t == "crystal" || t == "coin" ||
                    t == "goblin" || t == "snow")
            << t;
    }
    // Every tile's kind has a name in the legend.
    for (const auto& t : j["tiles"]) {
        const std::string kind = std::to_string(t["kind"].get<int>());
        ASSERT_TRUE(j["tileKinds"].contains(kind)) << kind;
        EXPECT_FALSE(j["tileKinds"][kind].get<std::string>().empty()) << kind;
    }
    // The formatted text reads back as the same object.
    EXPECT_EQ(nlohmann::ordered_json::parse(dungeon::LevelReport::Format(j)), j);
}

TEST(LevelReport, AsciiMapPutsEveryCellWhereItIs) {
    BattleDungeon d({4, 21, false, false});
    const Level& level = d.Generate();
    std::vector<std::string> rows;
    std::istringstream in(
        dungeon::LevelReport::ToAscii(level, dungeon::LevelReport::FromStarter(d.starter)));
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows[1].rfind("legend:", 0), 0u);

    // The map text carries no coordinates, so its left column and top row are worked out from the
    // extremes of the tiles.
    int minX = INT32_MAX, maxY = INT32_MIN;
    for (const MapTile& t : level.map) {
        minX = std::min(minX, t.x);
        maxY = std::max(maxY, t.y);
    }
    auto at = [&](int x, int y) {
        // Two header rows come first and y grows upwards: with maxY 20, a cell at y 18 is in
        // rows[4].
        const std::string& row = rows.at(2 + (maxY - y));
        const size_t col = x - minX;
        // A row may end before the map's right edge; cells beyond its end count as blank.
        return col < row.size() ? row[col] : ' ';
    };
    EXPECT_EQ(at(level.start->x, level.start->y), 'S');
    EXPECT_EQ(at(level.exit->x, level.exit->y), 'E');
    EXPECT_EQ(at(level.portalPoint->x, level.portalPoint->y), 'P');
    for (const MapTile& t : level.map)
        if (t.isDoor) {
            EXPECT_EQ(at(t.x, t.y), 'D');
        }
    const auto& r = level.rooms[0];
    // This cell lies diagonally outside the room's lowest x and y, so it is a corner; two cells
    // along the same row is plain wall.
    EXPECT_EQ(at(r.x - 1, r.y - 1), '+');
    EXPECT_EQ(at(r.x + 1, r.y - 1), '#');
}

}  // namespace
