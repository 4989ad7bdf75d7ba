// One physics step of a busy dungeon: 200 dynamic bodies (the hero, enemies, loot) among
// 2,000 static wall tiles. Half of the bodies are moved by setting their position each
// step (swept moves), half by velocity; every body also carries a trigger, so contacts
// are found and delivered as in play.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace platform;

struct Dungeon {
    std::vector<Rigidbody2D*> bodies;

    Dungeon(int statics, int dynamics) {
        ClassState::ResetAll();
        Random::Seed(7);
        GameObject* root = GameObject::Create("dungeon");
        // Wall tiles on a grid of pillars two units apart: 50 columns.
        for (int i = 0; i < statics; ++i) {
            GameObject* tile = GameObject::Create("wall", &root->transform());
            tile->tag = "Wall";
            tile->transform().localPosition = {float(i % 50) * 2, float(i / 50) * 2};
            tile->AddComponent<BoxCollider2D>();
        }
        for (int i = 0; i < dynamics; ++i) {
            GameObject* g = GameObject::Create("enemy");
            g->tag = "Enemy";
            g->transform().localPosition = {1 + float(i % 20) * 4, 1 + float(i / 20) * 4};
            auto* rb = g->AddComponent<Rigidbody2D>();
            g->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.4f});
            GameObject* area = GameObject::Create("area", &g->transform());
            area->AddComponent<CircleCollider2D>(
                CircleCollider2DDef{.radius = 0.9f, .isTrigger = true});
            bodies.push_back(rb);
        }
        Physics2D::Simulate(0.02f);  // bring everything into the world
    }

    void Move() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            Vec2 dir{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
            if (i % 2 == 0) {
                bodies[i]->transform().Translate(Vec3(dir * 0.05f));
            } else {
                bodies[i]->SetVelocity(dir * 2.5f);
            }
        }
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Dungeon d(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        d.Move();
        Physics2D::Simulate(0.02f);
    }
    state.SetLabel(std::to_string(state.range(1)) + " dynamic, " + std::to_string(state.range(0)) +
                   " static");
}
BENCHMARK(BM_PhysicsStep)
    ->Args({2000, 200})
    ->Args({2000, 20})
    ->Args({200, 200})
    ->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Dungeon d(2000, 200);
    for (auto _ : state) {
        Vec2 origin{Random::Range(0.0f, 98.0f), Random::Range(0.0f, 78.0f)};
        Vec2 dir{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
        benchmark::DoNotOptimize(Physics2D::Raycast(origin, dir, 20));
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
