// The generator's instancing side, through a recording instancer: templates and
// rotations by tile kind, floor numbers, start and exit, scattering rules, doors.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "dungeon/DungeonBuilder.h"
#include "platform/engine/Random.h"
#include "tests/dungeon/DungeonTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using dungeon::DungeonBuilder;
using dungeon::Level;
using dungeon::MapTile;
using dungeon::Placement;
using dungeon::SpawnOption;
using dungeontest::RecordingInstancer;
using Role = Placement::Role;
using CellSet = std::set<std::pair<int, int>>;

// Builds an option whose minimum and maximum are equal, which fixes the number of objects, as far
// as there are free cells. Tests that want every eligible cell filled ask for 10000, far more than
// the rooms hold. spawnRoom 0 means any room.
SpawnOption Option(const std::string& templ, int count, int spawnRoom = 0, bool byWall = false,
                   bool middle = false) {
    SpawnOption o;
    o.gameObject = templ;
    o.minSpawnCount = o.maxSpawnCount = count;
    o.spawnRoom = spawnRoom;
    o.spawnByWall = byWall;
    o.spawmInTheMiddle = middle;
    return o;
}

// A builder with every template set; rooms of 7 x 7.
struct Fixture {
    DungeonBuilder b;
    // The builder keeps a pointer to this recorder, so a Fixture must not be copied or moved: the
    // copy's builder would still write to the first recorder.
    RecordingInstancer rec;
    Fixture() {
        b.floorTemplate = "floor";
        b.wallTemplate = "wall";
        b.cornerTemplate = "corner";
        b.doorTemplate = "door";
        b.corridorFloorTemplate = "cfloor";
        b.corridorWallTemplate = "cwall";
        b.startTemplate = "start";
        b.exitTemplate = "exit";
        // Equal and odd bounds leave nothing to draw, so all rooms come out 7 x 7.
        b.minRoomSize = b.maxRoomSize = 7;
        b.maximumRoomCount = 8;
        // Keeps GenerateOnLoad from building anything unless a test turns it on.
        b.generate_on_load = false;
        b.instancer = &rec;
    }
    const Level& Generate(uint64_t seed) {
        // Seeding right before the call makes the level depend on the seed and the settings alone,
        // not on tests that ran earlier.
        platform::Random::Seed(seed);
        b.Generate();
        return b.level();
    }
};

// ---- templates and rotations by kind ---------------------------------------------

enum Setup { kAllTemplates, kNoCorridorTemplates, kNoCornerTemplate };

struct KindCase {
    Setup setup;
    int kind;
    const char* templ;
    float rotation;  // degrees, as instanced
};

class TileInstances : public testing::TestWithParam<KindCase> {};

TEST_P(TileInstances, TemplateAndRotationByKind) {
    const KindCase& c = GetParam();
    Fixture f;
    // Corner rotation is on in the first setup only, so corners in the other two setups are
    // expected at 0 degrees.
    f.b.cornerRotation = c.setup == kAllTemplates;
    // An empty name means the template is not set, which makes the builder fall back on the room
    // templates.
    if (c.setup == kNoCorridorTemplates) f.b.corridorFloorTemplate = f.b.corridorWallTemplate = "";
    if (c.setup == kNoCornerTemplate) f.b.cornerTemplate = "";
    f.b.minimumRoomMargin = 3;  // corridors long enough for corridor walls
    f.Generate(4);
    int found = 0;
    for (const Placement& p : f.rec.made) {
        if (p.role != Role::Tile || p.tileKind != c.kind) continue;
        ++found;
        EXPECT_EQ(p.templateName, c.templ);
        EXPECT_FLOAT_EQ(p.rotation, c.rotation);
        EXPECT_FALSE(p.aboutVertical);
    }
    // Without this count a kind that the seed does not lay would pass with nothing compared.
    EXPECT_GT(found, 0) << "seed 4 lays no tile of kind " << c.kind;
}

// The angles follow from the kind number. Walls turn by (kind - 4) * 90, so 9 gives 450; corners
// and corridor walls turn by the negative, so 5 gives -90 and 108 gives -(104 * 90) = -9360. A
// room wall standing in for a corridor wall keeps the positive sign, so 108 gives 9360. The values
// are compared as they are, so reducing them to one turn in the builder would fail here.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TileInstances,
    testing::Values(
        //       setup, kind, template, rotation
        KindCase{kAllTemplates, 1, "floor", 0}, KindCase{kAllTemplates, 3, "cfloor", 0},
        KindCase{kAllTemplates, 4, "corner", 0}, KindCase{kAllTemplates, 5, "corner", -90},
        KindCase{kAllTemplates, 6, "corner", -180}, KindCase{kAllTemplates, 7, "corner", -270},
        KindCase{kAllTemplates, 8, "wall", 360}, KindCase{kAllTemplates, 9, "wall", 450},
        KindCase{kAllTemplates, 10, "wall", 540}, KindCase{kAllTemplates, 11, "wall", 630},
        KindCase{kAllTemplates, 108, "cwall", -9360}, KindCase{kAllTemplates, 109, "cwall", -9450},
        KindCase{kAllTemplates, 1010, "cwall", -90540},
        KindCase{kAllTemplates, 1011, "cwall", -90630},
        // Without corridor templates the room templates stand in, walls turned as walls.
        KindCase{kNoCorridorTemplates, 3, "floor", 0},
        KindCase{kNoCorridorTemplates, 108, "wall", 9360},
        KindCase{kNoCorridorTemplates, 109, "wall", 9450},
        KindCase{kNoCorridorTemplates, 1010, "wall", 90540},
        KindCase{kNoCorridorTemplates, 1011, "wall", 90630},
        KindCase{kNoCorridorTemplates, 6, "corner", 0},  // corner rotation off
        KindCase{kNoCornerTemplate, 4, "wall", 0}, KindCase{kNoCornerTemplate, 6, "wall", 0}));

TEST(Instancing, OrderTilesThenExitStartObjectsDoors) {
    Fixture f;
    f.b.spawnOptions = {Option("chest", 5)};
    const Level& level = f.Generate(2);
    ASSERT_EQ(f.rec.made.size(), level.placements.size());
    // The instancer must be given the very list the level stores, in the same order.
    EXPECT_EQ(f.rec.made, level.placements);

    // i runs on through the whole test: tiles first, then exit, start, objects and doors, so each
    // part begins where the one before it ended.
    size_t i = 0;
    for (; i < level.map.size(); ++i) {
        ASSERT_EQ(f.rec.made[i].role, Role::Tile);
        EXPECT_EQ(f.rec.made[i].tile, static_cast<int>(i));
        EXPECT_EQ(f.rec.made[i].cellX, level.map[i].x);
        EXPECT_EQ(f.rec.made[i].cellY, level.map[i].y);
    }
    const auto& goal = level.rooms[level.goalRoom];
    const auto& start = level.rooms[level.startRoom];
    ASSERT_EQ(f.rec.made[i].role, Role::Exit);
    EXPECT_EQ(f.rec.made[i].templateName, "exit");
    // In 2D the exit carries the boss mark; the 3D cases further down expect none.
    EXPECT_TRUE(f.rec.made[i].isBoss);
    // In 2D the exit sits on the room's x and y, the south-west floor cell and not the centre.
    EXPECT_EQ(std::make_pair(f.rec.made[i].cellX, f.rec.made[i].cellY),
              std::make_pair(goal.x, goal.y));
    ++i;
    ASSERT_EQ(f.rec.made[i].role, Role::Start);
    EXPECT_EQ(std::make_pair(f.rec.made[i].cellX, f.rec.made[i].cellY),
              std::make_pair(start.x, start.y));
    ++i;
    // The option asks for exactly five, and the door checks below would fail on a sixth.
    for (int k = 0; k < 5; ++k, ++i) ASSERT_EQ(f.rec.made[i].role, Role::Scattered);

    // One door per opened wall, in candidate order, turned by its direction.
    std::map<std::pair<int, int>, int> doorTiles;
    // Keyed by cell, so several door tiles on one cell would still count as one door.
    for (const MapTile& t : level.map)
        if (t.isDoor) doorTiles[{t.x, t.y}] = t.doorDirection;
    // All that is left must be doors, so nothing can follow them unnoticed.
    ASSERT_EQ(f.rec.made.size() - i, doorTiles.size());
    for (; i < f.rec.made.size(); ++i) {
        const Placement& p = f.rec.made[i];
        ASSERT_EQ(p.role, Role::Door);
        EXPECT_EQ(p.templateName, "door");
        // Directions run from 1 to 4: 1 gives 0 degrees, 2 gives -90, 3 gives -180 and 4 gives
        // -270.
        EXPECT_FLOAT_EQ(p.rotation, 90.0f - 90.0f * doorTiles.at({p.cellX, p.cellY}));
    }
}

TEST(Instancing, FloorsAreNumberedInMapOrder) {
    Fixture f;
    const Level& level = f.Generate(6);
    int expected = 0;
    for (const Placement& p : f.rec.made) {
        // Only room floors take a number, starting at 1. Corridor floors, walls, objects and doors
        // stay at 0.
        if (p.role == Role::Tile && p.tileKind == MapTile::kRoomFloor)
            EXPECT_EQ(p.floorNumber, ++expected);
        else
            EXPECT_EQ(p.floorNumber, 0);
    }
    // numFloor is static, so it has to start over with each generation; otherwise levels built by
    // earlier tests would be added in.
    EXPECT_EQ(DungeonBuilder::numFloor, expected);
    EXPECT_EQ(level.floorCount, expected);
}

TEST(Instancing, CustomRoomReplacesOnlyWhatItSets) {
    Fixture f;
    // With no corridor wall template, corridor walls fall back on a wall template, and it must be
    // the builder's own, even beside the custom room.
    f.b.corridorWallTemplate = "";
    dungeon::CustomRoom custom;
    // The custom room sets floor and wall but no corner, so corners in room 1 still use the
    // general template.
    custom.roomId = 1;
    custom.floorTemplate = "floor1";
    custom.wallTemplate = "wall1";
    f.b.customRooms = {custom};
    const Level& level = f.Generate(2);
    // Room 1 has to exist, or the custom templates would not be tested at all.
    ASSERT_GE(level.rooms.size(), 2u);
    for (const Placement& p : f.rec.made) {
        if (p.role != Role::Tile) continue;
        // A tile's placement holds its index into the level's map, which leads back to its room
        // and type.
        const MapTile& t = level.map[p.tile];
        const bool inRoom1 = t.room == 1;
        if (t.type == MapTile::kRoomFloor) {
            EXPECT_EQ(p.templateName, inRoom1 ? "floor1" : "floor");
        }
        if (t.isWall()) {
            EXPECT_EQ(p.templateName, inRoom1 ? "wall1" : "wall");
        }
        if (MapTile::IsCorner(t.type)) {
            EXPECT_EQ(p.templateName, "corner");
        }
        // Corridor walls belong to no room.
        if (MapTile::IsCorridorWall(t.type)) {
            EXPECT_EQ(p.templateName, "wall");
        }
    }
}

TEST(Instancing, ReplayGivesTheSameInstances) {
    Fixture f;
    f.b.spawnOptions = {Option("chest", 4), Option("coin", 6)};
    const Level& level = f.Generate(9);
    RecordingInstancer replay;
    // Works from the stored level alone. If it drew positions or rotations again, the two lists
    // would differ.
    DungeonBuilder::InstanceLevel(level, replay);
    EXPECT_EQ(replay.made, f.rec.made);
}

TEST(Instancing, ClearGoesToTheInstancer) {
    Fixture f;
    // No level has been generated: the request and its flag are simply passed on.
    f.b.ClearOldDungeon(true);
    f.b.ClearOldDungeon(false);
    ASSERT_EQ(f.rec.clears.size(), 2u);
    EXPECT_TRUE(f.rec.clears[0].immediate);
    EXPECT_FALSE(f.rec.clears[1].immediate);
}

TEST(Instancing, UnsetTemplatesPlaceNothingButFloorsStillCount) {
    DungeonBuilder b;
    RecordingInstancer rec;
    b.instancer = &rec;
    b.maximumRoomCount = 3;
    // The one template set; corridor floors may use it as well, so every placement has to carry
    // this name.
    b.floorTemplate = "floor";
    platform::Random::Seed(1);
    b.Generate();
    for (const Placement& p : rec.made) EXPECT_EQ(p.templateName, "floor");
    EXPECT_GT(b.level().floorCount, 0);
    // The start cell is worked out even though there is no template to place on it.
    EXPECT_TRUE(b.level().start.has_value());
}

TEST(Instancing, WorldPositionsScaleByTileSize) {
    struct Case {
        bool threeD;
        float scale;
    };
    for (Case c : {Case{false, 1.0f}, Case{false, 2.5f}, Case{true, 2.0f}}) {
        Fixture f;
        f.b.tileScaling = c.scale;
        f.b.makeIt3d = c.threeD;
        SpawnOption lifted = Option("chest", 3);
        // Lifts scattered objects in 3D only, and is not scaled: at scale 2 the height is still
        // 0.5. In 2D the y checked below is the scaled cell alone.
        lifted.heightFix = 0.5f;
        f.b.spawnOptions = {lifted};
        const Level& level = f.Generate(3);
        for (const Placement& p : f.rec.made) {
            EXPECT_FLOAT_EQ(p.x, c.scale * p.cellX);
            EXPECT_EQ(p.aboutVertical, c.threeD);
            // In 3D the map's y becomes the world's z, and the world's y is left for height.
            if (c.threeD) {
                EXPECT_FLOAT_EQ(p.z, c.scale * p.cellY);
                EXPECT_FLOAT_EQ(p.y, p.role == Role::Scattered ? 0.5f : 0.0f);
                EXPECT_FALSE(p.isBoss);
            } else {
                EXPECT_FLOAT_EQ(p.y, c.scale * p.cellY);
                EXPECT_FLOAT_EQ(p.z, 0.0f);
            }
        }
        // 3D puts start and exit on their room's centre, 2D on the south-west floor cell.
        const auto& goal = level.rooms[level.goalRoom];
        const Level::Cell want =
            c.threeD ? Level::Cell{goal.CenterX(), goal.CenterY()} : Level::Cell{goal.x, goal.y};
        EXPECT_EQ(level.exit, want);
    }
}

TEST(Instancing, ThreeDTurnsObjectsByTheirWallOrByDraw) {
    Fixture f;
    f.b.makeIt3d = true;
    SpawnOption turned = Option("free", 40);
    turned.spawnRotated = true;
    // The three options are told apart below by their index: 0 stands by walls, 1 has no rotation
    // setting, 2 asks for a free rotation. The first one takes the edge cells before the others
    // get their turn.
    f.b.spawnOptions = {Option("byWall", 10000, 0, true), Option("quarter", 40), turned};
    const Level& level = f.Generate(7);
    std::set<float> quarterTurns;
    for (const Placement& p : f.rec.made) {
        if (p.role != Role::Scattered) continue;
        EXPECT_TRUE(p.aboutVertical);
        if (p.spawnOption == 0) {
            // Finds the room around the cell. Rooms never overlap, so the first match is the only
            // one.
            const auto& r =
                *std::find_if(level.rooms.begin(), level.rooms.end(), [&](const auto& r) {
                    return p.cellX >= r.x && p.cellX < r.x + r.w && p.cellY >= r.y &&
                           p.cellY < r.y + r.h;
                });
            // Columns win over rows on a corner cell.
            const float want = p.cellX == r.x             ? 0.0f
                               : p.cellX == r.x + r.w - 1 ? 180.0f
                               : p.cellY == r.y + r.h - 1 ? 90.0f
                                                          : 270.0f;
            // Option 0 places on edge cells alone, so a cell on neither outer column nor the north
            // row must be on the south row, which gives 270.
            EXPECT_FLOAT_EQ(p.rotation, want) << p.cellX << "," << p.cellY;
        } else if (p.spawnOption == 1) {
            // Collected and compared after the loop, since both 0 and 90 have to turn up among the
            // 40 objects.
            quarterTurns.insert(p.rotation);
        } else {
            EXPECT_GE(p.rotation, 0.0f);
            EXPECT_LT(p.rotation, 360.0f);
            // A free rotation is drawn in whole degrees.
            EXPECT_EQ(p.rotation, static_cast<float>(static_cast<int>(p.rotation)));
        }
    }
    EXPECT_EQ(quarterTurns, (std::set<float>{0.0f, 90.0f}));
}

// ---- scattering ------------------------------------------------------------------

// Cells where an option may put objects, worked out from the map.
CellSet Eligible(const Level& level, int spawnRoom, bool byWall, bool middle) {
    // Repeats the placing rules on the finished map, independently of the builder, so a rule
    // changed there must be changed here too.
    CellSet cells;
    auto centre = [&](int r) {
        return std::make_pair(level.rooms[r].CenterX(), level.rooms[r].CenterY());
    };
    for (const MapTile& t : level.map) {
        // Floor cells where a corridor enters a room stay free, so that no object blocks the way
        // in.
        if (t.type != MapTile::kRoomFloor || t.byCorridor) continue;
        std::pair<int, int> cell{t.x, t.y};
        // The centres of the start and goal rooms stay free in 2D as well, although start and exit
        // stand on the south-west cell there.
        if (cell == centre(level.startRoom) || cell == centre(level.goalRoom)) continue;
        const auto& r = level.rooms[t.room];
        // As 0 means any room, the room with id 0 cannot be chosen on its own.
        if (spawnRoom != 0 && r.room_id != spawnRoom) continue;
        if (byWall && !t.isEdge) continue;
        // The middle setting counts only without a chosen room and without byWall. It allows one
        // cell per room, one step north-east of the centre: (3, 3) for a 5 x 5 room at the origin.
        if (spawnRoom == 0 && !byWall && middle &&
            cell != std::make_pair(r.CenterX() + 1, r.CenterY() + 1))
            continue;
        cells.insert(cell);
    }
    return cells;
}

// A negative option collects the objects of all options.
CellSet Scattered(const std::vector<Placement>& made, int option = -1) {
    CellSet cells;
    for (const Placement& p : made)
        if (p.role == Role::Scattered && (option < 0 || p.spawnOption == option)) {
            // The set would hide a second object on the same cell, so a failed insert is reported
            // here.
            EXPECT_TRUE(cells.insert({p.cellX, p.cellY}).second) << "two objects on one cell";
        }
    return cells;
}

struct FilterCase {
    const char* name;
    int spawnRoom;
    bool byWall, middle;
    // Generating can write to the option itself, so its room is checked again afterwards.
    int spawnRoomAfter;
    bool placesNothing;
};

class ScatterFilter : public testing::TestWithParam<FilterCase> {};

// Asks for far more objects than there are cells: every eligible cell gets one and
// no other cell does.
TEST_P(ScatterFilter, FillsExactlyTheEligibleCells) {
    const FilterCase& c = GetParam();
    Fixture f;
    f.b.maximumRoomCount = 3;
    // Three rooms of 5 x 5 have 75 floor cells, so a request for 10000 must fill whatever is
    // eligible.
    f.b.minRoomSize = f.b.maxRoomSize = 5;
    f.b.spawnOptions = {Option("obj", 10000, c.spawnRoom, c.byWall, c.middle)};
    const Level& level = f.Generate(8);
    // The table depends on there being three rooms: 99 must be above the count and 3 equal to it.
    ASSERT_EQ(level.rooms.size(), 3u);
    const int effectiveRoom = c.spawnRoom > 3 ? 0 : c.spawnRoom;
    CellSet want = c.placesNothing ? CellSet{} : Eligible(level, effectiveRoom, c.byWall, c.middle);
    EXPECT_EQ(Scattered(f.rec.made), want);
    // A room id above the count is reset to 0 in the builder's own option: 99 reads 0 afterwards,
    // while 3 stays 3.
    EXPECT_EQ(f.b.spawnOptions[0].spawnRoom, c.spawnRoomAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Options, ScatterFilter,
    testing::Values(
        //         name, spawnRoom, byWall, middle, spawnRoom after, places nothing
        FilterCase{"anyRoom", 0, false, false, 0, false},
        FilterCase{"byWall", 0, true, false, 0, false},
        FilterCase{"inTheMiddle", 0, false, true, 0, false},
        FilterCase{"wallBeatsMiddle", 0, true, true, 0, false},
        FilterCase{"oneRoom", 2, false, false, 2, false},
        FilterCase{"oneRoomByWall", 2, true, false, 2, false},
        FilterCase{"roomAboveCountMeansAny", 99, false, false, 0, false},
        // Room ids run 0..2: id 3 is not above the count and matches no room.
        FilterCase{"roomIdEqualToCount", 3, false, false, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scatter, NeverOnDoorsCorridorMarksOrCentres) {
    Fixture f;
    f.b.spawnOptions = {Option("a", 10000)};
    const Level& level = f.Generate(12);
    // The request exceeds the floor cells of eight 7 x 7 rooms, 392 at most, so a blocked cell
    // stays empty because of a rule and not by chance.
    const CellSet placed = Scattered(f.rec.made);
    for (const MapTile& t : level.map) {
        if (t.isDoor || t.byCorridor) {
            EXPECT_EQ(placed.count({t.x, t.y}), 0u) << t.x << "," << t.y;
        }
    }
    for (int r : {level.startRoom, level.goalRoom})
        EXPECT_EQ(placed.count({level.rooms[r].CenterX(), level.rooms[r].CenterY()}), 0u);
}

TEST(Scatter, LaterOptionsGetWhatIsLeft) {
    Fixture f;
    f.b.maximumRoomCount = 2;
    f.b.spawnOptions = {Option("first", 10000), Option("second", 5)};
    const Level& level = f.Generate(5);
    EXPECT_EQ(Scattered(f.rec.made, 0), Eligible(level, 0, false, false));
    // Options are served in their list order; the first has used up all eligible cells.
    EXPECT_TRUE(Scattered(f.rec.made, 1).empty());
}

struct CountCase {
    int minCount, maxCount;
    int lo, hi;  // every count from lo to hi occurs, no other
};

class ScatterCount : public testing::TestWithParam<CountCase> {};

TEST_P(ScatterCount, DrawnFromTheBounds) {
    const CountCase& c = GetParam();
    std::set<int> seen;
    // Each seed gives one count, so 120 seeds make it very likely that every value in the range
    // turns up. The seeds are fixed, so the result does not change from run to run.
    for (uint64_t seed = 1; seed <= 120; ++seed) {
        Fixture f;
        // Two rooms of 7 x 7 leave far more space than the 12 objects asked for at most, so the
        // count is never cut short by a lack of cells.
        f.b.maximumRoomCount = 2;
        SpawnOption o = Option("x", 0);
        o.minSpawnCount = c.minCount;
        o.maxSpawnCount = c.maxCount;
        f.b.spawnOptions = {o};
        f.Generate(seed);
        seen.insert(static_cast<int>(Scattered(f.rec.made).size()));
    }
    std::set<int> want;
    for (int n = c.lo; n <= c.hi; ++n) want.insert(n);
    // Comparing whole sets catches a value missing from the range as well as one outside it.
    EXPECT_EQ(seen, want);
}

INSTANTIATE_TEST_SUITE_P(Bounds, ScatterCount,
                         testing::Values(
                             //        min, max, lo, hi
                             CountCase{8, 12, 8, 11},  // the maximum is never drawn
                             CountCase{12, 8, 8, 12},  // the wrong way round: both ends
                             CountCase{5, 5, 5, 5}));

// ---- at creation ------------------------------------------------------------------

TEST(AtCreation, FreshCountsForTheFirstThreeOptionsThenGenerates) {
    struct Case {
        size_t options;
        bool warns;
    };
    for (Case c : {Case{4, false}, Case{2, true}, Case{0, true}}) {
        testsupport::LogCapture log;
        Fixture f;
        f.b.generate_on_load = true;
        // 100 lies outside both ranges drawn at creation, so an option that still holds it was
        // left alone.
        for (size_t i = 0; i < c.options; ++i) f.b.spawnOptions.push_back(Option("o", 100));
        platform::Random::Seed(1);
        f.b.GenerateOnLoad();
        for (size_t i = 0; i < c.options; ++i) {
            const SpawnOption& o = f.b.spawnOptions[i];
            // The first three options get new bounds: a minimum from 3 to 7 and a maximum from 8
            // to 11, which can never be the wrong way round.
            if (i < 3) {
                EXPECT_GE(o.minSpawnCount, 3);
                EXPECT_LE(o.minSpawnCount, 7);
                EXPECT_GE(o.maxSpawnCount, 8);
                EXPECT_LE(o.maxSpawnCount, 11);
            } else {
                EXPECT_EQ(o.minSpawnCount, 100);
            }
        }
        ASSERT_EQ(f.rec.clears.size(), 1u);
        EXPECT_FALSE(f.rec.clears[0].immediate);
        // The old level is cleared before anything new is placed; the other way round, the new
        // instances would be removed too.
        EXPECT_EQ(f.rec.clears[0].afterInstances, 0u);
        EXPECT_FALSE(f.rec.made.empty());
        // With fewer than three options a warning is logged, but the level is still built, even
        // with none.
        EXPECT_EQ(log.ContainsError("spawn options at creation"), c.warns);
    }
}

TEST(AtCreation, NothingWhenNotGeneratingOnLoad) {
    Fixture f;
    f.b.spawnOptions = {Option("o", 100)};
    f.b.GenerateOnLoad();
    EXPECT_TRUE(f.rec.made.empty());
    // The old dungeon is not cleared either: with the switch off, the call leaves everything as it
    // was.
    EXPECT_TRUE(f.rec.clears.empty());
    EXPECT_EQ(f.b.spawnOptions[0].minSpawnCount, 100);
}

}  // namespace
