/*
 * Builds fighters in code and advances engine time in fixed steps, so a test can set fields, step,
 * and read the result. Both makers keep one order: object, tag and position, optional body and
 * collider, rig with its sprite, then the dressing call, after which the Character is looked up on
 * the object and returned. Frames does the stepping and Seconds goes through it.
 */
#pragma once
// A small battle for the combat tests: a hero and enemies made as the battle's
// templates make them (body, collider, rig, the character's parts), stepped
// frame by frame. No scene, no dungeon: distances and contacts are exact.

#include <string>

#include "combat/ActiveSpellManager.h"
#include "combat/Character.h"
#include "combat/CombatTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace combat_test {

inline constexpr float kDt = 1.0f / 60;

inline void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) platform::Engine::Step(dt);
}
inline void Seconds(float s) {
    // Adding a half before the cast rounds to the nearest frame: 0.5 s gives about 30.5, cut to
    // 30. Without it a quotient just under 30 would lose a frame.
    Frames(static_cast<int>(s / kDt + 0.5f));
}

// physics false: no body or colliders (pure behaviour, no contacts).
inline combat::Character* MakeHero(platform::Vec2 at, bool physics = true) {
    using namespace platform;
    Engine::ConstructionScope scope;
    GameObject* g = GameObject::Create("Hero");
    g->tag = "Player";
    g->transform().localPosition = {at.x, at.y, combat::Character::kDepth};
    if (physics) {
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.35f});
    }
    auto* rig = g->AddComponent<combat::CharacterRig>();
    rig->spriteFolder = "Hero";
    rig->body = g->AddComponent<SpriteRenderer>();
    combat::DressHero(g);
    // No collider was added above in this case, so those found here came with the later steps.
    // They go before the hero is handed out.
    if (!physics)
        for (Collider2D* c : g->GetComponentsInChildren<Collider2D>(true)) DestroyImmediate(c);
    return g->GetComponent<combat::Character>();
}

inline combat::Character* MakeEnemy(platform::Vec2 at, int curClass = combat::kWarrior,
                                    bool physics = true) {
    using namespace platform;
    Engine::ConstructionScope scope;
    GameObject* g = GameObject::Create("Goblin");
    g->tag = "Enemy";
    g->transform().localPosition = {at.x, at.y, combat::Character::kDepth};
    if (physics) {
        g->AddComponent<Rigidbody2D>(Rigidbody2DDef{.mass = 2, .linearDamping = 12});
        g->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.35f});
    }
    auto* rig = g->AddComponent<combat::CharacterRig>();
    rig->body = g->AddComponent<SpriteRenderer>();
    combat::DressEnemy(g, "Goblin/Goblin1", curClass, 1.5f);
    if (!physics)
        for (Collider2D* c : g->GetComponentsInChildren<Collider2D>(true)) DestroyImmediate(c);
    return g->GetComponent<combat::Character>();
}

// Sums the two axis distances and ignores depth: from (0, 0) to (3, 4) is 7, not the straight 5.
inline float Manhattan(const combat::Character* a, const combat::Character* b) {
    const platform::Vec2 d = a->transform().position().xy() - b->transform().position().xy();
    return std::abs(d.x) + std::abs(d.y);
}

}  // namespace combat_test
