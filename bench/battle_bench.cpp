// The battle scene's dungeon as engine objects: the run setup and the generator
// instancing every tile, door and scattered object from its template (with the
// goblins the group spawners place), the first frame that wakes them, and
// clearing it all again, for levels 1, 5 and 11. And one frame of the battle
// scene run headless, its picture rasterised every frame or only when read
// (never, here: an autoplay run that looks at no frame).

#include <benchmark/benchmark.h>

#include "battle/BattleStarter.h"
#include "bench/AllocationCount.h"
#include "bench/FrameMeter.h"
#include "combat/CameraFollow2D.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "scenes/BattleScene.h"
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
        auto* starter = root->AddComponent<battle::BattleStarter>();
        starter->Generate();      // as the battle's equipment panel has it done
        Engine::Step(1.0f / 60);  // the tiles start: depths, the portal point
        instances += starter->instancer.instances().size();
        starter->instancer.ClearAll(true);
        DestroyImmediate(root);
    }
    state.counters["instances"] =
        benchmark::Counter(static_cast<double>(instances), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildBattleDungeon)->Arg(1)->Arg(5)->Arg(11)->Unit(benchmark::kMillisecond);

// The two halves apart: generating and instancing a level (up to its first frame
// excluded), and clearing it (the level's one root destroyed at once). Arg 2: the
// tiles drawn in tile layers (1, as the game has it) or an object per tile (0).
enum class LevelPart { Build, Teardown };
void BM_LevelPart(benchmark::State& state, LevelPart part) {
    log::SetConsoleLevel(log::Level::Warning);
    // As in the game: the tiles' sprites exist (a headless renderer makes them).
    RenderSystem::Init({.headless = true});
    scenes::RegisterDungeonTemplates();
    uint64_t seed = 1;
    uint64_t allocations = 0, objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClassState::ResetAll();
        Random::Seed(seed++);
        core::GameManager::lvlGeneral = static_cast<int>(state.range(0));
        GameObject* root = GameObject::Create("Dungeon");
        const uint64_t before = bench::Allocations();
        if (part == LevelPart::Build) state.ResumeTiming();
        auto* starter = root->AddComponent<battle::BattleStarter>();
        starter->instancer.tileLayers = state.range(1) != 0;
        starter->Generate();  // as the battle's equipment panel has it done
        if (part == LevelPart::Build) state.PauseTiming();
        allocations += bench::Allocations() - before;
        objects += static_cast<uint64_t>(Engine::LiveComponentCount());
        Engine::Step(1.0f / 60);
        if (part == LevelPart::Teardown) state.ResumeTiming();
        starter->instancer.ClearAll(true);
        DestroyImmediate(root);
        if (part == LevelPart::Teardown) state.PauseTiming();
        state.ResumeTiming();
    }
    // What a level is made of: its components and the heap blocks its build takes
    // (the teardown frees as many).
    state.counters["components"] =
        benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kAvgIterations);
    state.counters["build_allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    RenderSystem::Shutdown();
}
BENCHMARK_CAPTURE(BM_LevelPart, Build, LevelPart::Build)
    ->ArgNames({"level", "layers"})
    ->ArgsProduct({{11}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelPart, Teardown, LevelPart::Teardown)
    ->ArgNames({"level", "layers"})
    ->ArgsProduct({{11}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

void BM_BattleFrame(benchmark::State& state) {
    log::SetConsoleLevel(log::Level::Warning);
    ClassState::ResetAll();
    RenderSystem::Init({.headless = true, .rasteriseEveryFrame = state.range(0) != 0});
    Canvas::SetScreenSize({1280, 720});
    scenes::RegisterBattleScene();
    Random::Seed(5);
    core::GameManager::lvlGeneral = 5;
    SceneManager::LoadScene(core::kBattleScene);
    for (int i = 0; i < 3; ++i) Engine::Step(1.0f / 60);  // woken, pictures uploaded
    if (state.range(1) != 0) combat::CameraFollow2D::_internal->SetSize();  // the whole level
    Engine::Step(1.0f / 60);
    for (auto _ : state) Engine::Step(1.0f / 60);
    RenderSystem::Shutdown();
}
// Args: every frame rasterised (1, as a window draws) or only when read (0); the
// battle's view (0) or the map view of the whole level (1).
BENCHMARK(BM_BattleFrame)
    ->ArgNames({"rasterised", "map"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The frame's logic and physics alone, up to its Render phase, with the heap
// allocations per frame (of the logic, and of the whole frame with its drawing).
void BM_BattleFrameLogic(benchmark::State& state) {
    log::SetConsoleLevel(log::Level::Warning);
    ClassState::ResetAll();
    RenderSystem::Init({.headless = true});
    Canvas::SetScreenSize({1280, 720});
    scenes::RegisterBattleScene();
    Random::Seed(5);
    core::GameManager::lvlGeneral = 5;
    SceneManager::LoadScene(core::kBattleScene);
    for (int i = 0; i < 3; ++i) Engine::Step(1.0f / 60);
    {
        bench::FrameMeter meter;
        for (auto _ : state) state.SetIterationTime(meter.Step(1.0f / 60).logicSeconds);
        meter.Report(state);
    }
    state.counters["components"] = Engine::LiveComponentCount();
    RenderSystem::Shutdown();
}
BENCHMARK(BM_BattleFrameLogic)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
