/*
 * Drives one spell object from Start to its removal, with id and isEnemy choosing the branch in
 * the callbacks. Start sets depth, damage and the removal timer, Update moves the object and runs
 * the timers, and the trigger callbacks turn contacts into effects. enemyInAOE links them:
 * entering fills it, staying strikes those on it, and leaving or OnDestroy takes enemies off and
 * undoes the aura's slowdown. An enemy must be listed only once, or its speed would be changed
 * more than once.
 */
#include "combat/SpellHelper.h"

#include <algorithm>

#include "combat/ActiveSpellManager.h"
#include "combat/Character.h"
#include "combat/CombatNumbers.h"
#include "combat/CombatSounds.h"
#include "combat/Hits.h"
#include "core/NumberFormat.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace combat {

using platform::Vec2;
using platform::Vec3;

namespace {

combat::Character* CharacterOf(platform::Collider2D* c) {
    return c ? c->gameObject()->GetComponentInParent<combat::Character>() : nullptr;
}

}  // namespace

bool SpellHelper::FindHero() {
    // The type is written in full because the member named Character hides it inside the class.
    if (!Character) Character = combat::Character::Hero();
    return static_cast<bool>(Character);
}

bool SpellHelper::Listed(const combat::Character* c) const {
    return std::any_of(enemyInAOE.begin(), enemyInAOE.end(),
                       [c](const auto& e) { return e.get() == c; });
}

void SpellHelper::Start() {
    FindHero();
    if (auto* a = GetComponent<platform::Animator>())
        a->AddEventReceiver("DestroySpell", this,
                            [this](const platform::AnimationEvent&) { DestroySpell(); });
    platform::Transform& t = transform();
    const Vec3 p = t.position();
    if (isEnemy) {
        t.SetPosition({p.x, p.y, -6.5f});
    } else if (id == 5) {
        const Vec3 h = Character && followHero ? Character->transform().position() : p;
        t.SetPosition({h.x, h.y, -6});
    } else {
        if (id == 3) _coll = GetComponent<platform::CircleCollider2D>();
        // Replaces the damage set by the caster, looking it up by spellIdChar and not by this
        // object's id. Enemy shots and the aura never get here and keep theirs.
        if (ActiveSpellManager* m = ActiveSpellManager::instance) {
            const int cast = std::clamp(ActiveSpellManager::spellIdChar, 0, kSpellCount - 1);
            damage = m->damageSpell[static_cast<size_t>(cast)];
        }
        t.SetPosition({p.x, p.y, -6});
    }
    platform::Destroy(gameObject(), timeAlive > 0 ? timeAlive : 2.0f);
}

void SpellHelper::DestroySpell() {
    platform::Destroy(gameObject());
}

void SpellHelper::Update() {
    FindHero();
    const float dt = platform::Time::deltaTime();
    platform::Transform& t = transform();
    if (isAction) {
        const Vec3 p = t.position();
        if (isEnemy) {
            const Vec2 d = direction.xy() - p.xy();
            // Within one step of the target the shot is set right on it, which prevents
            // overshooting and normalising a zero vector. At 0.02 seconds a frame the step is 0.28
            // units, so a shot 0.2 away lands exactly.
            const float step = kShotSpeed * dt;
            const Vec2 to = d.Length() <= step ? direction.xy() : p.xy() + d.Normalized() * step;
            t.SetPosition({to.x, to.y, p.z});
        } else if (Character) {
            // A fixed step a frame along the hero's facing, as the bundle always flew.
            const Vec2 v = Character->Direction / 11.0f;
            t.SetPosition({p.x + v.x, p.y + v.y, p.z});
        }
    }
    // Counting stops once a timer has passed 1; it then stays ready until its tick sets it back to
    // 0.
    if (timerSpell <= 1) timerSpell += dt;
    if (timerDamageChar <= 1) timerDamageChar += dt;
    if (id == 5 && !isEnemy && Character) {
        if (followHero) {
            const Vec3 h = Character->transform().position();
            t.SetPosition({h.x, h.y, -6});
        }
        if (timerDamageChar >= 1) {
            // Taken from StartHealth, not curHealth, so the bite does not shrink as the hero
            // weakens: 200 gives 12 each time.
            const float bite = Character->StartHealth * 0.06f;
            Character->TakeDamage(bite, kTypeAura);
            Hits::AddHit(Character->HitPosition(true), "-" + core::NumberFormat::Custom(bite, "#"),
                         Hits::kRed, platform::Random::Range(1.75f, 3.0f));
            timerDamageChar = 0;
        }
    }
    if (id == 3 && !isEnemy) {
        if (timeDisCollider > 0) {
            timeDisCollider -= dt;
        } else if (_coll && _coll->enabled()) {
            _coll->SetEnabled(false);
        }
    }
}

void SpellHelper::OnTriggerEnter2D(platform::Collider2D* other) {
    if (!other) return;
    if (isEnemy) {
        if (!other->CompareTag("Player")) return;
        combat::Character* hero = CharacterOf(other);
        CombatSounds::Play(11);
        if (hero) hero->TakeDamage(damage * 0.95f, id);
        platform::Destroy(gameObject());
        return;
    }
    if (!other->CompareTag("Enemy")) return;
    combat::Character* enemy = CharacterOf(other);
    if (!enemy) return;
    switch (id) {
        case 3:
            enemy->stunTimer = timeAlive;
            Hits::AddHit(enemy->HitPosition(false), "STUN!", Hits::kRed,
                         platform::Random::Range(2.0f, 2.4f));
            break;
        case 5:
            // An enemy with several colliders can enter more than once; the list test keeps the
            // slowdown single. A speed of 3.4 becomes 2, and OnTriggerExit2D multiplies it back.
            if (!Listed(enemy)) {
                enemyInAOE.emplace_back(enemy);
                enemy->speed /= kAuraSlow;
            }
            break;
        case 9:
            // The cap also bounds the healing: with a StartHealth of 200 each strike restores 14,
            // so four give 56.
            if (numDamageEnemy < kMaxDrainTargets) {
                ++numDamageEnemy;
                enemy->TakeDamage(damage, 9);
                if (FindHero()) {
                    const float heal = Character->StartHealth * 0.07f;
                    Character->curHealth += heal;
                    Hits::AddHit(Character->HitPosition(true),
                                 "+" + core::NumberFormat::Custom(heal, "#"), Hits::kGreen,
                                 platform::Random::Range(1.7f, 2.1f));
                }
                platform::log::Debug("Life drain: " + std::to_string(numDamageEnemy));
            }
            break;
        default:
            if (!Listed(enemy)) enemyInAOE.emplace_back(enemy);
            enemy->TakeDamage(damage, id);
            enemy->maxDistance = 15;
            break;
    }
}

void SpellHelper::OnTriggerStay2D(platform::Collider2D* other) {
    if (isEnemy || !isProceeding || !other || !other->CompareTag("Enemy")) return;
    // The callback comes for each collider inside, yet the first one after a full second strikes
    // the whole list and resets the timer. Three enemies inside are therefore hit once each, not
    // three times.
    if (timerSpell < 1) return;
    // Over a copy: a blow may kill an enemy, and its exit edits the list.
    const auto inside = enemyInAOE;
    for (const auto& e : inside)
        if (e) e->TakeDamage(damage, id);
    timerSpell = 0;
}

void SpellHelper::OnTriggerExit2D(platform::Collider2D* other) {
    if (isEnemy || !other || !other->CompareTag("Enemy")) return;
    combat::Character* enemy = CharacterOf(other);
    if (!enemy || !Listed(enemy)) return;
    if (id == 5) enemy->speed *= kAuraSlow;
    std::erase_if(enemyInAOE, [enemy](const auto& e) { return !e || e.get() == enemy; });
}

void SpellHelper::OnDestroy() {
    if (id == 5)
        for (const auto& e : enemyInAOE)
            if (e) e->speed *= kAuraSlow;
    // Emptying the list keeps a later exit callback from multiplying the speed a second time.
    enemyInAOE.clear();
}

}  // namespace combat
