/*
 * A player's touch restarts the rocking and tries to open the barrel. The first opening rolls the
 * loot, credits it to the shared item lists, floats the gains and reports the outcome, even an
 * empty one. Amounts are drawn once in Start, so opening only decides whether they are given.
 * Update runs the rocking independently of the loot.
 */
#include "battle/BarrelScript.h"

#include <cmath>

#include "battle/ObjectPoints.h"
#include "battle/ObjectReport.h"
#include "combat/Hits.h"
#include "core/ItemList.h"
#include "dungeon/dungeonBuilderStarter.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider2D.h"
#include "presentation/VT.h"

namespace battle {

using combat::Hits;
using core::ItemList;

namespace {

constexpr float kRockSeconds = 0.45f;

int EngineDraw(int a, int b) {
    return platform::Random::Range(a, b);
}

}  // namespace

// Makes two draws on either path. With chanceGold 28, a first draw of 28 gives gold and 29 goes on
// to the goblin draw, so a goblin comes in 72% x 25% = 18% of rolls and nothing in 54%.
BarrelScript::Loot BarrelScript::Roll(int chanceGold, const Draw& draw) {
    Loot loot;
    if (draw(1, 101) <= chanceGold) {
        loot.gold = true;
        loot.runeUpgrades = draw(0, 2) == 1;
    } else {
        loot.goblin = draw(1, 101) <= kGoblinChance;
    }
    return loot;
}

std::string BarrelScript::MissingPoints() const {
    return battle::MissingPoints("hitPoint", hitPoint);
}

void BarrelScript::Awake() {
    if (const std::string missing = MissingPoints(); !missing.empty())
        platform::log::Error("Barrel \"" + gameObject()->name + "\": " + missing +
                             "; its gains float at the barrel itself");
}

void BarrelScript::Start() {
    // The upper bound is exclusive: 2 to 5 rune upgrades, and 1 to 3 gold below.
    amount = platform::Random::Range(2, 6);
    gold = platform::Random::Range(1, 4);
    chanceGold = 28;
}

void BarrelScript::OnTriggerEnter2D(platform::Collider2D* other) {
    if (!other || !other->CompareTag("Player")) return;
    *rock_ = 0;  // every bump rocks it, full or empty
    Open();
}

void BarrelScript::Open() {
    if (isOpen) return;
    const platform::Vec3 here = transform().position();
    const Loot loot = Roll(chanceGold, EngineDraw);
    ObjectGain gain;
    gain.kind = ObjectGain::Kind::Barrel;
    gain.position = here;
    if (loot.gold) {
        ItemList::goldList += static_cast<float>(gold);
        Hits::AddHit(PointOr(hitPoint[0], here), "+" + presentation::VT::StringTransformation(gold),
                     Hits::kYellow, 1.7f, "coin");
        gain.gold = static_cast<float>(gold);
        if (loot.runeUpgrades) {
            ItemList::runeUpgradeList += amount;
            gain.runeUpgrades = amount;
            // The upgrades are already credited; only their floating text waits, so it follows the
            // gold's.
            Invoke(
                "HitRuneUpg", [this] { HitRuneUpg(); }, 0.1f);
        }
    } else if (loot.goblin) {
        if (auto* starter = dungeon::dungeonBuilderStarter::instance) {
            starter->SpawnGoblin(here.x, here.y, here.z);
            // Reported only when a run setup was there to spawn it.
            gain.goblin = true;
        } else {
            platform::log::Warn("Barrel: no run setup to let a goblin out");
        }
    }
    isOpen = true;
    ObjectReport::Tell(gain);
}

void BarrelScript::HitRuneUpg() {
    Hits::AddHit(PointOr(hitPoint[1], transform().position()), "+" + std::to_string(amount),
                 Hits::kBlue, 1.7f, "RuneUpgrade");
}

void BarrelScript::Update() {
    if (*rock_ < 0) return;
    *rock_ += platform::Time::deltaTime();
    // Three half swings, shrinking to zero: at 0.075 s k is 1/6 and the angle 9 x 5/6 = 7.5
    // degrees; at k = 1/2 it is -4.5.
    const float k = platform::Clamp(*rock_ / kRockSeconds, 0, 1);
    // A damped rock about its foot: a few degrees either way.
    const float angle = 9 * (1 - k) * std::sin(k * 3.14159265f * 3);
    if (view) view->transform().localRotation = angle;
    if (k >= 1) {
        if (view) view->transform().localRotation = 0;
        *rock_ = -1;
    }
}

}  // namespace battle
