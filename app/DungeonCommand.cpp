// corvath dungeon: runs the run setup and the generator without a window and prints
// the level, as an ASCII map for level designers or as one JSON object.

#include <cstdint>
#include <iostream>
#include <random>

#include "app/Commands.h"
#include "core/GameManager.h"
#include "dungeon/DungeonBuilder.h"
#include "dungeon/GoblinChoose.h"
#include "dungeon/LevelReport.h"
#include "dungeon/dungeonBuilderStarter.h"
#include "platform/engine/Random.h"

namespace app {
namespace {

CommonOptions g_dungeonOpts;
int g_level = 1;
uint64_t g_seed = 0;
bool g_arena = false;
bool g_testMode = false;
bool g_printJson = false;
CliOption g_dungeonSeedOpt;

int PrintDungeon() {
    ApplyCommonOptions(g_dungeonOpts);
    uint64_t seed = g_seed;
    if (!g_dungeonSeedOpt.Given()) {
        seed = std::random_device{}();
        // Printed apart from the level so the output stays one map or one object.
        std::cerr << "seed " << seed << "\n";
    }
    platform::Random::Seed(seed);

    core::GameManager::lvlGeneral = g_level;
    core::GameManager::arena = g_arena;
    core::GameManager::testMode = g_testMode;

    // As the battle scene holds them: the run setup alone generates.
    dungeon::DungeonBuilder builder;
    builder.generate_on_load = false;
    dungeon::GoblinChoose goblins;
    dungeon::dungeonBuilderStarter starter;
    starter.dungeonBuilder = &builder;
    starter._goblinChoose = &goblins;
    starter.BecomeInstance();
    starter.dungeonStarter();

    const auto run = dungeon::LevelReport::FromStarter(starter);
    if (g_printJson)
        std::cout << dungeon::LevelReport::Format(
            dungeon::LevelReport::ToJson(builder.level(), run));
    else
        std::cout << dungeon::LevelReport::ToAscii(builder.level(), run);
    return 0;
}

}  // namespace

void AddDungeonCommand(CliCommand& cli) {
    CliCommand cmd = cli.Subcommand("dungeon", "Generate a dungeon level and print it");
    cmd.Option("--level", g_level, "Dungeon level (in the arena the derived level)")
        .Required()
        .AtLeast(1);
    g_dungeonSeedOpt = AddSeedOption(cmd, g_seed);
    cmd.Flag("--arena", g_arena, "Set the level up as an arena stage");
    cmd.Flag("--test-mode", g_testMode, "The run setup's test switch (two rooms, many chests)");
    cmd.Flag("--json", g_printJson, "Print one JSON object instead of the map");
    AddCommonOptions(cmd, g_dungeonOpts);
    cmd.Runs(PrintDungeon);
}

}  // namespace app
