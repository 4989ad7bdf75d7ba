// The grid pass: room sizes and positions, collisions, corridors and doors, the
// dead-end stop, and the cell index against the plain scan.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "dungeon/DungeonBuilder.h"
#include "platform/engine/Random.h"
#include "tests/dungeon/DungeonTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using dungeon::DungeonBuilder;
using dungeon::MapTile;
using dungeon::Room;
using Dungeon = DungeonBuilder::Dungeon;
using Dir = Dungeon::Direction;

// x and y are the south-west floor cell, w and h the floor size without the walls around it. A
// parent of -1 marks a room that grew from no other.
Room MakeRoom(int x, int y, int w, int h, int id = 0, int parent = -1) {
    Room r;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.room_id = id;
    r.connectedTo = parent;
    return r;
}

// ---- sizes ----------------------------------------------------------------------

struct SizeCase {
    // The maximum is left out of the draw unless it is not above the minimum; then the minimum is
    // used.
    int minSize, maxSize;
    std::set<int> sizes;  // every size that must occur, and nothing else
};

class RoomSizes : public testing::TestWithParam<SizeCase> {};

// Bounds 5 and 10 draw 5 to 9, and even draws go up by one, so 5, 7 and 9 occur. Bounds 6 and 6
// give 7, which is above the maximum.
TEST_P(RoomSizes, DrawIsRaisedToOdd) {
    const SizeCase& c = GetParam();
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        platform::Random::Seed(seed);
        Dungeon d;
        d.min_size = c.minSize;
        d.max_size = c.maxSize;
        d.maximumRoomCount = 6;
        // The room list is static, so placing must start it over: a 13-wide room left by the first
        // case would break the next one.
        d.PlaceRooms();
        for (const Room& r : Dungeon::rooms) {
            seen.insert(r.w);
            seen.insert(r.h);
        }
    }
    // Equal sets mean that each listed size occurred at least once over the 30 seeds and no other
    // did.
    EXPECT_EQ(seen, c.sizes);
}

INSTANTIATE_TEST_SUITE_P(Bounds, RoomSizes,
                         testing::Values(
                             //       min, max, sizes
                             SizeCase{12, 14, {13}},  // 12 is raised to 13, 14 never drawn
                             SizeCase{5, 10, {5, 7, 9}}, SizeCase{6, 6, {7}}, SizeCase{7, 7, {7}},
                             SizeCase{9, 3, {9}}));

// ---- positions and collisions ---------------------------------------------------

struct PositionCase {
    const char* name;
    Room parent;
    // The names do not match the map's axes: Y and MinusY move the room along x, X and MinusX
    // along y.
    Dir dir;
    // Size of the new room, and the free cells between it and its parent.
    int w, h, gap;
    int x, y;
};

class RoomPosition : public testing::TestWithParam<PositionCase> {};

// East and north start beyond the parent's far side: 5 + 7 + 2 = 14 and -3 + 9 + 2 = 8. West and
// south go back by the gap and the new room's own size: 5 - 2 - 5 = -2 and -3 - 2 - 11 = -16. The
// other coordinate is copied from the parent.
TEST_P(RoomPosition, GrowsFromTheParent) {
    const PositionCase& c = GetParam();
    auto at = Dungeon::Position(c.parent, c.dir, c.w, c.h, c.gap);
    EXPECT_EQ(at.x, c.x);
    EXPECT_EQ(at.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, RoomPosition,
    testing::Values(
        //           name, parent, direction, w, h, gap, x, y
        PositionCase{"yIsEast", MakeRoom(0, 0, 13, 13), Dir::Y, 13, 13, 8, 21, 0},
        PositionCase{"minusYIsWest", MakeRoom(0, 0, 13, 13), Dir::MinusY, 13, 13, 8, -21, 0},
        PositionCase{"xIsNorth", MakeRoom(0, 0, 13, 13), Dir::X, 13, 13, 8, 0, 21},
        PositionCase{"minusXIsSouth", MakeRoom(0, 0, 13, 13), Dir::MinusX, 13, 13, 8, 0, -21},
        PositionCase{"eastOfOddParent", MakeRoom(5, -3, 7, 9), Dir::Y, 5, 11, 2, 14, -3},
        PositionCase{"westUsesOwnWidth", MakeRoom(5, -3, 7, 9), Dir::MinusY, 5, 11, 2, -2, -3},
        PositionCase{"northOfOddParent", MakeRoom(5, -3, 7, 9), Dir::X, 5, 11, 2, 5, 8},
        PositionCase{"southUsesOwnHeight", MakeRoom(5, -3, 7, 9), Dir::MinusX, 5, 11, 2, 5, -16}),
    [](const auto& info) { return std::string(info.param.name); });

struct CollideCase {
    const char* name;
    Room candidate;
    bool collides;
};

class Collision : public testing::TestWithParam<CollideCase> {};

TEST_P(Collision, KeepsOneFreeCellBetweenRooms) {
    // DoesCollide compares against this static list, so it is replaced to keep out rooms from
    // other tests.
    Dungeon::rooms = {MakeRoom(0, 0, 13, 13)};
    // The room's floor covers 0 to 12. A candidate at 13 touches it and collides, while one at 14
    // leaves cell 13 free. Corners follow the same rule: (13, 13) collides although the two share
    // no edge.
    EXPECT_EQ(Dungeon::DoesCollide(GetParam().candidate), GetParam().collides);
}

INSTANTIATE_TEST_SUITE_P(AgainstA13x13RoomAtTheOrigin, Collision,
                         testing::Values(
                             //          name, candidate, collides
                             CollideCase{"overlap", MakeRoom(5, 5, 13, 13), true},
                             CollideCase{"eastEdgeToEdge", MakeRoom(13, 0, 5, 5), true},
                             CollideCase{"eastOneFreeCell", MakeRoom(14, 0, 5, 5), false},
                             CollideCase{"westEdgeToEdge", MakeRoom(-5, 0, 5, 5), true},
                             CollideCase{"westOneFreeCell", MakeRoom(-6, 0, 5, 5), false},
                             CollideCase{"northEdgeToEdge", MakeRoom(0, 13, 5, 5), true},
                             CollideCase{"northOneFreeCell", MakeRoom(0, 14, 5, 5), false},
                             CollideCase{"southEdgeToEdge", MakeRoom(0, -5, 5, 5), true},
                             CollideCase{"cornerToCorner", MakeRoom(13, 13, 5, 5), true},
                             CollideCase{"diagonalOneFreeCell", MakeRoom(14, 14, 5, 5), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- corridors --------------------------------------------------------------------

struct Door {
    int x, y, direction;
    // std::set needs an order. The direction is part of it, so a door on the right cell but turned
    // the wrong way counts as a different door.
    bool operator<(const Door& o) const {
        return std::tie(x, y, direction) < std::tie(o.x, o.y, o.direction);
    }
    // Comparing two sets with EXPECT_EQ uses equality of the elements, not their order.
    bool operator==(const Door&) const = default;
};

struct CorridorCase {
    const char* name;
    Room parent, child;
    std::set<Door> doors;
    // Room floor cells just inside the two openings, which scattering later leaves free.
    std::set<std::pair<int, int>> byCorridorFloors;
    // Includes the two door cells: from x 13 to x 20 makes 8.
    int corridorFloors;
};

class Corridor : public testing::TestWithParam<CorridorCase> {};

TEST_P(Corridor, OpensOneWallPerCrossingAndMarksTheFloorInside) {
    const CorridorCase& c = GetParam();
    Dungeon::rooms = {c.parent, c.child};
    Dungeon d;
    // The walls must be laid first, because digging opens walls that already stand.
    d.LayTiles();
    std::vector<int> wallsBefore(2, 0);
    // t.room is used as an index, which works because isWall holds for room walls only; corridor
    // walls belong to no room.
    for (const MapTile& t : Dungeon::map)
        if (t.isWall()) ++wallsBefore[t.room];
    d.DigCorridors();

    std::set<Door> doors;
    std::set<std::pair<int, int>> marked;
    int corridorFloors = 0;
    std::vector<int> wallsLeft(2, 0);
    for (const MapTile& t : Dungeon::map) {
        // Both doors of a corridor carry the same direction, the way it runs from parent to child:
        // 4 for east, 2 for west, 3 for north and 1 for south.
        if (t.isDoor) doors.insert({t.x, t.y, t.doorDirection});
        if (t.type == MapTile::kRoomFloor && t.byCorridor) marked.insert({t.x, t.y});
        if (t.type == MapTile::kCorridorFloor) ++corridorFloors;
        if (t.isWall()) ++wallsLeft[t.room];
    }
    EXPECT_EQ(doors, c.doors);
    EXPECT_EQ(marked, c.byCorridorFloors);
    EXPECT_EQ(corridorFloors, c.corridorFloors);
    // Exactly one wall goes on either side, so the opening is one cell wide.
    EXPECT_EQ(wallsLeft[0], wallsBefore[0] - 1);
    EXPECT_EQ(wallsLeft[1], wallsBefore[1] - 1);
    // A cell may hold more than one tile, so the whole map is searched for a wall left standing in
    // the opening.
    for (const Door& door : doors)
        for (const MapTile& t : Dungeon::map)
            if (t.x == door.x && t.y == door.y) {
                EXPECT_FALSE(t.isWall()) << "wall left in a door";
            }
}

// In the east case the parent's floor ends at x 12 with its wall at 13, and the child's wall
// stands at 20 with its floor from 21. The corridor runs along y 6, the centre line of a room 13
// high. A room 5 high has its centre line at 2, which the last two cases use.
INSTANTIATE_TEST_SUITE_P(
    TwoRooms, Corridor,
    testing::Values(
        // name, parent, child, doors {x, y, direction}, byCorridor floors, corridor floors
        CorridorCase{"east",
                     MakeRoom(0, 0, 13, 13, 0),
                     MakeRoom(21, 0, 13, 13, 1, 0),
                     {{13, 6, 4}, {20, 6, 4}},
                     {{12, 6}, {21, 6}},
                     8},
        CorridorCase{"west",
                     MakeRoom(0, 0, 13, 13, 0),
                     MakeRoom(-21, 0, 13, 13, 1, 0),
                     {{-1, 6, 2}, {-8, 6, 2}},
                     {{0, 6}, {-9, 6}},
                     8},
        CorridorCase{"north",
                     MakeRoom(0, 0, 13, 13, 0),
                     MakeRoom(0, 21, 13, 13, 1, 0),
                     {{6, 13, 3}, {6, 20, 3}},
                     {{6, 12}, {6, 21}},
                     8},
        CorridorCase{"south",
                     MakeRoom(0, 0, 13, 13, 0),
                     MakeRoom(0, -21, 13, 13, 1, 0),
                     {{6, -1, 1}, {6, -8, 1}},
                     {{6, 0}, {6, -9}},
                     8},
        // The corridor follows the smaller room's centre line.
        CorridorCase{"smallerChildSetsTheLine",
                     MakeRoom(0, 0, 13, 13, 0),
                     MakeRoom(15, 0, 5, 5, 1, 0),
                     {{13, 2, 4}, {14, 2, 4}},
                     {{12, 2}, {15, 2}},
                     2},
        CorridorCase{"smallerParentSetsTheLine",
                     MakeRoom(0, 0, 5, 5, 0),
                     MakeRoom(7, 0, 13, 13, 1, 0),
                     {{5, 2, 4}, {6, 2, 4}},
                     {{4, 2}, {7, 2}},
                     2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Corridor, WallsOnlyWhereNoRoomWallStands) {
    Dungeon::rooms = {MakeRoom(0, 0, 13, 13, 0), MakeRoom(21, 0, 13, 13, 1, 0)};
    Dungeon d;
    d.LayTiles();
    d.DigCorridors();
    std::set<std::pair<int, int>> north, south;
    for (const MapTile& t : Dungeon::map) {
        if (t.type == MapTile::kCorridorWallNorth) north.insert({t.x, t.y});
        if (t.type == MapTile::kCorridorWallSouth) south.insert({t.x, t.y});
        // A corridor running along x has walls to its north and south only.
        EXPECT_NE(t.type, MapTile::kCorridorWallEast);
        EXPECT_NE(t.type, MapTile::kCorridorWallWest);
    }
    // Cells 14..19 lie between the rooms' walls at 13 and 20.
    std::set<std::pair<int, int>> wantNorth, wantSouth;
    // The corridor runs along y 6, so its walls lie on 7 and 5. Beside the doors at 13 and 20 the
    // rooms' own walls already stand, and a corridor wall there would be a second one on the same
    // cell.
    for (int x = 14; x <= 19; ++x) {
        wantNorth.insert({x, 7});
        wantSouth.insert({x, 5});
    }
    EXPECT_EQ(north, wantNorth);
    EXPECT_EQ(south, wantSouth);
}

// ---- whole passes -------------------------------------------------------------------

TEST(RoomPlacement, StopsWhenEveryRoomIsADeadEnd) {
    testsupport::LogCapture log;
    platform::Random::Seed(3);
    // Room 0 is the only room to grow from. Once it is marked as a dead end, placement must stop
    // with what it has, since it could never reach five rooms.
    Dungeon d;
    d.maximumRoomCount = 5;
    d.roomMargin = 1;  // gap fixed at -5: every new room lands on its parent
    d.minimumRoomMargin = -7;
    d.Generate();
    ASSERT_EQ(Dungeon::rooms.size(), 1u);
    EXPECT_TRUE(Dungeon::rooms[0].dead_end);
    // A single room has to serve as both start and goal.
    EXPECT_EQ(Dungeon::startRoom, 0);
    EXPECT_EQ(Dungeon::goalRoom, 0);
    EXPECT_TRUE(log.ContainsError("keeping 1 of 5 rooms"));
    // Stopping early ends the placing of rooms only; tiles are still laid for the room that was
    // kept.
    EXPECT_FALSE(Dungeon::map.empty());
}

TEST(RoomPlacement, OneRoomIsStartAndGoalWithoutCorridor) {
    platform::Random::Seed(5);
    Dungeon d;
    d.maximumRoomCount = 1;
    d.Generate();
    ASSERT_EQ(Dungeon::rooms.size(), 1u);
    EXPECT_EQ(Dungeon::startRoom, Dungeon::goalRoom);
    // With no second room there is nothing to connect, so no corridor tile of any kind may appear.
    for (const MapTile& t : Dungeon::map) {
        EXPECT_NE(t.type, MapTile::kCorridorFloor);
        EXPECT_FALSE(MapTile::IsCorridorWall(t.type));
    }
}

TEST(RoomPlacement, RoomsChainToTheirParents) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        platform::Random::Seed(seed);
        Dungeon d;
        d.Generate();
        const auto& rooms = Dungeon::rooms;
        ASSERT_FALSE(rooms.empty());
        EXPECT_EQ(rooms[0].connectedTo, -1);
        // The first room is fixed at the origin, and the others grow outward from it, so negative
        // coordinates are normal.
        EXPECT_EQ(rooms[0].x, 0);
        EXPECT_EQ(rooms[0].y, 0);
        for (size_t i = 0; i < rooms.size(); ++i) {
            // The id equals the index, which lets connectedTo be used as a position in the list.
            EXPECT_EQ(rooms[i].room_id, static_cast<int>(i));
            if (i > 0) {
                // A parent is placed before its child, so following connectedTo always leads to a
                // lower index and cannot run in a circle.
                EXPECT_LT(rooms[i].connectedTo, static_cast<int>(i));
            }
        }
    }
}

// The index must lay exactly the level the plain scan lays.
TEST(TileLookup, IndexAndScanLayTheSameLevels) {
    struct Case {
        int level;
        bool arena;
    };
    for (Case c : {Case{1, false}, Case{5, false}, Case{11, false}, Case{3, true}}) {
        for (uint64_t seed = 1; seed <= 15; ++seed) {
            // Both builders get the same level, seed and arena setting, so the way tiles are
            // looked up is the one difference between them.
            dungeontest::BattleDungeon indexed({c.level, seed, c.arena, false});
            indexed.builder.tileLookup = dungeon::TileLookup::Indexed;
            // Kept as a copy, so that generating the second level cannot change it.
            const dungeon::Level a = indexed.Generate();
            dungeontest::BattleDungeon scanned({c.level, seed, c.arena, false});
            scanned.builder.tileLookup = dungeon::TileLookup::LinearScan;
            const dungeon::Level& b = scanned.Generate();
            ASSERT_EQ(a.map, b.map) << "level " << c.level << " seed " << seed;
            // Placements also contain the scattered objects. An index that drew a random number,
            // or returned tiles in another order, would shift them even if the tiles matched.
            ASSERT_EQ(a.placements, b.placements) << "level " << c.level << " seed " << seed;
        }
    }
}

// A corridor may end outside every tile laid so far (here at a room without cells):
// the index widens and still finds what the scan finds.
TEST(TileLookup, ACorridorBeyondTheTilesLaidIsIndexedToo) {
    std::vector<MapTile> maps[2];
    for (int k = 0; k < 2; ++k) {
        // The map is static; without clearing it, the second pass would start with the tiles of
        // the first.
        Dungeon::map.clear();
        // A room of size 0 has its centre at its own position, (40, 6), level with the first
        // room's centre line. The tiles laid beforehand end near x 13, so the corridor has to
        // leave the area they cover.
        Dungeon::rooms = {MakeRoom(0, 0, 13, 13, 0), MakeRoom(40, 6, 0, 0, 1, 0)};
        Dungeon d;
        d.lookup = k == 0 ? dungeon::TileLookup::Indexed : dungeon::TileLookup::LinearScan;
        d.LayTiles();
        // The index built over the first tiles must grow here, while the corridor is still being
        // dug, and must keep finding the earlier tiles as well.
        d.DigCorridors();
        maps[k] = Dungeon::map;
    }
    EXPECT_EQ(maps[0], maps[1]);
    int farthest = 0;
    // Equal maps alone would prove little if both corridors had stopped short, so the distance
    // reached is checked too.
    for (const MapTile& t : maps[0]) farthest = std::max(farthest, t.x);
    EXPECT_EQ(farthest, 40) << "the corridor reaches the far room's centre";
}

}  // namespace
