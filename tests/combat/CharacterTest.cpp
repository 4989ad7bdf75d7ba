// The character component by itself: the chase band, an archer's reach, the
// truce at the start, stun and bleeding, the hero's regeneration, the hero's
// targets from its attack areas, the depth rule of a touching pair, the arena's
// carried health, and death.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/ActiveSpellManager.h"
#include "combat/Character.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "core/TutorialFlags.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/Collider2D.h"
#include "tests/combat/CombatWorld.h"

namespace {

using combat::Character;
using namespace combat_test;
using platform::Vec2;

// The fixture marks the battle tutorial as over, since enemies near the start would otherwise
// leave, and sets the general level to 1. The tests make a hero and enemies, run a few frames so
// that these finish their own start, then overwrite fields such as health, timers or targets and
// let time pass. Results are read from the same fields or from the static hooks onDamaged,
// onKilled and onDeath. That order matters: health set before the first frames could be replaced
// by the character's start.
class Fight : public testing::Test {
  protected:
    void SetUp() override {
        core::TutorialFlags::isOverTutBattle = true;
        core::GameManager::lvlGeneral = 1;
    }
};

// One distance from the hero and the behaviour it leads to. An enemy inside the band chases and
// comes closer; one outside it, too far or too near, ends up standing at its home.
struct BandCase {
    const char* name;
    Vec2 offset;  // enemy from hero
    bool chases;
    bool movesTowardsHero;
    bool walksHome;
};

class ChaseBand : public Fight, public testing::WithParamInterface<BandCase> {};

TEST_P(ChaseBand, ChasesWithinElevenAndWalksHomeOutside) {
    const BandCase& c = GetParam();
    Character* hero = MakeHero({0, 0}, false);
    Character* e = MakeEnemy(c.offset, combat::kWarrior, false);
    Frames(3);
    // Set away from home: walking home shows as moving back.
    const Vec2 home = e->startPos;
    // Distances are the sum of both axes, not the straight line: {8, 4} counts as 12 and is
    // outside the band of 11, though it is only about 8.9 away as the crow flies. {0.2, 0.2}
    // counts as 0.4, below the lower edge of a half.
    const float before = Manhattan(hero, e);
    Frames(30);
    EXPECT_EQ(e->needFindPlayer, c.chases) << c.name;
    const float after = Manhattan(hero, e);
    if (c.movesTowardsHero) {
        // Half a second of chasing must gain clearly more than jitter, hence 0.3; the enemies that
        // stay get a leeway of 0.05.
        EXPECT_LT(after, before - 0.3f) << c.name;
    } else {
        EXPECT_GE(after, before - 0.05f) << c.name;
    }
    if (c.walksHome) {
        // Compared exactly, so an enemy at home must not drift at all.
        EXPECT_EQ(e->transform().position().xy(), home) << c.name;
        EXPECT_EQ(e->rig()->facing(), combat::Facing::Right) << "idle at home faces right";
    }
}

// name, enemy offset, chases, moves closer, at home
INSTANTIATE_TEST_SUITE_P(
    Distances, ChaseBand,
    testing::Values(BandCase{"TwelveAway", {8, 4}, false, false, true},
                    BandCase{"FiveAway", {3, 2}, true, true, false},
                    BandCase{"JustInsideEleven", {10.9f, 0}, true, true, false},
                    BandCase{"CloserThanHalf", {0.2f, 0.2f}, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fight, AnEnemyAwayFromHomeOutsideTheBandWalksBack) {
    Character* hero = MakeHero({0, 0}, false);
    Character* e = MakeEnemy({20, 0}, combat::kWarrior, false);
    Frames(2);
    // Home is at 20 and 14 is still beyond the band of 11, so the hero does not draw it and x has
    // to grow again.
    e->transform().SetPosition({14, 0, e->transform().position().z});  // pushed, 14 away
    Frames(10);
    EXPECT_FALSE(e->needFindPlayer);
    EXPECT_GT(e->transform().position().x, 14) << "on its way home";
    EXPECT_EQ(e->rig()->facing(), combat::Facing::Right);
    (void)hero;
}

// A distance along one axis and whether the archer still has its target afterwards; exactly 10
// already loses it.
struct ArcherCase {
    const char* name;
    float distance;
    bool keepsTarget;
};

class ArcherReach : public Fight, public testing::WithParamInterface<ArcherCase> {};

TEST_P(ArcherReach, KeepsTheHeroUpToTenAndShootsOnCooldown) {
    const ArcherCase& c = GetParam();
    Character* hero = MakeHero({0, 0}, false);
    Character* a = MakeEnemy({c.distance, 0}, combat::kArcher, false);
    Frames(2);
    a->isRange = false;
    a->damage = 5;
    // The target is given by hand, so the test is about keeping it, not about finding it.
    a->Enemy = hero;
    hero->curHealth = hero->StartHealth = 1000;
    Seconds(3.2f);  // a little over two cooldowns of 1.5 s
    EXPECT_EQ(static_cast<bool>(a->Enemy), c.keepsTarget) << c.name;
    // 3.2 s hold two full cooldowns of 1.5 s, so at least 10 health is lost; an archer that
    // dropped its target must not have hit even once.
    if (c.keepsTarget)
        EXPECT_GE(1000 - hero->curHealth, 10) << "at least two blows of 5";
    else
        EXPECT_FLOAT_EQ(hero->curHealth, 1000);
}

// name, distance, keeps the target
INSTANTIATE_TEST_SUITE_P(Distances, ArcherReach,
                         testing::Values(ArcherCase{"EightAway", 8, true},
                                         ArcherCase{"TenAway", 10, false},
                                         ArcherCase{"TwelveAway", 12, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fight, EnemiesInContactDoNotStrikeDuringTheTruce) {
    Character* hero = MakeHero({0, 0}, false);
    Character* e = MakeEnemy({1, 0}, combat::kWarrior, false);
    Frames(2);
    e->isRange = false;
    e->damage = 5;
    hero->curHealth = hero->StartHealth = 1000;
    // The truce timer is static, one for all characters, so setting it here holds back every
    // enemy.
    Character::notBattleTimer = 2;
    e->Enemy = hero;
    Seconds(1.9f);
    // The target is set again so that the enemy surely has one when the truce runs out 0.1 s
    // later.
    e->Enemy = hero;
    EXPECT_FLOAT_EQ(hero->curHealth, 1000) << "no blow in the first 2 s";
    // Now 2.7 s in all, which leaves 0.7 s after the truce for a first blow.
    Seconds(0.8f);
    EXPECT_LT(hero->curHealth, 1000) << "then it strikes";
}

TEST_F(Fight, AStunnedEnemyNeitherMovesNorStrikesUntilTheStunEnds) {
    Character* hero = MakeHero({0, 0}, false);
    Character* e = MakeEnemy({4, 0}, combat::kWarrior, false);
    Frames(2);
    e->isRange = false;
    hero->curHealth = hero->StartHealth = 1000;
    e->stunTimer = 1;
    Frames(1);
    // Taken after the first stunned frame, so a step made before the stun took hold does not count
    // as movement.
    const Vec2 at = e->transform().position().xy();
    Seconds(0.8f);
    EXPECT_TRUE(e->inStun);
    EXPECT_TRUE(e->stunMark && e->stunMark->activeSelf()) << "the stars show";
    EXPECT_EQ(e->transform().position().xy(), at);
    // The stun of 1 s has run 0.8 s so far; this brings it to 1.3 s, past its end.
    Seconds(0.5f);
    EXPECT_FALSE(e->inStun);
    // The mark is only switched off, not destroyed, so it can still be read here.
    EXPECT_FALSE(e->stunMark->activeSelf());
    Seconds(0.5f);
    EXPECT_LT(e->transform().position().x, at.x) << "chasing again";
}

TEST_F(Fight, BleedingTicksOnceASecondForFiveSeconds) {
    MakeHero({0, 0}, false);
    // Thirty units away the enemy is outside the chase band, so bleeding is the only source of
    // damage.
    Character* e = MakeEnemy({30, 0}, combat::kWarrior, false);
    Frames(2);
    e->curHealth = e->StartHealth = 100;
    std::vector<float> blows;
    Character::onDamaged.push_back([&](Character& c, float a) {
        if (&c == e) blows.push_back(a);
    });
    e->bleedTimer = 5;
    e->bleedSecTimer = 1;
    e->bleedDamage = 4;
    // With blows at about 0, 1, 2, 3 and 4 s the timer of 5 s is used up before a sixth; the two
    // extra seconds would reveal one. Five times 4 takes the health from 100 to 80.
    Seconds(7);
    ASSERT_EQ(blows.size(), 5u) << "one at once, then once a second while it bleeds";
    for (float b : blows) EXPECT_FLOAT_EQ(b, 4);
    EXPECT_FLOAT_EQ(e->curHealth, 80);
    EXPECT_FALSE(e->inBleed);
}

struct RegenCase {
    const char* name;
    int heroClass;
    bool arena;
    float healthAfterSixSeconds;  // from 100 of 200
};

class Regeneration : public Fight, public testing::WithParamInterface<RegenCase> {};

TEST_P(Regeneration, EveryThreeSecondsOutOfCombatAndNeverInTheArena) {
    const RegenCase& c = GetParam();
    core::GameManager::arena = c.arena;
    combat::ActiveSpellManager::heroClass = c.heroClass;
    Character* hero = MakeHero({0, 0}, false);
    hero->StartHealth = 200;
    // The hero fills its health in its first frames, so the 100 is set only after them.
    Frames(3);
    hero->curHealth = 100;
    hero->healthTimer = 3;
    // Just over two intervals of 3 s. The warrior gains 5% of 200 twice, 100 + 2 * 10 = 120, and
    // the archer 8% twice, 100 + 2 * 16 = 132.
    Seconds(6.1f);
    EXPECT_NEAR(hero->curHealth, c.healthAfterSixSeconds, 0.01f) << c.name;
}

// name, class, arena, health after 6 s from 100 of 200
INSTANTIATE_TEST_SUITE_P(
    Cases, Regeneration,
    testing::Values(RegenCase{"WarriorFivePercent", combat::kWarrior, false, 120},
                    RegenCase{"ArcherEightPercent", combat::kArcher, false, 132},
                    RegenCase{"NoneInTheArena", combat::kWarrior, true, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fight, AHitPausesRegenerationForThreeSeconds) {
    Character* hero = MakeHero({0, 0}, false);
    hero->StartHealth = 200;
    Frames(3);
    hero->curHealth = 100;
    hero->healthTimer = 3;
    Seconds(2);
    hero->TakeDamage(1, combat::kTypeAura);  // the count stops at about 1 s left
    // Combat holds the count for 3 s after the hit, then 0.5 s of the remaining second passes, so
    // the tick is still about 0.5 s away.
    Seconds(3.5f);
    EXPECT_FLOAT_EQ(hero->curHealth, 99) << "no tick while in combat";
    Seconds(1.2f);
    // The last half second is over, and 5% of 200 is added to the 99.
    EXPECT_FLOAT_EQ(hero->curHealth, 109);
}

TEST_F(Fight, TheFirstHitOnAHealthyHeroIsNotHealedAtOnce) {
    Character* hero = MakeHero({0, 0}, false);
    hero->StartHealth = 200;
    Frames(3);
    // At full health the timer rests at 0, so a tick is due at once; only the combat pause keeps
    // it from undoing the blow.
    ASSERT_FLOAT_EQ(hero->healthTimer, 0);
    hero->TakeDamage(10, combat::kTypeAura);
    Seconds(2.9f);
    EXPECT_FLOAT_EQ(hero->curHealth, 190) << "in combat: no tick";
    Seconds(0.3f);
    // At 3.2 s the pause has ended, and the waiting tick gives back 10 without a new interval of 3
    // s.
    EXPECT_FLOAT_EQ(hero->curHealth, 200) << "healed once the combat is over";
}

TEST_F(Fight, AFallenHeroIsNeverHealed) {
    Character* hero = MakeHero({0, 0}, false);
    hero->StartHealth = 200;
    Frames(3);
    int deaths = 0;
    Character::onDeath.push_back([&](Character& c) {
        ++deaths;
        EXPECT_FLOAT_EQ(c.curHealth, 0);
    });
    platform::Ref<Character> ref(hero);
    // Health is set directly instead of through TakeDamage, so the hero has to notice its own
    // death. Its regeneration timer may already stand at 0, which is why a healing tick could
    // bring it back if the fallen were not left out.
    hero->curHealth = 0;
    Seconds(0.5f);
    // The object outlives its death by the length of the fall; two seconds after the death it is
    // destroyed, and onDeath has run exactly once.
    ASSERT_TRUE(ref) << "the fall plays";
    EXPECT_FLOAT_EQ(hero->curHealth, 0);
    Seconds(1.5f);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(ref);
}

struct ArenaCase {
    const char* name;
    bool arena;
    bool afterResp;
    float stored;
    float expected;  // of a maximum of 300
};

class ArenaHealth : public Fight, public testing::WithParamInterface<ArenaCase> {};

TEST_P(ArenaHealth, TheSecondStageCarriesTheStoredHealthPlusAThird) {
    const ArenaCase& c = GetParam();
    core::GameManager::arena = c.arena;
    Character::afterResp = c.afterResp;
    core::GameGPS::SetFloat(Character::kArenaHealthKey, c.stored);
    Character* hero = MakeHero({0, 0}, false);
    // Set before the first frames, because the starting health is worked out from this maximum
    // during them.
    hero->StartHealth = 300;
    hero->healthTimer = 3;
    Frames(4);
    // The added third is 33%: 50 + 99 = 149 of 300. With 250 stored the sum of 349 is cut to 300,
    // and a stored 0 means a full start rather than 99.
    EXPECT_NEAR(hero->curHealth, c.expected, 0.01f) << c.name;
    // The flag is cleared by the start in every case, so a respawn affects only one start.
    EXPECT_FALSE(Character::afterResp);
}

// name, arena, after a respawn, stored health, health at the start (of 300)
INSTANTIATE_TEST_SUITE_P(Cases, ArenaHealth,
                         testing::Values(ArenaCase{"Dungeon", false, false, 50, 300},
                                         ArenaCase{"ArenaStoredPlusAThird", true, false, 50, 149},
                                         ArenaCase{"ArenaNeverAboveTheMaximum", true, false, 250,
                                                   300},
                                         ArenaCase{"ArenaNothingStored", true, false, 0, 300},
                                         ArenaCase{"ArenaAfterARespawn", true, true, 50, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fight, AHeroWithoutDefenceStillStartsWithFullHealth) {
    Character* hero = MakeHero({0, 0}, false);
    Frames(40);  // the wait for the equipment's stats is bounded
    EXPECT_FLOAT_EQ(hero->curHealth, 100);
    EXPECT_FLOAT_EQ(hero->StartHealth, 100);
}

TEST_F(Fight, TheHerosTargetsAreTheEnemiesInTheAreaItFaces) {
    Character* hero = MakeHero({0, 0});
    hero->StartHealth = 1000;
    Character* right = MakeEnemy({1.1f, 0.1f});
    Character* below = MakeEnemy({0, -1.05f});
    Frames(1);
    // Otherwise both would walk up to the hero and leave the areas they were placed in.
    for (Character* e : {right, below}) e->maxDistance = 0;  // they stand still
    Frames(2);
    hero->rig()->SetFacing(combat::Facing::Right);
    Frames(3);
    // Both enemies are close enough to be hit, but only the area on the faced side is enabled, so
    // turning swaps the target instead of adding one.
    ASSERT_EQ(hero->Enemies.size(), 1u);
    EXPECT_EQ(hero->Enemies[0].get(), right);
    EXPECT_TRUE(hero->AreaFor(combat::Facing::Right)->enabled());
    EXPECT_FALSE(hero->AreaFor(combat::Facing::Down)->enabled());
    hero->rig()->SetFacing(combat::Facing::Down);
    Frames(3);
    ASSERT_EQ(hero->Enemies.size(), 1u);
    EXPECT_EQ(hero->Enemies[0].get(), below);
}

TEST_F(Fight, ATouchingEnemyTargetsTheHeroAndTheHeroStandsBeforeOrBehindIt) {
    Character* hero = MakeHero({0, 10});
    Character* e = MakeEnemy({0, 11.05f});
    Frames(1);
    e->maxDistance = 0;
    Frames(3);
    // No target was set by hand: it comes from the touch alone.
    EXPECT_EQ(e->Enemy.get(), hero);
    // Hero below the enemy: drawn in front (nearer), the enemy faces down.
    EXPECT_NEAR(hero->transform().position().z, e->transform().position().z - 0.1f, 1e-4f);
    EXPECT_EQ(e->rig()->facing(), combat::Facing::Down);
    // Hero a full unit above: behind it, the enemy faces up.
    hero->transform().SetPosition({0, 12.05f, hero->transform().position().z});
    // Both are moved, to 1.05 apart as before but with the hero on top, so they still touch and
    // only the order is reversed.
    e->transform().SetPosition({0, 11.0f, e->transform().position().z});
    Frames(3);
    EXPECT_NEAR(hero->transform().position().z, e->transform().position().z + 0.1f, 1e-4f);
    EXPECT_EQ(e->rig()->facing(), combat::Facing::Up);
    // Both stay nearer than anything lying on the floor (coins lie at -4).
    EXPECT_LT(hero->transform().position().z, -4);
    // Three units apart the touch ends, and the target has to go with it.
    hero->transform().SetPosition({0, 14, hero->transform().position().z});
    Frames(3);
    EXPECT_FALSE(e->Enemy) << "out of reach";
}

// A pack crowding the hero against a wall of single tiles (as the level builds
// its walls) while it walks into the wall: the hero stays on the floor side,
// however long and hard they push (it may slide along the wall).
TEST_F(Fight, APackPushingTheHeroIntoAWallNeverPushesItThrough) {
    constexpr float kWallX = 0.86f;  // the tiles' centres; their faces at 0.36
    // 41 tiles reach from -20 to 20, so sliding along the wall does not take the hero round its
    // end.
    for (int y = -20; y <= 20; ++y) {
        platform::GameObject* tile = platform::GameObject::Create("Wall");
        tile->tag = "Wall";
        tile->transform().localPosition = {kWallX, static_cast<float>(y), 0};
        tile->AddComponent<platform::BoxCollider2D>(platform::BoxCollider2DDef{.size = {1, 1}});
    }
    Character* hero = MakeHero({0, 0});
    // Enough health to outlast ten seconds of blows from eight enemies; a dead hero could not be
    // pushed any more.
    hero->StartHealth = hero->curHealth = 1e6f;
    std::vector<Character*> pack;
    for (Vec2 at : {Vec2{-1.2f, 0}, Vec2{-1.9f, 0.35f}, Vec2{-1.9f, -0.35f}, Vec2{-2.6f, 0},
                    Vec2{-2.6f, 0.7f}, Vec2{-2.6f, -0.7f}, Vec2{-3.3f, 0.35f}, Vec2{-3.3f, -0.35f}})
        pack.push_back(MakeEnemy(at));
    Frames(1);
    for (Character* e : pack) e->speed = 2;  // the quickest a goblin rolls, rounded up
    // The hero walks into the wall all along, as the controls move it with a key held.
    float deepest = -10;
    for (int step = 0; step < 600; ++step) {
        // 5 units a second at 60 frames a second, straight into the wall and regardless of what
        // the physics did in the frame before.
        hero->transform().Translate({5.0f / 60, 0, 0});
        Frames(1);
        // The furthest point of the whole run is kept, so going in for a single frame fails the
        // test even if the hero is pushed out again.
        deepest = std::max(deepest, hero->transform().position().x);
    }
    EXPECT_LT(deepest, kWallX - 0.5f) << "the hero's centre went into the wall";
    EXPECT_LT(hero->transform().position().x, kWallX) << "still on the floor side";
}

TEST_F(Fight, AHeroWhoseCentreEndsUpInAWallGoesBackToWhereItStoodClear) {
    platform::GameObject* tile = platform::GameObject::Create("Wall");
    tile->tag = "Wall";
    tile->transform().localPosition = {3, 0, 0};
    tile->AddComponent<platform::BoxCollider2D>(platform::BoxCollider2DDef{.size = {1, 1}});
    Character* hero = MakeHero({0, 0});
    // The hero needs some frames on clear floor first, as that is the place it is to return to.
    Frames(3);
    // A jump past the tile's middle: the step alone would push it out on the far side.
    hero->transform().SetPosition({3.3f, 0, hero->transform().position().z});
    Frames(10);
    // 2.5 is the near face of the tile; the far side would be beyond 3.5.
    EXPECT_LT(hero->transform().position().x, 3 - 0.5f) << "back on the side it came from";
}

TEST_F(Fight, DeathCountsTheKillRunsTheHooksAndLeavesNoDanglingTarget) {
    Character* hero = MakeHero({0, 0});
    Character* e = MakeEnemy({0.95f, 0});
    Frames(1);
    e->maxDistance = 0;
    Frames(2);
    hero->rig()->SetFacing(combat::Facing::Right);
    Frames(3);
    ASSERT_EQ(hero->Enemies.size(), 1u);
    // The hero is not counted, so the one enemy gives 1.
    ASSERT_EQ(Character::CountedAlive(), 1);
    // Starting from 4 shows that the kill adds to the stored count instead of overwriting it.
    core::GameGPS::SetInt(Character::kDeathCountKey, 4);
    int killed = 0, died = 0;
    Character::onKilled.push_back([&](Character&) { ++killed; });
    Character::onDeath.push_back([&](Character&) { ++died; });
    platform::Ref<Character> ref(e);
    e->TakeDamage(e->curHealth + 5, 0);
    // Death comes in two stages: onKilled, the count and the end of contacts follow the blow at
    // once, while onDeath and the destruction wait for the death clip.
    Frames(2);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(core::GameGPS::GetInt(Character::kDeathCountKey), 5);
    EXPECT_TRUE(hero->Enemies.empty()) << "its contacts ended when it fell";
    EXPECT_EQ(died, 0) << "the death clip plays first";
    // A blow during the fall must not count the kill again, which the unchanged values below
    // confirm.
    e->TakeDamage(10, 0);  // nothing more happens to a fallen one
    Seconds(1.5f);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(died, 1);
    EXPECT_FALSE(ref) << "destroyed";
    EXPECT_EQ(Character::CountedAlive(), 0);
    EXPECT_EQ(Character::countedKilled, 1);
}

TEST_F(Fight, ASpawnedEnemyDoesNotCountForTheLevel) {
    MakeHero({0, 0}, false);
    Character* e = MakeEnemy({30, 0}, combat::kWarrior, false);
    // Set before the first frames, so the enemy never enters the level's count.
    e->isSpawn = true;
    MakeEnemy({-30, 0}, combat::kWarrior, false);
    Frames(2);
    EXPECT_EQ(Character::CountedAlive(), 1);
    // The list of the living holds the hero and both enemies; the count leaves out the hero and
    // the spawned one.
    EXPECT_EQ(Character::Living().size(), 3u);
}

TEST_F(Fight, BeforeTheBattleTutorialEnemiesNearTheStartLeave) {
    // Undoes what the fixture set, as the enemies leave only while the tutorial is still to come.
    core::TutorialFlags::isOverTutBattle = false;
    MakeHero({0, 0}, false);
    // Again the sum of both axes: 6 + 6 = 12 leaves and 10 + 6 = 16 stays.
    platform::Ref<Character> near(MakeEnemy({6, 6}, combat::kWarrior, false));
    platform::Ref<Character> far(MakeEnemy({10, 6}, combat::kWarrior, false));
    Seconds(0.5f);
    EXPECT_FALSE(near) << "12 away: gone";
    EXPECT_TRUE(far) << "16 away: stays";
}

TEST_F(Fight, InTheHubACharacterDoesNothing) {
    platform::SceneManager::RegisterScene(core::kHubScene, [] {});
    platform::SceneManager::LoadScene(core::kHubScene);
    // The frame lets the scene change take effect, so the characters are made in the hub and not
    // in the scene before it.
    Frames(1);
    Character* hero = MakeHero({0, 0}, false);
    // Three units is well inside the chase band, so in a level this enemy would walk to the hero.
    Character* e = MakeEnemy({3, 0}, combat::kWarrior, false);
    Frames(20);
    // In the hub characters do not even join the list of the living.
    EXPECT_TRUE(Character::Living().empty());
    EXPECT_EQ(e->transform().position().x, 3);
    (void)hero;
}

}  // namespace
