// Generating levels the way the battle scene does (run setup, grid pass, instancing
// into a recording fake), with the corridor pass finding tiles through the cell
// index and, for comparison, by scanning the whole tile list.

#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameManager.h"
#include "dungeon/DungeonBuilder.h"
#include "dungeon/GoblinChoose.h"
#include "dungeon/LevelInstancer.h"
#include "dungeon/dungeonBuilderStarter.h"
#include "platform/engine/Random.h"

namespace {

class Recorder : public dungeon::LevelInstancer {
  public:
    std::vector<dungeon::Placement> made;
    void Instantiate(const dungeon::Placement& p) override { made.push_back(p); }
    void ClearAll(bool) override { made.clear(); }
};

template <dungeon::TileLookup kLookup>
void BM_GenerateLevel(benchmark::State& state) {
    core::GameManager::lvlGeneral = static_cast<int>(state.range(0));
    core::GameManager::arena = false;
    core::GameManager::testMode = false;
    Recorder recorder;
    dungeon::GoblinChoose goblins;
    uint64_t seed = 1;
    size_t tiles = 0, instances = 0;
    for (auto _ : state) {
        // Same seeds for both lookups: they lay the same levels.
        platform::Random::Seed(seed++);
        dungeon::DungeonBuilder builder;
        builder.generate_on_load = false;
        builder.tileLookup = kLookup;
        builder.instancer = &recorder;
        dungeon::dungeonBuilderStarter starter;
        starter.dungeonBuilder = &builder;
        starter._goblinChoose = &goblins;
        starter.dungeonStarter();
        tiles += builder.level().map.size();
        instances += recorder.made.size();
        benchmark::DoNotOptimize(recorder.made.data());
    }
    state.counters["tiles"] =
        benchmark::Counter(static_cast<double>(tiles), benchmark::Counter::kAvgIterations);
    state.counters["instances"] =
        benchmark::Counter(static_cast<double>(instances), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_GenerateLevel<dungeon::TileLookup::Indexed>)
    ->Name("Generate/Indexed")
    ->Arg(1)
    ->Arg(5)
    ->Arg(11)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateLevel<dungeon::TileLookup::LinearScan>)
    ->Name("Generate/LinearScan")
    ->Arg(1)
    ->Arg(5)
    ->Arg(11)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
