// Clearing a level's worth of objects: N children of one parent destroyed one by
// one (first to last, last to first, or queued to the end of a frame) against the
// parent destroyed at once. Removal from the sibling list is constant-time, so the
// one-by-one clears grow linearly with N; the parent at once is the fast path a
// level clear takes.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

using namespace platform;

enum class Clear { FirstToLast, LastToFirst, Queued, Parent };

GameObject* Level(int n, std::vector<GameObject*>& children) {
    GameObject* root = GameObject::Create("Level");
    children.clear();
    for (int i = 0; i < n; ++i) children.push_back(GameObject::Create("Tile", &root->transform()));
    return root;
}

void BM_ClearLevel(benchmark::State& state, Clear how) {
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> children;
    for (auto _ : state) {
        state.PauseTiming();
        ClassState::ResetAll();
        GameObject* root = Level(n, children);
        state.ResumeTiming();
        switch (how) {
            case Clear::FirstToLast:
                for (GameObject* c : children) DestroyImmediate(c);
                break;
            case Clear::LastToFirst:
                for (auto it = children.rbegin(); it != children.rend(); ++it)
                    DestroyImmediate(*it);
                break;
            case Clear::Queued:
                for (GameObject* c : children) Destroy(c);
                Engine::Step(1.0f / 60);
                break;
            case Clear::Parent:
                DestroyImmediate(root);
                break;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetComplexityN(n);
}

BENCHMARK_CAPTURE(BM_ClearLevel, FirstToLast, Clear::FirstToLast)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_ClearLevel, LastToFirst, Clear::LastToFirst)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_ClearLevel, Queued, Clear::Queued)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_CAPTURE(BM_ClearLevel, Parent, Clear::Parent)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
