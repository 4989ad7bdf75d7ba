/*
 * Passes an enemy that enters or leaves the area to the Character found among the area's parents.
 */
#include "combat/AttackArea.h"

#include "combat/Character.h"

namespace combat {

namespace {

// The result is null when no parent has a Character, and the callers hand that null on unchanged.
Character* CharacterOf(platform::Collider2D* c) {
    return c ? c->gameObject()->GetComponentInParent<Character>() : nullptr;
}

}  // namespace

void AttackArea::OnTriggerEnter2D(platform::Collider2D* other) {
    if (!other || !other->CompareTag("Enemy")) return;
    if (Character* hero = gameObject()->GetComponentInParent<Character>())
        hero->EnemyEntered(CharacterOf(other));
}

void AttackArea::OnTriggerExit2D(platform::Collider2D* other) {
    if (!other || !other->CompareTag("Enemy")) return;
    if (Character* hero = gameObject()->GetComponentInParent<Character>())
        hero->EnemyLeft(CharacterOf(other));
}

}  // namespace combat
