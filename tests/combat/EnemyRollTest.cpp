// The enemy of a level: base strength by level band, the level curve applied L
// times, the ranged draw and the boss.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/ActiveSpellManager.h"
#include "platform/engine/Random.h"

namespace {

using combat::ActiveSpellManager;
using combat::EnemyRoll;

// The multipliers are those of a single level; the test raises them to the power of the level
// itself.
struct RollCase {
    int level;
    float damageLo, damageHi;  // base range (integer draws), before the curve
    float healthLo, healthHi;
    float healthMult, damageMult;
};

class Roll : public testing::TestWithParam<RollCase> {};

TEST_P(Roll, BaseStrengthTimesTheLevelCurve) {
    const RollCase& c = GetParam();
    const auto [hm, dm] = ActiveSpellManager::LevelMultipliers(c.level);
    EXPECT_FLOAT_EQ(hm, c.healthMult);
    EXPECT_FLOAT_EQ(dm, c.damageMult);
    // At level 7 the health factor is 1.12 to the 7th, about 2.21, so a base of 25 to 31 becomes
    // about 55.3 to 68.5.
    const float hk = std::pow(hm, static_cast<float>(c.level));
    const float dk = std::pow(dm, static_cast<float>(c.level));
    // Both start beyond the wrong end, so the first roll replaces them.
    float seenLo = 1e9f, seenHi = 0;
    // Health has seven possible whole bases, so 300 seeds leave hardly a chance of missing an end,
    // and fixed seeds make the outcome the same on each run.
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        platform::Random::Seed(seed);
        const EnemyRoll r = ActiveSpellManager::RollEnemy(c.level, false);
        // A tenth of a percent of slack absorbs float rounding, since the curve may be multiplied
        // up step by step while the test uses pow.
        EXPECT_GE(r.damage, c.damageLo * dk * 0.999f);
        EXPECT_LE(r.damage, c.damageHi * dk * 1.001f);
        EXPECT_GE(r.health, c.healthLo * hk * 0.999f);
        EXPECT_LE(r.health, c.healthHi * hk * 1.001f);
        seenLo = std::min(seenLo, r.health);
        seenHi = std::max(seenHi, r.health);
        EXPECT_FLOAT_EQ(r.scale, 1);
    }
    // The slack is a hundredth of a base point. Neighbouring draws lie a whole point apart, so
    // only the end value itself can pass.
    EXPECT_NEAR(seenLo, c.healthLo * hk, 0.01f * hk) << "the low end is drawn";
    EXPECT_NEAR(seenHi, c.healthHi * hk, 0.01f * hk) << "the high end is drawn";
}

// level, damage base, health base, health multiplier, damage multiplier
INSTANTIATE_TEST_SUITE_P(Levels, Roll,
                         testing::Values(RollCase{1, 1, 3, 24, 30, 1.065f, 1.015f},
                                         RollCase{6, 1, 3, 24, 30, 1.065f, 1.015f},
                                         RollCase{7, 3, 5, 25, 31, 1.12f, 1.088f},
                                         RollCase{11, 3, 5, 25, 31, 1.194f, 1.163f},
                                         RollCase{16, 3, 5, 25, 31, 1.24f, 1.184f},
                                         RollCase{25, 3, 5, 25, 31, 1.25f, 1.21f},
                                         RollCase{33, 3, 5, 25, 31, 1.264f, 1.228f},
                                         RollCase{40, 3, 5, 25, 31, 1.268f, 1.24f}),
                         [](const auto& info) {
                             // Each level occurs once in the table, which keeps the generated
                             // names distinct, as the test library requires.
                             return "Level" + std::to_string(info.param.level);
                         });

TEST(Roll, HalfTheEnemiesShootWithAQuickerCooldownAndOneOfThreeEffects) {
    int ranged = 0;
    bool effects[3] = {};
    for (uint64_t seed = 1; seed <= 2000; ++seed) {
        platform::Random::Seed(seed);
        const EnemyRoll r = ActiveSpellManager::RollEnemy(3, false);
        // The cooldown and the effect are checked for shooters only.
        if (!r.isRange) continue;
        ++ranged;
        EXPECT_FLOAT_EQ(r.cd, 1.25f);
        // Asserted rather than expected, because the number indexes the array just below and a bad
        // one must stop the test first.
        ASSERT_GE(r.idEffect, 0);
        ASSERT_LT(r.idEffect, 3);
        effects[r.idEffect] = true;
    }
    // Over 2000 even draws the share strays by about 0.011 as a standard deviation, so 0.05 allows
    // more than four of them.
    EXPECT_NEAR(ranged / 2000.0, 0.5, 0.05);
    for (bool e : effects) EXPECT_TRUE(e);
}

// The factors are relative to the plain enemy of the same level, not to the base ranges.
struct BossCase {
    int level;
    float damageTimes, healthTimes;
};

class BossRoll : public testing::TestWithParam<BossCase> {};

TEST_P(BossRoll, TheBossIsLargerAndStronger) {
    const BossCase& c = GetParam();
    platform::Random::Seed(9);
    const EnemyRoll plain = ActiveSpellManager::RollEnemy(c.level, false);
    // The same seed gives both rolls the same base draws, so their ratio is the boss factor alone.
    // This needs the boss flag to leave the draws for damage and health in place.
    platform::Random::Seed(9);
    const EnemyRoll boss = ActiveSpellManager::RollEnemy(c.level, true);
    EXPECT_FLOAT_EQ(boss.scale, 1.7f);
    // Levels 10 and 11 pin the step: a plain damage of 5 becomes 20 for a boss at level 10, but a
    // plain 5 at level 11 would become 30.
    EXPECT_NEAR(boss.damage, plain.damage * c.damageTimes, 1e-3f);
    EXPECT_NEAR(boss.health, plain.health * c.healthTimes, 1e-2f);
}

// level, damage times, health times
INSTANTIATE_TEST_SUITE_P(Levels, BossRoll,
                         testing::Values(BossCase{1, 4, 3}, BossCase{10, 4, 3}, BossCase{11, 6, 5}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
