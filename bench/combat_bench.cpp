// One frame of a fight, logic and physics without drawing: the battle scene of
// level 3 with the hero in its start room, N enemies chasing it from 2 to 10 cells
// away (their health bars following them), and the 50 floating texts of the pool
// all showing. With shooting:1 every other enemy shoots at the hero while it runs
// in (enemy shots are spell objects); shooting:0 is a pack of melee enemies only.
// Enemies that reach the hero strike it, and are put back on their ring between
// measured frames, so every frame has the whole pack on the move. Reports the heap
// allocations per frame beside the time, after a warm-up of three seconds.

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

// CORVATH_ALLOC_SITES=N prints the N call stacks that allocated most often in the
// measured frames (offsets into the program: `addr2line -f -C -i -e PROGRAM ...`).
// Main thread only: the stacks are taken while a frame steps.
struct Site {
    std::array<void*, 16> frames{};
    int depth = 0;
    long count = 0;
};
constexpr size_t kSites = 4096;
std::array<Site, kSites>* g_sites = nullptr;
bool g_tracing = false;

void Trace() {
    g_tracing = false;  // backtrace itself must not be traced
    std::array<void*, 16> frames{};
    const int depth = backtrace(frames.data(), static_cast<int>(frames.size()));
    size_t h = 0;
    for (int i = 0; i < depth; ++i) h = h * 31 + reinterpret_cast<uintptr_t>(frames[i]);
    for (size_t probe = 0; probe < kSites; ++probe) {
        Site& s = (*g_sites)[(h + probe) % kSites];
        if (s.count == 0) {
            s.frames = frames;
            s.depth = depth;
        } else if (s.depth != depth || s.frames != frames) {
            continue;
        }
        ++s.count;
        break;
    }
    g_tracing = true;
}

void Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracing) Trace();
}

void PrintSites(long frames) {
    if (!g_sites) return;
    std::vector<const Site*> order;
    for (const Site& s : *g_sites)
        if (s.count) order.push_back(&s);
    std::sort(order.begin(), order.end(),
              [](const Site* a, const Site* b) { return a->count > b->count; });
    const char* env = std::getenv("CORVATH_ALLOC_SITES");
    const size_t shown = std::min(order.size(), static_cast<size_t>(std::atol(env)));
    std::fprintf(stderr, "allocation sites of a run of %ld frames\n", frames);
    for (size_t i = 0; i < shown; ++i) {
        std::fprintf(stderr, "%.3f allocations/frame:",
                     static_cast<double>(order[i]->count) / static_cast<double>(frames));
        for (int f = 2; f < order[i]->depth; ++f) {
            Dl_info info{};
            const auto at = reinterpret_cast<uintptr_t>(order[i]->frames[f]);
            if (dladdr(order[i]->frames[f], &info) && info.dli_fbase)
                std::fprintf(stderr, " %#lx",
                             static_cast<unsigned long>(
                                 at - 1 - reinterpret_cast<uintptr_t>(info.dli_fbase)));
        }
        std::fprintf(stderr, "\n");
    }
    for (Site& s : *g_sites) s = Site{};
}

}  // namespace

void* operator new(std::size_t n) {
    Count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    Count();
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
constexpr int kRunInFrames = 90;  // the pack is put back on its ring this often
constexpr int kWarmUpFrames = 180;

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

Pack Open(int n, bool shooters) {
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
    for (size_t i = 0; i < p.enemies.size(); ++i) {
        Character* e = p.enemies[i].get();
        if (!e) continue;
        e->StartHealth = e->curHealth = 1e9f;
        // Every other one shoots while it runs in (its three shots in turn), as about
        // half of a level's enemies do; the others strike when they reach the hero.
        e->isRange = shooters && i % 2 == 1;
        e->CD = e->isRange ? 1.25f : 1.5f;
        e->idEffect = static_cast<int>(i / 2 % 3);
    }
    // The hero stands the whole run: its maximum comes from the spell book each frame.
    combat::ActiveSpellManager::instance->startPlusHealthEquip = 1e9f;
    p.hero->StartHealth = p.hero->curHealth = 1e9f;
    // The pool's 50 texts, all showing for the whole run.
    const Vec3 at = p.hero->transform().position();
    for (int i = 0; i < 50; ++i)
        combat::Hits::AddHit(at + Vec3{static_cast<float>(i % 10) - 5, 0.2f * (i / 10), 0},
                             "-" + std::to_string(i), combat::Hits::kRed, 1e6f);
    // Three seconds of fight before the measured frames: what a fight makes once
    // (recycled spell objects, loaded frames, texts of new numbers) is made then.
    for (int i = 0; i < kWarmUpFrames; ++i) {
        if (i % kRunInFrames == 0) Place(p);
        Engine::Step(kDt);
    }
    return p;
}

void BM_BattleFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Pack p = Open(n, state.range(1) != 0);
    long frames = 0, allocations = 0;
    if (std::getenv("CORVATH_ALLOC_SITES") && !g_sites) {
        g_sites = new std::array<Site, kSites>();
        std::array<void*, 4> warm{};
        backtrace(warm.data(), static_cast<int>(warm.size()));  // loads its library once
    }
    for (auto _ : state) {
        if (frames % kRunInFrames == 0) {
            state.PauseTiming();
            Place(p);  // the pack runs in again
            state.ResumeTiming();
        }
        const long before = g_allocations.load(std::memory_order_relaxed);
        g_tracing = g_sites != nullptr;
        Engine::Step(kDt);
        g_tracing = false;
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
    PrintSites(frames);
    Engine::Teardown();
}
BENCHMARK(BM_BattleFrame)
    ->ArgNames({"enemies", "shooting"})
    ->Args({50, 1})
    ->Args({200, 1})
    ->Args({50, 0})
    ->Args({200, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
