// The run setup: room counts, themes, spawn options, goblin groups, the crystal
// count, and the shape of a level-11 dungeon over many seeds.

#include <gtest/gtest.h>

#include <set>

#include "core/TutorialFlags.h"
#include "dungeon/DungeonBuilderLoop.h"
#include "dungeon/GoblinSpawn.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "tests/dungeon/DungeonTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using dungeon::Level;
using dungeon::MapTile;
using dungeon::Placement;
using dungeon::Room;
using dungeon::SpawnOption;
using dungeontest::BattleDungeon;
using dungeontest::RecordingInstancer;
using dungeontest::RunSetup;

// Runs the battle scene's run setup over many seeds and checks what it hands to the generator,
// then what the generator makes of it. Each seed gets a fresh BattleDungeon, whose constructor
// reseeds the shared random generator and sets the static level, arena and test mode values; a
// test that changes anything else does so before Generate. Random results are checked by range or
// by the set of values seen. The later tests drive the goblin spawners directly and step the
// engine to time the regenerating loop.
struct RoomCountCase {
    const char* name;
    int level;
    bool arena, testMode;
    int lo, hi;  // every count from lo to hi occurs over the seeds, no other
};

class RoomCount : public testing::TestWithParam<RoomCountCase> {};

TEST_P(RoomCount, ByLevelArenaAndTestMode) {
    const RoomCountCase& c = GetParam();
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        BattleDungeon d({c.level, seed, c.arena, c.testMode});
        const Level& level = d.Generate();
        seen.insert(d.starter.roomCount);
        // The setup's drawn count must reach the builder as its maximum, and the finished level
        // must really have that many rooms, so a layout that gives up early fails here.
        EXPECT_EQ(d.builder.maximumRoomCount, d.starter.roomCount);
        EXPECT_EQ(static_cast<int>(level.rooms.size()), d.starter.roomCount) << "seed " << seed;
    }
    std::set<int> want;
    for (int n = c.lo; n <= c.hi; ++n) want.insert(n);
    // Comparing whole sets catches both a count outside the range and one that is never drawn:
    // level5 must give exactly {4, 5, 6}.
    EXPECT_EQ(seen, want);
}

INSTANTIATE_TEST_SUITE_P(Levels, RoomCount,
                         testing::Values(
                             //            name, level, arena, test mode, lo, hi
                             RoomCountCase{"level1", 1, false, false, 3, 4},
                             RoomCountCase{"level4", 4, false, false, 3, 4},
                             RoomCountCase{"level5", 5, false, false, 4, 6},
                             RoomCountCase{"level10", 10, false, false, 4, 6},
                             RoomCountCase{"level11", 11, false, false, 6, 8},
                             RoomCountCase{"level40", 40, false, false, 6, 8},
                             RoomCountCase{"arena", 3, true, false, 2, 2},
                             RoomCountCase{"arenaHighLevel", 20, true, false, 2, 2},
                             RoomCountCase{"testMode", 11, false, true, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The options the run setup adds, in order, as (label, min, max).
struct OptionRow {
    std::string label;
    int min, max;
    bool operator==(const OptionRow&) const = default;
};

// Turns the builder's options into comparable rows, keeping their order. It is meaningful after
// Generate, since that is when the setup adds them.
std::vector<OptionRow> Rows(const BattleDungeon& d) {
    std::vector<OptionRow> rows;
    for (const SpawnOption& o : d.builder.spawnOptions)
        rows.push_back({d.starter.SpawnLabel(o.gameObject), o.minSpawnCount, o.maxSpawnCount});
    return rows;
}

TEST(SpawnOptions, DungeonArenaAndTestMode) {
    struct Case {
        bool arena, testMode;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            BattleDungeon d({8, seed, c.arena, c.testMode});
            d.Generate();
            const int n = d.starter.roomCount;
            auto rows = Rows(d);
            ASSERT_FALSE(rows.empty());
            // The goblin count is random, so it is read back from the last option; the comparison
            // below then proves that this row is the goblin one and has equal bounds.
            const int groups = rows.back().min;
            std::vector<OptionRow> want;
            // Snow comes before all other rows, and only in the blue theme.
            if (d.starter.theme == dungeon::dungeonBuilderStarter::kBlue)
                want.push_back({"snow", 3 * n, 5 * n});
            if (!c.arena) {
                // Test mode adds 16 to the lower bound and 15 to the upper: its two rooms give 18
                // to 19 chests, where a normal run with four rooms gives 4 to 6.
                want.push_back({"chest", c.testMode ? n + 16 : n, c.testMode ? n + 17 : n + 2});
                want.push_back({"barrel", 2 * n, 3 * n});
            }
            want.push_back({"crystal", 6 * n, 4 * n});
            if (!c.arena) want.push_back({"coin", n + 1, n + 4});
            want.push_back({"goblin", groups, groups});
            EXPECT_EQ(rows, want) << "seed " << seed;

            // What the arena leaves out is never scattered there.
            for (const char* label : {"chest", "barrel", "coin"})
                EXPECT_EQ(d.CountScattered(label) == 0, c.arena) << label;
            EXPECT_GT(d.CountScattered("crystal"), 0);
            // With equal bounds the count is fixed, so every goblin group must have found a cell.
            EXPECT_EQ(d.CountScattered("goblin"), groups);
        }
    }
}

TEST(SpawnOptions, KeepsTheSceneOptionsFirst) {
    BattleDungeon d({2, 4, false, false});
    SpawnOption own;
    own.gameObject = "Prefab/Scene/Torch";
    own.minSpawnCount = own.maxSpawnCount = 2;
    // Set before Generate, because the setup appends to this list and must not replace it.
    d.builder.spawnOptions = {own};
    d.Generate();
    ASSERT_GE(d.builder.spawnOptions.size(), 5u);
    EXPECT_EQ(d.builder.spawnOptions[0].gameObject, "Prefab/Scene/Torch");
    // SpawnLabel hands back a template it has no short name for unchanged, so the full path serves
    // as the label here.
    EXPECT_EQ(d.CountScattered("Prefab/Scene/Torch"), 2);
}

struct GroupCase {
    const char* name;
    int level;
    bool tutorialOver;
    // With c = 2, lowLevel runs from 3*2+0 = 6 to 5*2-1 = 9, and with the tutorial still open from
    // 7 to 10.
    int loPerRoom, loExtra, hiPerRoom, hiExtra;  // g from lo*c+loExtra to hi*c+hiExtra
};

class GoblinGroups : public testing::TestWithParam<GroupCase> {};

// Both ends of the range must turn up over the seeds; values between them need not.
TEST_P(GoblinGroups, CountByLevelAndTutorial) {
    const GroupCase& c = GetParam();
    bool sawLo = false, sawHi = false;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        BattleDungeon d({c.level, seed, true, false});  // arena: two rooms, so c = 2
        // BattleDungeon leaves this static flag alone, so it is set for each run, before Generate
        // reads it.
        core::TutorialFlags::isOverTutBattle = c.tutorialOver;
        d.Generate();
        const int g = d.builder.spawnOptions.back().minSpawnCount;
        const int lo = c.loPerRoom * 2 + c.loExtra, hi = c.hiPerRoom * 2 + c.hiExtra;
        EXPECT_GE(g, lo);
        EXPECT_LE(g, hi);
        sawLo |= g == lo;
        sawHi |= g == hi;
    }
    EXPECT_TRUE(sawLo && sawHi);
}

INSTANTIATE_TEST_SUITE_P(Levels, GoblinGroups,
                         testing::Values(
                             //       name, level, tutorial over, g from lo*c+extra to hi*c+extra
                             GroupCase{"lowLevel", 5, true, 3, 0, 5, -1},
                             GroupCase{"lowLevelTutorialOpen", 5, false, 3, 1, 5, 0},
                             GroupCase{"level6", 6, true, 5, 0, 6, -1},
                             GroupCase{"level6TutorialOpen", 6, false, 5, 0, 6, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stored as 6c to 4c; drawn from 4c to 6c, both included.
TEST(SpawnOptions, CrystalCountRunsFromFourToSixPerRoom) {
    // The arena fixes the room count at two, so one set covers the whole range: 4*2 = 8 to 6*2 =
    // 12. With a varying room count the ranges would overlap and hide a wrong bound.
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        BattleDungeon d({3, seed, true, false});
        d.Generate();
        seen.insert(d.CountScattered("crystal"));
    }
    EXPECT_EQ(seen, (std::set<int>{8, 9, 10, 11, 12}));
}

TEST(Themes, EachThemeDressesTheGenerator) {
    // The pointers borrow from the starter below, which therefore has to outlive the rows.
    struct Row {
        const char *floor, *corridorWall, *roomWall, *corner;
    };
    const dungeon::dungeonBuilderStarter s;
    // A row's position is its theme number, so the order here must follow the theme values. The
    // fourth and fifth rows mix parts from different sets.
    const Row rows[] = {
        {s.tile.c_str(), s.wall1.c_str(), s.wall.c_str(), s.corner.c_str()},
        {s.tileBlue.c_str(), s.wall1Blue.c_str(), s.wallBlue.c_str(), s.cornerBlue.c_str()},
        {s.tileStone.c_str(), s.wall1Stone.c_str(), s.wallStone.c_str(), s.cornerStone.c_str()},
        {s.tileStone.c_str(), s.wall1.c_str(), s.wallWood.c_str(), s.cornerWood.c_str()},
        {s.tile.c_str(), s.wallDirt.c_str(), s.wall.c_str(), s.corner.c_str()},
        {s.tileGreen.c_str(), s.wall1Green.c_str(), s.wallGreen.c_str(), s.cornerGreen.c_str()},
    };
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        BattleDungeon d({2, seed, false, false});
        d.Generate();
        const int t = d.starter.theme;
        // These two checks stop the test before an out-of-range theme could index past the table.
        ASSERT_GE(t, 0);
        ASSERT_LT(t, 6);
        seen.insert(t);
        const Row& r = rows[t];
        EXPECT_EQ(d.builder.floorTemplate, r.floor);
        // Corridors share the room floor; only their walls have a template of their own.
        EXPECT_EQ(d.builder.corridorFloorTemplate, r.floor);
        EXPECT_EQ(d.builder.corridorWallTemplate, r.corridorWall);
        EXPECT_EQ(d.builder.wallTemplate, r.roomWall);
        EXPECT_EQ(d.builder.cornerTemplate, r.corner);
        EXPECT_EQ(d.CountScattered("snow") > 0, t == dungeon::dungeonBuilderStarter::kBlue);
        // The exit is dressed as one of the goblin types, whichever was drawn, so membership is
        // checked and not a fixed name.
        const auto& boss = d.goblins.goblinTemplates;
        EXPECT_NE(std::find(boss.begin(), boss.end(), d.builder.exitTemplate), boss.end());
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(RunSetup, NothingWithoutAGenerator) {
    testsupport::LogCapture log;
    dungeon::dungeonBuilderStarter s;
    s.dungeonStarter();
    EXPECT_TRUE(log.ContainsError("no dungeon generator"));
}

// The inner scope ends the starter's life before the last check, which shows that its destructor
// clears the static pointer.
TEST(RunSetup, InstanceIsTheLiveStarter) {
    {
        dungeon::dungeonBuilderStarter s;
        s.BecomeInstance();
        EXPECT_EQ(dungeon::dungeonBuilderStarter::instance, &s);
    }
    EXPECT_EQ(dungeon::dungeonBuilderStarter::instance, nullptr);
}

// ---- the shape of a deep level ---------------------------------------------------

bool Touch(const Room& a, const Room& b) {
    // Rooms touch unless at least one free cell separates them on some axis.
    const bool apartX = a.x + a.w < b.x || b.x + b.w < a.x;
    // a.y + a.h is the first row past the room, so the strict comparison demands a free one: with
    // a at 0 and 13 high, b at 13 touches and b at 14 does not.
    const bool apartY = a.y + a.h < b.y || b.y + b.h < a.y;
    return !apartX && !apartY;
}

// Counts the free cells between a room and its parent along the axis they share. A parent at x 0
// with width 13 and a child at x 21 on the same y give 21 - 13 = 8; a child at x -21 gives 0 -
// (-21 + 13) = 8 as well.
int GapToParent(const Room& r, const Room& p) {
    if (r.y == p.y && r.x > p.x) return r.x - (p.x + p.w);
    if (r.y == p.y && r.x < p.x) return p.x - (r.x + r.w);
    if (r.x == p.x && r.y > p.y) return r.y - (p.y + p.h);
    if (r.x == p.x && r.y < p.y) return p.y - (r.y + r.h);
    // Being below the smallest allowed gap of 8, this value fails the caller's range check without
    // a case of its own.
    return -1;  // not in line with its parent
}

TEST(DeepLevel, Level11ShapeOverManySeeds) {
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        BattleDungeon d({11, seed, false, false});
        const Level& level = d.Generate();
        ASSERT_GE(level.rooms.size(), 6u);
        ASSERT_LE(level.rooms.size(), 8u);
        for (size_t i = 0; i < level.rooms.size(); ++i) {
            const Room& r = level.rooms[i];
            EXPECT_EQ(r.w, 13);
            EXPECT_EQ(r.h, 13);
            // Room 0 has no parent, and its connectedTo of -1 must not be used as an index.
            if (i > 0) {
                const int gap = GapToParent(r, level.rooms[r.connectedTo]);
                EXPECT_GE(gap, 8) << "room " << i;
                EXPECT_LE(gap, 12) << "room " << i;
            }
            // Starting at i + 1 takes each pair once and never compares a room with itself.
            for (size_t k = i + 1; k < level.rooms.size(); ++k)
                EXPECT_FALSE(Touch(r, level.rooms[k])) << "rooms " << i << " and " << k;
        }
        // The last room is the goal and the first the start. In a room 13 cells wide, offset 6 is
        // the middle, with six cells on either side.
        const Room& goal = level.rooms.back();
        const Room& start = level.rooms.front();
        ASSERT_TRUE(level.portalPoint.has_value());
        EXPECT_EQ(*level.portalPoint, (Level::Cell{goal.x + 6, goal.y + 6}));

        // Cells that scattered objects must leave free: the centres of the start and goal rooms,
        // then every door and every tile beside a corridor.
        std::set<std::pair<int, int>> forbidden = {{start.CenterX(), start.CenterY()},
                                                   {goal.CenterX(), goal.CenterY()}};
        for (const MapTile& t : level.map)
            if (t.isDoor || t.byCorridor) forbidden.insert({t.x, t.y});
        std::set<std::pair<int, int>> used;
        for (const Placement& p : level.placements) {
            if (p.role != Placement::Role::Scattered) continue;
            EXPECT_EQ(forbidden.count({p.cellX, p.cellY}), 0u) << p.cellX << "," << p.cellY;
            // insert reports false for a cell already in the set, so two scattered objects on one
            // cell fail here.
            EXPECT_TRUE(used.insert({p.cellX, p.cellY}).second);
        }
    }
}

// ---- goblins ---------------------------------------------------------------------

TEST(Goblins, ChooserDrawsEveryTypeAndNothingFromAnEmptyList) {
    dungeon::GoblinChoose choose;
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) seen.insert(choose.ChooseCurGoblin());
    EXPECT_EQ(seen,
              std::set<std::string>(choose.goblinTemplates.begin(), choose.goblinTemplates.end()));

    testsupport::LogCapture log;
    choose.goblinTemplates.clear();
    // The first number after a seed is noted, then the same seed is set again around the call. A
    // draw inside the chooser would shift the sequence and change the number that follows.
    platform::Random::Seed(5);
    const int before = platform::Random::Range(0, 1000);
    platform::Random::Seed(5);
    EXPECT_EQ(choose.ChooseCurGoblin(), "");
    EXPECT_EQ(platform::Random::Range(0, 1000), before) << "an empty list must not draw";
    EXPECT_TRUE(log.ContainsError("no goblin templates"));
}

TEST(Goblins, GroupSpawnerAndBarrelGoblins) {
    BattleDungeon d({1, 1, false, false});
    RecordingInstancer rec;
    // No level is generated here. The group spawner is handed the recorder as an argument, while
    // the starter takes no instancer and reaches it through its builder.
    d.builder.instancer = &rec;

    dungeon::GoblinSpawn group;
    group._goblinChoose = &d.goblins;
    group.Spawn(rec, 3.0f, 4.0f, -1.0f);
    d.starter.SpawnGoblin(7.0f, 8.0f, 0.0f);

    ASSERT_EQ(rec.made.size(), 2u);
    for (const Placement& p : rec.made) {
        EXPECT_EQ(p.role, Placement::Role::Goblin);
        EXPECT_FLOAT_EQ(p.rotation, 0.0f);
        const auto& types = d.goblins.goblinTemplates;
        EXPECT_NE(std::find(types.begin(), types.end(), p.templateName), types.end());
    }
    EXPECT_FALSE(rec.made[0].isSpawn) << "group goblins count towards level clear";
    EXPECT_TRUE(rec.made[1].isSpawn);
    // Exact comparison is fine for these floats, as positions are passed on without arithmetic.
    EXPECT_EQ(std::make_tuple(rec.made[0].x, rec.made[0].y, rec.made[0].z),
              std::make_tuple(3.0f, 4.0f, -1.0f));
    EXPECT_EQ(std::make_tuple(rec.made[1].x, rec.made[1].y, rec.made[1].z),
              std::make_tuple(7.0f, 8.0f, 0.0f));
}

// ---- the decorative loop ---------------------------------------------------------

struct LoopHost : platform::Component {
    // The loop is not a component itself, so this one runs its coroutine, which then ends when the
    // host object is destroyed.
    dungeon::DungeonBuilderLoop loop;
    void Start() override { StartCoroutine(loop.Loop()); }
};

// Notes the game time of every clear.
struct TimedInstancer : RecordingInstancer {
    std::vector<double> at;
    void ClearAll(bool immediate) override {
        // The base call keeps clears filled alongside the times, so both lists share their
        // indices.
        RecordingInstancer::ClearAll(immediate);
        at.push_back(platform::Time::time());
    }
};

TEST(DungeonBuilderLoop, RegeneratesEveryThreeTenthsOfASecondWhileItLives) {
    dungeon::DungeonBuilder builder;
    TimedInstancer rec;
    builder.instancer = &rec;
    // One room and a floor template are enough for each generation to make instances, which the
    // check on afterInstances relies on.
    builder.floorTemplate = "floor";
    builder.maximumRoomCount = 1;
    auto* go = platform::GameObject::Create("loop");
    // The builder is set before the first Step, because Start runs the loop from within the
    // engine.
    go->AddComponent<LoopHost>()->loop.dungeonBuilder = &builder;

    for (int i = 0; i < 60; ++i) platform::Engine::Step(0.05f);  // 3 s
    // At the longest allowed spacing of 0.35 s, 3 s still holds eight full intervals.
    ASSERT_GE(rec.at.size(), 8u);
    for (size_t i = 1; i < rec.at.size(); ++i) {
        // The wait ends on the first 0.05 s frame at least 0.3 s later.
        EXPECT_GE(rec.at[i] - rec.at[i - 1], 0.3 - 1e-4);
        // The small tolerance absorbs rounding, since 0.05 has no exact binary form and the error
        // adds up over the frames.
        EXPECT_LE(rec.at[i] - rec.at[i - 1], 0.35 + 1e-4);
    }
    for (const auto& c : rec.clears)
        EXPECT_FALSE(c.immediate) << "the old dungeon goes at frame end";
    // Each clear is followed by a new level before the next clear.
    for (size_t i = 1; i < rec.clears.size(); ++i)
        EXPECT_GT(rec.clears[i].afterInstances, rec.clears[i - 1].afterInstances);

    const size_t generations = rec.clears.size();
    // Destroying the host must stop the loop: the further 20 frames make 1 s, time for about three
    // more clears if it still ran. It also has to happen while the builder and recorder, both
    // locals, are alive.
    platform::DestroyImmediate(go);
    for (int i = 0; i < 20; ++i) platform::Engine::Step(0.05f);
    EXPECT_EQ(rec.clears.size(), generations);
}

}  // namespace
