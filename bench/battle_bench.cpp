// The battle scene's dungeon as engine objects: the run setup and the generator
// instancing every tile, door and scattered object from its template (with the
// goblins the group spawners place), the first frame that wakes them, and
// clearing it all again, for levels 1, 5 and 11.

#include <benchmark/benchmark.h>

#include "battle/BattleStarter.h"
#include "core/GameManager.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "scenes/DungeonTemplates.h"

namespace {

using namespace platform;

void BM_BuildBattleDungeon(benchmark::State& state) {
    log::SetConsoleLevel(log::Level::Warning);  // one line per level is noise here
    scenes::RegisterDungeonTemplates();
    size_t instances = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ClassState::ResetAll();
        Random::Seed(seed++);
        core::GameManager::lvlGeneral = static_cast<int>(state.range(0));
        state.ResumeTiming();

        GameObject* root = GameObject::Create("Dungeon");
        auto* starter = root->AddComponent<battle::BattleStarter>();  // wakes: generates
        Engine::Step(1.0f / 60);  // the tiles start: depths, the portal point
        instances += starter->instancer.instances().size();
        starter->instancer.ClearAll(true);
        DestroyImmediate(root);
    }
    state.counters["instances"] =
        benchmark::Counter(static_cast<double>(instances), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildBattleDungeon)->Arg(1)->Arg(5)->Arg(11)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
