#pragma once
// The behaviour of every spell object: the hero's explosion (id 1), energy bundle
// (2), stun burst (3), magic stream (4), poison aura (5) and life drain (9), and
// the enemies' ranged shots (isEnemy). It sets its depth and lifetime, moves the
// moving ones, and on contact hurts, stuns, slows or heals.
//
// Calling rules:
// - The object is tagged "Spell" and carries a trigger collider on a kinematic
//   body; the template sets isAction, isProceeding, timeAlive and id, the caster
//   sets damage, id and the like before it wakes.
// - Contacts: the hero's objects react to colliders tagged "Enemy", an enemy's
//   shot to the hero's ("Player"). Areas (isProceeding) hurt everyone inside once
//   a second while someone stays in them.
// - Enemies are held by Ref: one destroyed inside an area is skipped. An aura that
//   ends gives the enemies still inside their speed back.
// Main thread only.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider2D.h"

namespace combat {

class Character;

class SpellHelper : public platform::Component {
  public:
    bool isAction = false;  // it moves
    float timeAlive = 0;    // seconds; 0 means 2. The stun burst's stun length too
    float timerSpell = 0;   // seconds since the last area tick
    std::vector<platform::Ref<combat::Character>> enemyInAOE;
    bool isProceeding = false;  // hurts everything inside once a second
    float damage = 0;
    int id = 0;                                       // spell id; also the damage type of its blows
    platform::Ref<combat::Character> Character;       // the hero
    float timerDamageChar = 0;                        // seconds since the aura last bit the hero
    int numDamageEnemy = 0;                           // enemies the life drain has struck
    platform::Ref<platform::CircleCollider2D> _coll;  // the stun burst's area
    float timeDisCollider = 0.2f;                     // seconds the stun burst's area stays on
    bool isEnemy = false;                             // an enemy's shot
    platform::Vec3 direction;                         // an enemy shot's target point
    bool followHero = false;                          // the poison aura walks with the hero

    static constexpr float kShotSpeed = 14;     // enemy shots, units a second
    static constexpr float kAuraSlow = 1.7f;    // speed divisor inside the aura
    static constexpr int kMaxDrainTargets = 4;  // enemies a life drain strikes

    // The end of the object's animation.
    void DestroySpell();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(platform::Collider2D* other) override;
    void OnTriggerStay2D(platform::Collider2D* other) override;
    void OnTriggerExit2D(platform::Collider2D* other) override;
    void OnDestroy() override;

  private:
    bool FindHero();
    bool Listed(const combat::Character* c) const;
};

}  // namespace combat
