/*
 * Rolls a chest's luck when it starts, waits for the hero's touch, then hands out the gains once
 * and floats them as texts. Start draws the rolls and picks the look, Update lowers a final chest
 * and plays the bounce, and both trigger callbacks lead to ChestOpen, which chooses the ordinary
 * or the final opening. Either opening ends in Opened and one ObjectGain sent to ObjectReport. The
 * landing point and the gear hook are static, shared by all chests; MakeFinal must run before
 * Start, which reads finalChest.
 */
#include "battle/ChestScript.h"

#include <cmath>

#include "battle/ObjectPoints.h"
#include "battle/ObjectReport.h"
#include "combat/Hits.h"
#include "core/Currency.h"
#include "core/GameManager.h"
#include "core/ItemList.h"
#include "core/RunReport.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ProbabilityArmor.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "presentation/SoundManager.h"

namespace battle {

using combat::Hits;
using core::ItemList;
using platform::Vec3;

Vec3 ChestScript::finalChestCoord;
std::function<void()> ChestScript::armorFinal;

namespace {

// Both statics outlive a chest, so a reset drops the old landing point and hook;
// GameManager::Connect has to set the hook again.
const platform::ClassState::Registrar kReset("ChestScript", [] {
    ChestScript::finalChestCoord = {};
    ChestScript::armorFinal = nullptr;
});

constexpr const char* kRuneNames[3] = {"Rare Rune", "Epic Rune", "Legendary Rune"};
constexpr const char* kRuneIcons[3] = {"Rune0", "Rune1", "Rune2"};
// Kinds of the legendary piece the third rune gives, by R(0, 5).
constexpr const char* kLegendaryKinds[5] = {"Helmet", "Armor", "Shield", "Sword", "Bow"};
// Seconds between two texts that float from the same point, so they do not cover
// each other.
constexpr float kTextGap = 0.3f;
constexpr float kPopSeconds = 0.25f;

// Steps along the straight line, depth included. When the rest fits in one step it returns `to`
// itself, so Update may compare coordinates exactly. In a 0.02 s frame the final chest's step is
// 14 * 0.02 = 0.28, so from 0.2 away it lands on the point.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    const Vec3 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= maxStep || len == 0) return to;
    return from + d * (maxStep / len);
}

int EngineDraw(int a, int b) {
    return platform::Random::Range(a, b);
}

}  // namespace

// The two ranges of chanceParts overlap: 35 gives both parts and upgrades, 20 gives parts with
// perhaps the bonus, 60 gives only upgrades. No value misses both, so an ordinary chest is not
// empty.
ChestScript::Loot ChestScript::OrdinaryLoot(int chance, int chanceParts, const Draw& draw) {
    Loot loot;
    loot.potion = chance <= 30;
    if (chanceParts <= 40) {
        loot.spareParts = draw(1, 3);
        if (draw(0, 2) == 1) loot.bonusRuneUpgrades = draw(2, 5);
    }
    if (chanceParts > 30) loot.runeUpgrades = draw(1, 4);
    return loot;
}

// Of 100 equal rolls, 65 give rune 0, 24 rune 1 and 11 rune 2. The result indexes kRuneNames and
// kRuneIcons, so it must stay within 0 to 2.
int ChestScript::RuneFor(int curRuneChance) {
    if (curRuneChance <= 65) return 0;
    if (curRuneChance <= 89) return 1;
    return 2;
}

std::string ChestScript::MissingPoints() const {
    return battle::MissingPoints("point", point);
}

Vec3 ChestScript::At(int i) const {
    return PointOr(point[static_cast<size_t>(i)], transform().position());
}

void ChestScript::Awake() {
    if (const std::string missing = MissingPoints(); !missing.empty())
        platform::log::Error("Chest \"" + gameObject()->name + "\": " + missing +
                             "; its gains float at the chest itself");
}

void ChestScript::Start() {
    _sprite = GetComponent<platform::SpriteRenderer>();
    // All four are drawn for either kind of chest, though a final one uses only chanceRune and
    // curRuneChance, so both kinds take the same number of draws here.
    chance = platform::Random::Range(1, 101);
    chanceRune = platform::Random::Range(1, 101);
    chanceParts = platform::Random::Range(1, 101);
    curRuneChance = platform::Random::Range(1, 101);
    isOpen = false;
    platform::Transform& t = transform();
    t.localPosition.z = kDepth;
    if (effectFinal) effectFinal->SetActive(finalChest);
    if (effect) effect->SetActive(!finalChest);
    if (finalChest && _sprite && closedFinal) _sprite->sprite = closedFinal;
    if (landingMark) landingMark->SetActive(finalChest);
    lvlArmor = core::GameManager::lvlGeneral;
}

void ChestScript::Update() {
    platform::Transform& t = transform();
    if (finalChest) {
        const Vec3 target{finalChestCoord.x, finalChestCoord.y, kLandedDepth};
        t.SetPosition(MoveTowards(t.position(), target, kFallSpeed * platform::Time::deltaTime()));
    }
    // Exactly there: the fall ends on the point itself.
    isGrounded = t.position().y == finalChestCoord.y;
    if (finalChest && landingMark) {
        if (isGrounded) {
            landingMark->SetActive(false);
        } else {
            // The shadow on the floor grows as the chest comes down.
            const float left =
                platform::Clamp((t.position().y - finalChestCoord.y) / kDropHeight, 0, 1);
            // The scale is 0.35 at 10 units up and 1 at the floor; at 5 units `left` is 0.5 and
            // the scale 0.675.
            const float s = 0.35f + 0.65f * (1 - left);
            landingMark->transform().SetPosition(
                {finalChestCoord.x, finalChestCoord.y, landingMark->transform().position().z});
            landingMark->transform().localScale = {s, s};
        }
    }
    if (*pop_ >= 0) {
        // The lid flies up: a short bounce of the whole chest.
        *pop_ += platform::Time::deltaTime();
        const float k = platform::Clamp(*pop_ / kPopSeconds, 0, 1);
        // Half a sine wave: in the middle, after 0.125 s, the chest is 1.18 wide and 0.82 high.
        // The last step sets the scale to exactly 1, so no rounding stays behind.
        const float s = 1 + 0.18f * std::sin(k * 3.14159265f);
        t.localScale = {s, 2 - s};
        if (k >= 1) {
            t.localScale = {1, 1};
            *pop_ = -1;
        }
    }
}

void ChestScript::OnTriggerEnter2D(platform::Collider2D* other) {
    if (other && other->CompareTag("Player")) ChestOpen();
}

void ChestScript::OnTriggerStay2D(platform::Collider2D* other) {
    // The hero may already stand where the final chest lands.
    if (other && other->CompareTag("Player")) ChestOpen();
}

void ChestScript::ChestOpen() {
    if (isOpen) return;
    if (finalChest) {
        // A touch in mid-fall leaves isOpen false, so OnTriggerStay2D can try again after the
        // landing.
        if (isGrounded) OpenFinal();
        return;
    }
    OpenOrdinary();
}

void ChestScript::OpenOrdinary() {
    if (_sprite && openChest) _sprite->sprite = openChest;
    isOpen = true;
    ObjectGain gain;
    gain.kind = ObjectGain::Kind::Chest;
    gain.position = transform().position();
    // The potion goes straight into the bag, not into the ItemList totals paid at the run's end.
    // The limit repeats the one in OrdinaryLoot, so change both together.
    if (chance <= 30) {
        items::Inventory::AddItem("HealthPotion", 1);
        Hits::AddHit(At(2), "+1", Hits::kGreen, 2, "healthPotion");
        gain.potions = 1;
    }
    // The table's draws in its order, each shown as it is drawn.
    const Loot loot = OrdinaryLoot(chance, chanceParts, EngineDraw);
    if (loot.spareParts > 0) {
        ItemList::sparePartsList += loot.spareParts;
        Hits::AddHit(At(1), "+" + std::to_string(loot.spareParts), Hits::kYellow, 2, "spareParts");
        gain.spareParts = loot.spareParts;
    }
    int shown = 0;
    // Both amounts float from point 0. With a bonus of 3 and then 2, "+3" shows at once and "+2"
    // after 0.3 s; a lone amount shows at once. The totals are raised before the delayed text is
    // set up, so they do not depend on it.
    for (int amount : {loot.bonusRuneUpgrades, loot.runeUpgrades}) {
        if (amount <= 0) continue;
        ItemList::runeUpgradeList += amount;
        gain.runeUpgrades += amount;
        const std::string text = "+" + std::to_string(amount);
        const Vec3 at = At(0);
        if (shown++ == 0)
            Hits::AddHit(at, text, Hits::kBlue, 1.7f, "RuneUpgrade");
        else
            Invoke(
                "RuneUpgrade",
                [at, text] { Hits::AddHit(at, text, Hits::kBlue, 1.7f, "RuneUpgrade"); }, kTextGap);
    }
    if (effect) effect->SetActive(false);
    Opened();
    ObjectReport::Tell(gain);
}

void ChestScript::OpenFinal() {
    isOpen = true;
    ObjectGain gain;
    gain.kind = ObjectGain::Kind::FinalChest;
    gain.position = transform().position();
    // Emptied first, so that an opening without gear cannot show or report the name of an earlier
    // piece.
    items::ProbabilityArmor::equipName.clear();
    if (core::GameManager::isActiveRune[2]) {
        const char* kind = kLegendaryKinds[platform::Random::Range(0, 5)];
        items::ItemCatalogue::keyItem.clear();
        items::ProbabilityArmor::ArmorAsReward(kind, "Legendary", false);
        // Reported as the level's own reward is (ArmorFinal): the run report lists it.
        core::RunReport::Emit("final_reward", {{"level", core::GameManager::lvlGeneral},
                                               {"item", items::ItemCatalogue::keyItem}});
    } else if (armorFinal) {
        armorFinal();
    } else {
        platform::log::Warn("Final chest: no level reward is connected; no gear granted");
    }
    // Copied here because HitsArmorName clears the name below.
    gain.item = items::ProbabilityArmor::equipName;
    if (chanceRune <= kRuneChance) {
        const int id = RuneFor(curRuneChance);
        core::Currency::PlusRune(id, 1, true);
        core::RunReport::Emit("rune_found", {{"rune", id}, {"runes", 1}}, {{"runesFound", 1}});
        // The texts are staggered: the gear name at once, the rune after 0.3 s, the upgrades after
        // 0.6 s. The gains themselves are booked right away.
        Invoke(
            "Rune",
            [this, id] { Hits::AddHit(At(1), kRuneNames[id], Hits::kWhite, 2, kRuneIcons[id]); },
            kTextGap);
        gain.rune = id;
    }
    const int c = platform::Random::Range(5, 10);
    const Vec3 at = At(2);
    Invoke(
        "RuneUpgrade",
        [at, c] { Hits::AddHit(at, "+" + std::to_string(c), Hits::kBlue, 1.7f, "RuneUpgrade"); },
        2 * kTextGap);
    ItemList::runeUpgradeList += c;
    gain.runeUpgrades = c;
    if (_sprite && openFinal) _sprite->sprite = openFinal;
    if (effectFinal) effectFinal->SetActive(false);
    HitsArmorName();
    Opened();
    ObjectReport::Tell(gain);
}

void ChestScript::Opened() {
    presentation::SoundManager::Play(presentation::Sound::Upgrade);
    *pop_ = 0;
    if (impactEffect.empty()) return;
    // The effect becomes the chest's sibling, not its child, so the bounce does not stretch it.
    platform::Transform* parent = transform().parent();
    if (platform::GameObject* fx = platform::Resources::Instantiate(impactEffect, parent)) {
        const Vec3 p = transform().position();
        fx->transform().SetPosition({p.x, p.y, fx->transform().position().z});
        fx->transform().localRotation = -2;
    }
}

// `name` is a reference, so clearing it empties equipName itself and a second call floats nothing.
void ChestScript::HitsArmorName() {
    std::string& name = items::ProbabilityArmor::equipName;
    if (name.empty()) return;
    Hits::AddHit(At(0), name, Hits::kWhite, 2, items::ProbabilityArmor::typeFotHits);
    name.clear();
}

// Nothing changes when it returns false. The landing point is shared, so marking a second chest
// would redirect a first one still falling.
bool ChestScript::MakeFinal(platform::GameObject* chest, Vec3 landing) {
    auto* c = chest ? chest->GetComponent<ChestScript>() : nullptr;
    if (!c) return false;
    c->finalChest = true;
    finalChestCoord = landing;
    return true;
}

}  // namespace battle
