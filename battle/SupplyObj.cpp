/*
 * Runs the potion button: Update counts the cool-down and refreshes the picture, texts and
 * pressability, while a click leads to SupplyHP. SupplyHP heals the hero, takes the potion and
 * sets timerHP, which the next Update picks up. Both look for the hero first if none is held.
 */
#include "battle/SupplyObj.h"

#include "battle/ObjectReport.h"
#include "combat/Character.h"
#include "combat/Hits.h"
#include "core/NumberFormat.h"
#include "items/Inventory.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/VT.h"

namespace battle {

void SupplyObj::Awake() {
    if (!healthPotionObj) healthPotionObj = GetComponent<platform::Button>();
    if (healthPotionObj) {
        platform::Ref<SupplyObj> self(this);
        healthPotionObj->onClick.AddListener([self] {
            if (self) self->SupplyHP();
        });
    }
}

void SupplyObj::Start() {
    FindHero();
    // Brings the button's look in line with the bag right away.
    Update();
}

void SupplyObj::FindHero() {
    if (Character) return;
    if (combat::Character* hero = combat::Character::Hero()) Character = hero;
}

void SupplyObj::Update() {
    FindHero();
    const int count = items::Inventory::CountItem(kPotion);
    bool ready = false;
    if (timerHP > 0) {
        // The frame that crosses zero still dims the button: timerHP 0.01 less 0.016 leaves
        // -0.006, and the next Update makes it ready.
        timerHP -= platform::Time::deltaTime();
        if (HPImage) HPImage->color = {1, 1, 1, 0.4f};
    } else {
        if (HPImage) HPImage->color = {1, 1, 1, 1};
        ready = count > 0;
    }
    if (healthPotionObj) healthPotionObj->interactable = ready;
    // "#" writes nothing for zero: no count on an empty bag, no number once cooled down.
    if (HpCountText && count != shownCount_) {
        HpCountText->text = core::NumberFormat::Custom(count, "#");
        shownCount_ = count;
    }
    // timerHP can end slightly below zero; clamped, the text sees exactly 0 and then stops being
    // reformatted.
    const float timer = timerHP > 0 ? timerHP : 0.0f;
    if (timerText && timer != shownTimer_) {
        timerText->text = core::NumberFormat::Custom(timer, "#");
        shownTimer_ = timer;
    }
}

void SupplyObj::SupplyHP() {
    FindHero();
    combat::Character* hero = Character.get();
    // What the button's look says: nothing to drink, still cooling down, or no one
    // to drink it (a fallen hero comes back by a respawn, not a potion).
    if (timerHP > 0 || items::Inventory::CountItem(kPotion) <= 0 || !hero || !hero->alive()) return;
    // A starting health of 200 gives 66, whatever the current health is.
    const float heal = kHealShare * hero->StartHealth;
    hero->curHealth += heal;
    combat::Hits::AddHit(hero->transform().position(),
                         "+" + presentation::VT::StringTransformation(heal), combat::Hits::kGreen,
                         1.5f);
    items::Inventory::UseItem(kPotion, 1);
    timerHP = CDHP;
    ObjectGain gain;
    gain.kind = ObjectGain::Kind::Potion;
    gain.position = hero->transform().position();
    gain.potions = -1;
    gain.health = heal;
    // Told last, so listeners find the health, bag and cool-down already changed.
    ObjectReport::Tell(gain);
}

}  // namespace battle
