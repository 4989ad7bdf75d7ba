/*
 * Flies the arrow and settles what its touches do. Start books the arrow's end and sets its pose,
 * Update moves it one step a frame while isFly holds, and OnTriggerEnter2D decides by tag,
 * isEnemy, isSpell and idSpell what a touch means. Spells 1, 3 and 9 deal no damage here but leave
 * an object through Leave. The power is read at the moment of the touch from the class-wide
 * spellIdChar, not stored at the shot, so a cast that changes that id in between changes the
 * arrow's power too.
 */
#include "combat/ArrowScript.h"

#include <algorithm>

#include "combat/ActiveSpellManager.h"
#include "combat/Character.h"
#include "combat/CombatNumbers.h"
#include "combat/Hits.h"
#include "combat/SpellEffects.h"
#include "combat/SpellHelper.h"
#include "combat/SpellPool.h"
#include "core/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/SpriteRenderer.h"

namespace combat {

using platform::Vec2;
using platform::Vec3;

namespace {

// Rotation is in degrees from a sprite that points up; step is a unit direction that Update
// divides by speed.
struct Flight {
    float rotation;
    Vec2 size, offset, step;
};
// By direction: 0 down, 1 up, 2 left, 3 right.
constexpr Flight kFlights[4] = {
    {-180, {0.66f, 1.37f}, {0.01f, 0.58f}, {0, -1}},
    {0, {0.66f, 1.37f}, {0.01f, 0.58f}, {0, 1}},
    {90, {0.5f, 1.28f}, {0, 0.5f}, {-1, 0}},
    {-90, {0.5f, 1.28f}, {0, 0.5f}, {1, 0}},
};

// The clamp keeps the index within 0..10 whatever spellIdChar holds. With no caster in the scene
// the power is 0.
float CurrentPower() {
    const ActiveSpellManager* m = ActiveSpellManager::instance;
    if (!m) return 0;
    return m->damageSpell[static_cast<size_t>(
        std::clamp(ActiveSpellManager::spellIdChar, 0, kSpellCount - 1))];
}

}  // namespace

void ArrowScript::Start() {
    platform::Destroy(gameObject(), kLife);
    // A spell's arrow glows in the spell's colour.
    if (isSpell)
        if (auto* r = GetComponent<platform::SpriteRenderer>()) {
            // Other spell ids keep the sprite's own colour.
            switch (idSpell) {
                case 1:
                    r->color = {1, 0.62f, 0.3f, 1};
                    break;
                case 3:
                    r->color = {1, 0.95f, 0.45f, 1};
                    break;
                case 8:
                    r->color = {1, 0.4f, 0.4f, 1};
                    break;
                case 9:
                    r->color = {0.55f, 1, 0.5f, 1};
                    break;
                default:
                    break;
            }
        }
    Pose();
}

// The direction is clamped because Start calls this before Update has checked it: a 7 is posed as
// 3, right. The box is written only when it differs, so the call in each Update leaves an
// unchanged collider alone.
void ArrowScript::Pose() {
    const Flight& f = kFlights[std::clamp(direction, 0, 3)];
    transform().localRotation = f.rotation;
    if (auto* box = GetComponent<platform::BoxCollider2D>()) {
        if (!(box->size() == f.size)) box->SetSize(f.size);
        if (!(box->offset() == f.offset)) box->SetOffset(f.offset);
    }
}

void ArrowScript::Update() {
    if (!isFly) return;
    // Clearing isFly makes this warn once instead of each frame. The arrow then stands still until
    // its booked end.
    if (direction < 0 || direction > 3) {
        platform::log::Warn("ArrowScript: no direction " + std::to_string(direction));
        isFly = false;
        return;
    }
    Pose();
    // A fixed step each frame, not scaled by the frame's time.
    const Vec2 step = kFlights[direction].step * (1 / speed);
    // At the default speed of 3.5 the step is 1 / 3.5, about 0.29 units a frame. A larger speed
    // therefore means a slower arrow, and speed must not be 0.
    transform().Translate({step.x, step.y, 0});
}

// Puts a spell's object where the arrow is; spellObject indexes the six templates and must be
// 0..5. The caster's own paths are used when there is a caster, the defaults otherwise. A
// timeAlive of 0 or less keeps the life the template came with.
void ArrowScript::Leave(int spellObject, int id, float timeAlive) {
    const ActiveSpellManager* m = ActiveSpellManager::instance;
    const std::string& path =
        (m ? m->Spell : ActiveSpellManager::kSpellTemplates)[static_cast<size_t>(spellObject)];
    const Vec3 at = transform().position();
    platform::Engine::ConstructionScope scope;
    platform::GameObject* g = SpellPool::Instantiate(path);
    if (!g) return;
    // Only x and y come from the arrow; z stays as the template has it.
    g->transform().localPosition = {at.x, at.y, g->transform().localPosition.z};
    if (auto* h = g->GetComponent<SpellHelper>()) {
        h->id = id;
        if (timeAlive > 0) h->timeAlive = timeAlive;
    }
}

void ArrowScript::OnTriggerEnter2D(platform::Collider2D* other) {
    if (!other) return;
    if (other->CompareTag("Wall")) platform::Destroy(gameObject());
    if (isEnemy) {
        if (!other->CompareTag("Player")) return;
        const Vec3 at = other->transform().position();
        if (SpellEffects* fx = SpellEffects::instance) fx->GetSpellEffect(at);
        Hits::AddHit(at + Vec3{0, 0.8f, 0}, core::NumberFormat::Custom(CurrentPower(), "0"),
                     Hits::kRed, 1);
        platform::Destroy(gameObject());
        return;
    }
    if (!other->CompareTag("Enemy")) return;
    Character* enemy = other->gameObject()->GetComponentInParent<Character>();
    if (!enemy) return;
    // One arrow can touch several colliders before it is gone, so numDamageEnemy lets just the
    // first touch count where a second would strike or leave an object again.
    const bool first = numDamageEnemy < 1;
    auto effect = [enemy] {
        if (SpellEffects* fx = SpellEffects::instance)
            fx->GetSpellEffect(enemy->HitPosition(false) - Vec3{0, 0.35f, 0});
    };
    if (!isSpell) {
        if (first) {
            numDamageEnemy += 1;
            enemy->TakeDamage(CurrentPower(), kTypePlain);
            effect();
            enemy->maxDistance = 15;
        }
        platform::Destroy(gameObject());
        return;
    }
    switch (idSpell) {
        case 1:
            if (!first) return;
            numDamageEnemy += 1;
            Leave(0, 1, 0);
            platform::Destroy(gameObject());
            break;
        case 3:
            if (!first) return;
            numDamageEnemy += 1;
            // For the stun the power is the stun's length in seconds.
            Leave(3, 3, CurrentPower());
            platform::Destroy(gameObject());
            break;
        // Bleeding needs no first-touch check: the fields are overwritten, not added up, so a
        // second touch on the same enemy only starts the bleeding afresh.
        case 8:
            enemy->bleedTimer = 5;
            enemy->bleedSecTimer = 1;
            enemy->bleedDamage = CurrentPower();
            effect();
            platform::Destroy(gameObject());
            break;
        case 9:
            if (first) {
                numDamageEnemy += 1;
                Leave(5, 9, 0);
                effect();
            }
            platform::Destroy(gameObject());
            break;
        default:
            break;  // flies on
    }
}

}  // namespace combat
