// How blows are taken: armour, the hero's dodge, the aura's own bite, and the
// boss' resistance by damage type.

#include <gtest/gtest.h>

#include <string>

#include "combat/ActiveSpellManager.h"
#include "combat/Character.h"
#include "combat/Hits.h"
#include "core/GameManager.h"
#include "core/TutorialFlags.h"
#include "platform/engine/Random.h"
#include "tests/combat/CombatWorld.h"

namespace {

using combat::Character;
using namespace combat_test;

// The field taken is what is left of amount after the reduction. The name becomes part of the
// test's name, so it must be unique and made of letters and digits.
struct ArmorCase {
    const char* name;
    float armor;
    int level;
    int heroClass;
    float amount;
    float taken;
};

class Armor : public testing::TestWithParam<ArmorCase> {};

TEST_P(Armor, ReducesByArmourOverArmourAndFiftyPerLevel) {
    const ArmorCase& c = GetParam();
    // At level 10 the warrior's cut is 100 / (100 + 500) x 88 = 14.67 percent, so 10 becomes
    // 8.533. At level 0 armour 40 is divided by itself, the full 88 percent applies and 1.2 is
    // left. The tolerance covers the rounding of the table.
    EXPECT_NEAR(Character::Reduced(c.amount, c.armor, c.level, c.heroClass), c.taken, 0.005f);
}

// name, armour, level, hero class, blow, taken
INSTANTIATE_TEST_SUITE_P(
    Cases, Armor,
    testing::Values(
        // r = 100 / 150 x 88 = 58.67
        ArmorCase{"WarriorHundredAtLevelOne", 100, 1, combat::kWarrior, 10, 4.133f},
        // r = 100 / 150 x 96 = 64
        ArmorCase{"ArcherHundredAtLevelOne", 100, 1, combat::kArcher, 10, 3.6f},
        ArmorCase{"DeeperLevelsWearArmourDown", 100, 10, combat::kWarrior, 10, 8.533f},
        ArmorCase{"NoArmourTakesAll", 0, 1, combat::kWarrior, 10, 10},
        // A level of 0 must not divide by zero.
        ArmorCase{"NoArmourAtLevelZero", 0, 0, combat::kWarrior, 10, 10},
        ArmorCase{"ArmourAtLevelZero", 40, 0, combat::kWarrior, 10, 1.2f}),
    [](const auto& info) { return std::string(info.param.name); });

// The hero has no colliders, so the damage comes from the direct TakeDamage calls and not from
// contacts.
class Taking : public testing::Test {
  protected:
    void SetUp() override {
        core::TutorialFlags::isOverTutBattle = true;
        core::GameManager::lvlGeneral = 1;
        hero = MakeHero({0, 0}, false);
        // The new hero is stepped before a test writes to it, so what its first frames set cannot
        // replace the test's values.
        Frames(2);
    }
    Character* hero = nullptr;
};

TEST_F(Taking, AWarriorWithHundredArmourLosesFourPointOneThree) {
    combat::ActiveSpellManager::mainDef = 125;  // armour 125 x 0.8 = 100
    // The defence is a static value that reaches the hero's armour during a frame. Without this
    // step the blow would meet the old armour, which is why the next line asserts it first.
    Frames(1);
    ASSERT_FLOAT_EQ(hero->armor, 100);
    // Cleared after the frame, because a frame works the chance out again from agility. A miss
    // would leave the health whole and spoil the figure below.
    hero->dodgeChance = 0;
    combat::ActiveSpellManager::mainAgility = 0;
    const float before = hero->curHealth = hero->StartHealth = 100;
    hero->TakeDamage(10, 0);
    EXPECT_NEAR(before - hero->curHealth, 4.133f, 0.005f);
    // No frame runs between the blow and this check, so the timer still holds its full 3.
    EXPECT_FLOAT_EQ(hero->timerCombat, 3);
}

TEST_F(Taking, TheAurasOwnBiteIgnoresArmour) {
    // The armour is 100 again, with which an ordinary blow of 6 would take only about 2.48. Losing
    // the whole 6 shows that armour was passed over.
    combat::ActiveSpellManager::mainDef = 125;
    Frames(1);
    hero->curHealth = hero->StartHealth = 100;
    hero->TakeDamage(6, combat::kTypeAura);
    EXPECT_FLOAT_EQ(hero->curHealth, 94);
}

TEST_F(Taking, AFallenCharacterTakesNothing) {
    hero->curHealth = 0;
    // Set to zero first, so a blow that started the combat timer would be seen.
    hero->timerCombat = 0;
    hero->TakeDamage(10, 0);
    EXPECT_FLOAT_EQ(hero->curHealth, 0);
    EXPECT_FLOAT_EQ(hero->timerCombat, 0) << "not even counted as combat";
}

// The dodge roll R(1, 101) misses below the chance: with 10 a roll of 9 misses and
// 10 hits. The seeds that give those rolls are found first, then replayed.
TEST_F(Taking, AnArcherWithDodgeTenMissesOnRollsOneToNine) {
    combat::ActiveSpellManager::heroClass = combat::kArcher;
    combat::ActiveSpellManager::mainAgility = 100;  // dodge 10
    // Agility 100 becomes a dodge chance of 10 in this frame. The loop's boundary between 9 and 10
    // rests on it, so it is asserted.
    Frames(1);
    ASSERT_FLOAT_EQ(hero->dodgeChance, 10);
    // Indexed by the roll itself. The upper bound of Range is exclusive, so rolls run from 1 to
    // 100 and entry 0 stays unused.
    int checked[101] = {};
    for (uint64_t seed = 1; seed < 4000; ++seed) {
        platform::Random::Seed(seed);
        const int roll = platform::Random::Range(1, 101);
        if (roll != 1 && roll != 9 && roll != 10 && roll != 100) continue;
        // The count is read before it is raised: the first seed for a roll goes on to the blow,
        // later ones are skipped.
        if (checked[roll]++) continue;
        hero->curHealth = hero->StartHealth = 100;
        // Seeding again rewinds the generator, so TakeDamage draws the roll just seen. This holds
        // only while the dodge is the first draw TakeDamage makes; an earlier draw would shift it.
        platform::Random::Seed(seed);
        hero->TakeDamage(10, 0);
        EXPECT_EQ(hero->curHealth == 100, roll < 10) << "roll " << roll;
        EXPECT_FLOAT_EQ(hero->timerCombat, 3) << "a miss is combat too";
    }
    // Without this the test would pass even if the seeds never gave one of the four rolls.
    for (int r : {1, 9, 10, 100}) EXPECT_TRUE(checked[r]) << "no seed rolled " << r;
}

struct ResistCase {
    const char* name;
    int ability;  // 0 magic, 1 physical, 2 poison
    int type;
    bool resisted;
};

class BossResistance : public testing::TestWithParam<ResistCase> {};

TEST_P(BossResistance, ThirtyPercentOffTheTypesOfItsAbility) {
    const ResistCase& c = GetParam();
    core::TutorialFlags::isOverTutBattle = true;
    // Made as a plain enemy; the flag set on the next line is what turns it into a boss.
    Character* boss = MakeEnemy({5, 5}, combat::kWarrior, false);
    boss->isBoss = true;
    Character::idSpellBoss = c.ability;
    Character::valueBoss = 30;
    Frames(2);
    // Set after the frames so that stepping cannot replace it. With 30 percent off, a blow of 100
    // takes 70 and leaves 930.
    boss->curHealth = boss->StartHealth = 1000;
    boss->TakeDamage(100, c.type);
    EXPECT_NEAR(1000 - boss->curHealth, c.resisted ? 70 : 100, 0.01f);
    // Asks the rule directly as well, so a failure shows whether the type table or the blow's use
    // of it is at fault.
    EXPECT_EQ(Character::BossResists(c.type, c.ability), c.resisted);
}

// name, ability, damage type, resisted
INSTANTIATE_TEST_SUITE_P(Cases, BossResistance,
                         testing::Values(ResistCase{"PhysicalExplosion", 1, 1, true},
                                         ResistCase{"PhysicalBleeding", 1, 8, true},
                                         ResistCase{"PhysicalTakesMagicInFull", 1, 2, false},
                                         ResistCase{"PhysicalTakesTheBasicBlowInFull", 1, 0, false},
                                         ResistCase{"MagicEnergy", 0, 2, true},
                                         ResistCase{"MagicStream", 0, 4, true},
                                         ResistCase{"MagicTakesPoisonInFull", 0, 5, false},
                                         ResistCase{"PoisonAura", 2, 5, true},
                                         ResistCase{"PoisonDrain", 2, 9, true},
                                         ResistCase{"PoisonTakesExplosionInFull", 2, 1, false},
                                         ResistCase{"NoAbility", 7, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BossResistanceOnly, APlainEnemyResistsNothing) {
    core::TutorialFlags::isOverTutBattle = true;
    Character* e = MakeEnemy({5, 5}, combat::kWarrior, false);
    // The same ability and value as a physical boss, which would lose only 70 to type 1. Here
    // isBoss is not set, so the full 100 is taken.
    Character::idSpellBoss = 1;
    Character::valueBoss = 30;
    Frames(2);
    e->curHealth = e->StartHealth = 1000;
    // Given a value after the frames, so that the drop to zero can only come from the blow.
    Character::notBattleTimer = 2;
    e->TakeDamage(100, 1);
    EXPECT_FLOAT_EQ(e->curHealth, 900);
    EXPECT_FLOAT_EQ(Character::notBattleTimer, 0) << "a hit on an enemy ends the truce";
}

}  // namespace
