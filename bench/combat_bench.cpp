// One frame of a fight, logic and physics without drawing: the battle scene of
// level 3 with the hero in its start room, N enemies chasing it from 2 to 10 cells
// away (their health bars following them), and the 50 floating texts of the pool
// all showing. Enemies that reach the hero are put back on their ring between
// measured frames, so every frame has the whole pack on the move. Reports the
// heap allocations per frame beside the time.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "combat/ActiveSpellManager.h"
#include "combat/Character.h"
#include "combat/Hits.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "core/TutorialFlags.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "scenes/BattleScene.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC sees malloc and free paired with new and delete here and warns; they are
// the pair this counting allocator is made of.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace platform;
using combat::Character;

constexpr float kDt = 1.0f / 60;

struct Pack {
    Character* hero = nullptr;
    std::vector<Ref<Character>> enemies;
    std::vector<Vec2> ring;
};

// Places the pack around the hero, 2 to 10 cells away (inside the chase band).
void Place(Pack& p) {
    const Vec2 h = p.hero->transform().position().xy();
    for (size_t i = 0; i < p.enemies.size(); ++i) {
        Character* e = p.enemies[i].get();
        if (!e) continue;
        const Vec2 at = h + p.ring[i];
        e->transform().SetPosition({at.x, at.y, e->transform().position().z});
        e->startPos = at;
    }
}

Pack Open(int n) {
    ClassState::ResetAll();
    log::SetConsoleLevel(log::Level::Warning);
    Input::Install();
    Canvas::SetScreenSize({1280, 720});
    Random::Seed(3);
    core::TutorialFlags::isOverTutBattle = true;
    core::GameManager::lvlGeneral = 3;
    scenes::RegisterBattleScene();
    SceneManager::LoadScene(core::kBattleScene);
    for (int i = 0; i < 4; ++i) Engine::Step(kDt);

    Pack p;
    p.hero = Character::Hero();
    // The level's own enemies go: the pack is the whole fight.
    for (Character* c : std::vector<Character*>(Character::Living()))
        if (!c->isPlayer) DestroyImmediate(c->gameObject());
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const float r = 2.0f + 6.0f * static_cast<float>((i * 7) % n) / static_cast<float>(n);
        p.ring.push_back({r * std::cos(a), r * std::sin(a) * 0.8f});
        GameObject* g = Resources::Instantiate("Prefab/Goblin/Goblin" + std::to_string(1 + i % 3));
        p.enemies.emplace_back(g->GetComponent<Character>());
    }
    Place(p);
    for (int i = 0; i < 3; ++i) Engine::Step(kDt);
    for (auto& e : p.enemies)
        if (e) {
            e->StartHealth = e->curHealth = 1e9f;
            e->isRange = false;
        }
    // The hero stands the whole run: its maximum comes from the spell book each frame.
    combat::ActiveSpellManager::instance->startPlusHealthEquip = 1e9f;
    p.hero->StartHealth = p.hero->curHealth = 1e9f;
    // The pool's 50 texts, all showing for the whole run.
    const Vec3 at = p.hero->transform().position();
    for (int i = 0; i < 50; ++i)
        combat::Hits::AddHit(at + Vec3{static_cast<float>(i % 10) - 5, 0.2f * (i / 10), 0},
                             "-" + std::to_string(i), combat::Hits::kRed, 1e6f);
    return p;
}

void BM_BattleFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Pack p = Open(n);
    long frames = 0, allocations = 0;
    for (auto _ : state) {
        if (frames % 90 == 0) {
            state.PauseTiming();
            Place(p);  // the pack runs in again
            state.ResumeTiming();
        }
        const long before = g_allocations.load(std::memory_order_relaxed);
        Engine::Step(kDt);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    int chasing = 0;
    for (auto& e : p.enemies)
        if (e && e->needFindPlayer) ++chasing;
    state.counters["enemies"] = static_cast<double>(n);
    state.counters["chasing_at_end"] = static_cast<double>(chasing);
    state.counters["texts"] = static_cast<double>(combat::Hits::ActiveCount());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    Engine::Teardown();
}
BENCHMARK(BM_BattleFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
