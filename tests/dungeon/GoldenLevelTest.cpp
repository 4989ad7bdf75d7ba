// Golden levels: the whole JSON of a few (level, seed) pairs is kept in
// tests/dungeon/golden/ and compared line by line, so any change in the order of
// generation shows. After an intended change, regenerate them with
//
//   CORVATH_UPDATE_GOLDEN=1 build/<dir>/tests/tests_dungeon --gtest_filter="*Golden*"
//
// and review the diff before committing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine/Paths.h"
#include "tests/dungeon/DungeonTestSupport.h"

namespace {

using dungeontest::BattleDungeon;
using dungeontest::RunSetup;

std::string GoldenPath(const RunSetup& s) {
    return platform::Paths::SourceRoot().string() + "/tests/dungeon/golden/L" +
           std::to_string(s.level) + "_S" + std::to_string(s.seed) + (s.arena ? "_arena" : "") +
           ".json";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class Golden : public testing::TestWithParam<RunSetup> {};

TEST_P(Golden, LevelMatchesTheKeptJson) {
    const RunSetup& s = GetParam();
    BattleDungeon d(s);
    d.Generate();
    const std::string actual = dungeon::LevelReport::Format(d.Json());
    const std::string path = GoldenPath(s);

    const char* update = std::getenv("CORVATH_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << path << " (CORVATH_UPDATE_GOLDEN=1 writes it)";
    std::stringstream expected;
    expected << in.rdbuf();

    const auto want = Lines(expected.str()), got = Lines(actual);
    for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i], want[i]) << path << " line " << i + 1;
    ASSERT_EQ(got.size(), want.size()) << path;
}

INSTANTIATE_TEST_SUITE_P(Levels, Golden,
                         testing::Values(
                             //       level, seed, arena, test mode
                             RunSetup{1, 1, false, false}, RunSetup{5, 3, false, false},
                             RunSetup{11, 7, false, false},
                             // Grows into a dead end and on from an earlier room.
                             RunSetup{11, 11, false, false}, RunSetup{3, 2, true, false}),
                         [](const auto& info) {
                             return "L" + std::to_string(info.param.level) + "_S" +
                                    std::to_string(info.param.seed) +
                                    (info.param.arena ? "_arena" : "");
                         });

TEST(GoldenSeeds, SameSeedSameLevelOtherSeedOtherLevel) {
    auto json = [](uint64_t seed) {
        BattleDungeon d({5, seed, false, false});
        d.Generate();
        return d.Json();
    };
    EXPECT_EQ(json(3), json(3));
    EXPECT_NE(json(3), json(4));
}

}  // namespace
