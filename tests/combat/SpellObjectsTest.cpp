// What spell objects do once cast: the life drain's four targets, the aura's slow,
// the stun burst's first 0.2 s, an area that ticks once a second, enemies' shots,
// the hit effect of the empowered blow, and spell objects that the pool recycles.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "combat/ActiveSpellManager.h"
#include "combat/Character.h"
#include "combat/CombatTemplates.h"
#include "combat/SpellEffects.h"
#include "combat/SpellHelper.h"
#include "combat/SpellPool.h"
#include "core/TutorialFlags.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "tests/combat/CombatWorld.h"

namespace {

using combat::Character;
using combat::SpellHelper;
using namespace combat_test;
using platform::Vec2;

// Gives each test a hero placed far from the origin, where most spells are cast, and a record of
// the damage enemies take. Tests place enemies, create a spell object, run time forward and then
// read blows, speeds and stun timers.
class SpellObjects : public testing::Test {
  protected:
    void SetUp() override {
        core::TutorialFlags::isOverTutBattle = true;
        // The spell objects are made from template paths, so the templates must be registered
        // before any test instantiates one.
        combat::RegisterCombatTemplates();
        hero = MakeHero({30, 0});
        hero->StartHealth = 1000;
        Frames(3);  // the hero's starting health is in place
        // Set after the frames, so the hero's start does not overwrite it. At 100 of 1000 there is
        // room for the heals that the life drain test adds up.
        hero->curHealth = 100;
        hero->healthTimer = 100;  // no regeneration in the way
        // Records each enemy's damage in the order it arrives. Blows on the hero are left out;
        // tests read his health instead.
        Character::onDamaged.push_back([this](Character& c, float a) {
            if (!c.isPlayer) blows[&c].push_back(a);
        });
    }
    // Enemies standing still (no chase) at the given points.
    std::vector<Character*> Enemies(const std::vector<Vec2>& at) {
        std::vector<Character*> out;
        for (Vec2 p : at) {
            Character* e = MakeEnemy(p);
            out.push_back(e);
        }
        Frames(1);
        // The frame above lets all of them start together; values set before it could be replaced
        // by their own start. A maxDistance of 0 keeps them from chasing, and 1000 health lets
        // them outlive the spells.
        for (Character* e : out) {
            e->maxDistance = 0;
            e->curHealth = e->StartHealth = 1000;
            e->speed = 1.7f;
        }
        return out;
    }
    SpellHelper* Cast(const char* path, Vec2 at, int id, float damage, float timeAlive = -1) {
        // The scope is held until the function returns, so id, damage and time are set inside it.
        // A negative timeAlive keeps the template's own time, while 0 would be applied.
        platform::Engine::ConstructionScope scope;
        platform::GameObject* g = platform::Resources::Instantiate(path);
        g->transform().localPosition = {at.x, at.y, -6};
        auto* h = g->GetComponent<SpellHelper>();
        h->id = id;
        h->damage = damage;
        if (timeAlive >= 0) h->timeAlive = timeAlive;
        return h;
    }
    int Struck(const std::vector<Character*>& es) {
        int n = 0;
        // Uses count because the map's [] adds an empty list for an enemy that was never hit, who
        // would then be counted as struck.
        for (Character* e : es) n += blows.count(e) ? 1 : 0;
        return n;
    }
    Character* hero = nullptr;
    std::map<Character*, std::vector<float>> blows;
};

std::vector<Vec2> Ring(Vec2 c, float r, int n) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        // Point i lies i/n of a full turn round the centre. With n = 6 and r = 1.1 the first is at
        // {1.1, 0} and the second, at 60 degrees, near {0.55, 0.95}.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

TEST_F(SpellObjects, ALifeDrainAmongSixEnemiesStrikesFourAndHealsFourTimes) {
    auto es = Enemies(Ring({0, 0}, 1.1f, 6));
    // Cast without a caster: its power stays the one set here.
    Cast("Prefab/Spell/LifeDrain", {0, 0}, 9, 20);
    Frames(30);
    // All six stand equally far from the centre, so distance does not decide and the limit of four
    // does.
    EXPECT_EQ(Struck(es), 4);
    for (auto& [e, b] : blows) EXPECT_EQ(b, std::vector<float>{20}) << "once each, type 9";
    EXPECT_NEAR(hero->curHealth, 100 + 4 * 70, 0.01f) << "7% of 1000 per enemy struck";
}

TEST_F(SpellObjects, ThePoisonAuraSlowsWhoIsInsideOncePerEntryAndGivesTheSpeedBack) {
    auto es = Enemies({{0, 0.5f}, {8, 0}});
    Character* in = es[0];
    Character* out = es[1];
    Cast("Prefab/Spell/Poison", {0, 0}, 5, 3, 4);
    Frames(3);
    EXPECT_NEAR(in->speed, 1.0f, 1e-4f) << "1.7 / 1.7";
    EXPECT_FLOAT_EQ(out->speed, 1.7f);
    EXPECT_TRUE(blows.empty()) << "no damage on entry";
    // Keeps the enemy's own z and changes its place in the plane alone.
    auto move = [](Character* c, Vec2 p) {
        c->transform().SetPosition({p.x, p.y, c->transform().position().z});
    };
    move(in, {5, 5});  // walks out
    Frames(3);
    EXPECT_NEAR(in->speed, 1.7f, 1e-4f);
    move(in, {0, -0.5f});  // and in again: slowed once more, not twice
    Frames(3);
    // A slow laid on top of an earlier one would leave 1 / 1.7, about 0.59.
    EXPECT_NEAR(in->speed, 1.0f, 1e-4f);
    Seconds(1.2f);
    EXPECT_FALSE(blows[in].empty()) << "it ticks while someone is inside";
    // With the frames and the 1.2 s before, this passes the aura's 4 s. The enemy never walks out
    // this time, so the end of the aura itself has to give the speed back.
    Seconds(3);  // the aura ends with it inside
    EXPECT_NEAR(in->speed, 1.7f, 1e-4f);
    EXPECT_FLOAT_EQ(out->speed, 1.7f);
}

TEST_F(SpellObjects, TheStunBurstReachesOnlyWhoIsThereInItsFirstFifthOfASecond) {
    auto es = Enemies({{0, 0.6f}, {9, 0}});
    Cast("Prefab/Spell/Stun", {0, 0}, 3, 0, 2.5f);
    Frames(2);
    // The time passed to Cast serves as the length of the stun. The timer has already run for a
    // frame or two, hence the tolerance.
    EXPECT_NEAR(es[0]->stunTimer, 2.5f, 0.05f) << "stunned for the burst's time";
    Seconds(0.25f);
    // About 0.57 from the centre, nearer than the 0.6 at which the first enemy was caught, so
    // distance cannot be why this one is spared.
    es[1]->transform().SetPosition({0.4f, -0.4f, es[1]->transform().position().z});
    Frames(3);
    EXPECT_FLOAT_EQ(es[1]->stunTimer, 0) << "came after 0.2 s";
    EXPECT_TRUE(blows.empty()) << "a stun does no damage";
}

TEST_F(SpellObjects, AnAreaHurtsWhoIsInsideOnceASecondAndNobodyWhenEmpty) {
    auto es = Enemies({{0, 0}, {9, 0}});
    // The magic stream: five seconds, a blow on entry and one a second after.
    Cast("Prefab/Spell/Stream", {0, 0}, 4, 7);
    Seconds(6);
    // One blow on entry and four more, a second apart, make five. Six seconds outlast the stream,
    // so a sixth would have shown.
    ASSERT_EQ(blows[es[0]].size(), 5u);
    for (float b : blows[es[0]]) EXPECT_FLOAT_EQ(b, 7);
    EXPECT_FALSE(blows.count(es[1]));
    // Enemies set this to 0, so the 15 comes from being struck.
    EXPECT_FLOAT_EQ(es[0]->maxDistance, 15) << "struck enemies chase from afar";

    // The blows of the first stream would otherwise make the check for an empty area fail.
    blows.clear();
    Cast("Prefab/Spell/Stream", {-9, 6}, 4, 7);
    Seconds(3);
    EXPECT_TRUE(blows.empty());
}

TEST_F(SpellObjects, AnEnemysShotFliesToWhereTheHeroStoodAndHitsForMostOfItsDamage) {
    hero->transform().SetPosition({3, 0, hero->transform().position().z});
    hero->curHealth = 1000;
    // Leaves nothing to luck: a dodge would make the health check fail now and then.
    hero->dodgeChance = 0;
    combat::ActiveSpellManager::mainAgility = 0;
    // A Ref turns empty once its object is gone, so it can be asked after the hit, which a plain
    // pointer could not.
    platform::Ref<SpellHelper> shot;
    {
        platform::Engine::ConstructionScope scope;
        platform::GameObject* g = platform::Resources::Instantiate("Prefab/Spell/EnemyBolt");
        g->transform().localPosition = {0, 0, -6};
        shot = g->GetComponent<SpellHelper>();
        shot->damage = 20;
        // Despite the name this takes the point to fly to, here the hero's position at the time of
        // the shot.
        shot->direction = hero->transform().position();
        shot->timeAlive = 1.2f;
    }
    // Shorter than the shot's 1.2 s, so if it is gone by now the hit ended it and not its time.
    Seconds(0.5f);
    EXPECT_NEAR(hero->curHealth, 1000 - 19, 0.01f) << "20 x 0.95";
    EXPECT_FALSE(shot) << "gone at the hit";
}

TEST_F(SpellObjects, WhileDirectedAngerRunsEveryHitEffectIsTheEmpoweredOne) {
    auto* fx = platform::GameObject::Create("Effects")->AddComponent<combat::SpellEffects>();
    for (int i = 0; i < combat::kHitEffects; ++i)
        fx->Spell.push_back("Prefab/Effect/Hit" + std::to_string(i));
    for (int i = 0; i < 200; ++i) EXPECT_LT(fx->NextIndex(), 13);
    // The running timer is what switches the choice to 13. No frame runs in the next loop, so it
    // cannot run out between the calls.
    combat::ActiveSpellManager::xDamageTimer = 2;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(fx->NextIndex(), 13);
    platform::Ref<platform::GameObject> made(fx->GetSpellEffect({1, 1, 0}));
    ASSERT_TRUE(made);
    Seconds(1.5f);
    EXPECT_FALSE(made) << "an effect leaves at the end of its clip";
}

// Made by the pool: set up as a caster does.
SpellHelper* Pooled(const char* path, platform::Vec3 at) {
    // Like Cast, but through the pool, so a spent object can be handed out again. It sets the
    // position alone and leaves damage and times to the caller, who can first check that they were
    // reset.
    platform::Engine::ConstructionScope scope;
    platform::GameObject* g = combat::SpellPool::Instantiate(path);
    g->transform().localPosition = at;
    return g->GetComponent<SpellHelper>();
}

TEST_F(SpellObjects, APooledShotComesBackAsItsTemplateMadeItAndHitsAgain) {
    hero->transform().SetPosition({3, 0, hero->transform().position().z});
    hero->curHealth = 1000;
    combat::ActiveSpellManager::mainAgility = 0;
    auto shoot = [this](float damage) {
        SpellHelper* h = Pooled("Prefab/Spell/EnemyBolt", {0, 0, -6});
        // Checked before the new values go in. The 0.9 set below differs from the template's 1.2,
        // so a time left over from the last shot would be noticed.
        EXPECT_FLOAT_EQ(h->damage, 0) << "nothing of the last shot";
        EXPECT_FLOAT_EQ(h->timeAlive, 1.2f);
        h->damage = damage;
        h->direction = hero->transform().position();
        h->timeAlive = 0.9f;
        return h;
    };
    platform::Ref<SpellHelper> first = shoot(20);
    // Kept for comparing addresses; the Ref turns empty at the hit and could no longer supply it.
    const SpellHelper* address = first.get();
    Seconds(0.5f);
    EXPECT_NEAR(hero->curHealth, 1000 - 19, 0.01f);
    EXPECT_FALSE(first) << "gone at the hit, for whoever holds it";
    EXPECT_EQ(combat::SpellPool::KeptCount("Prefab/Spell/EnemyBolt"), 1);

    SpellHelper* second = shoot(40);
    EXPECT_EQ(second, address) << "the same object, made again";
    EXPECT_FALSE(first) << "an old Ref does not see the new shot";
    EXPECT_EQ(combat::SpellPool::KeptCount("Prefab/Spell/EnemyBolt"), 0);
    Seconds(0.5f);
    // The second shot takes 40 * 0.95 = 38, so 1000 - 19 - 38 = 943 remains.
    EXPECT_NEAR(hero->curHealth, 1000 - 19 - 38, 0.01f) << "it flies and hits as a new one";
}

TEST_F(SpellObjects, APooledBurstGetsItsColliderPoseAndTimersBack) {
    auto es = Enemies({{0, 0.6f}});
    SpellHelper* burst = Pooled("Prefab/Spell/Stun", {0, 0, -6});
    burst->id = 3;
    burst->timeAlive = 2.5f;
    // Scale and collider are changed on purpose, so the second use shows whether the pool puts
    // both back.
    burst->transform().localScale = {3, 3};
    burst->GetComponent<platform::Collider2D>()->SetEnabled(false);  // shown only
    Seconds(1);
    // The enemy stands 0.6 away, where a burst with its collider on does stun, so the switch is
    // what spares it.
    EXPECT_FLOAT_EQ(es[0]->stunTimer, 0) << "switched off, it stuns nobody";
    ASSERT_EQ(combat::SpellPool::KeptCount("Prefab/Spell/Stun"), 1) << "its clip has ended";

    SpellHelper* again = Pooled("Prefab/Spell/Stun", {0, 0, -6});
    ASSERT_EQ(again, burst);
    EXPECT_TRUE(again->GetComponent<platform::Collider2D>()->enabled());
    EXPECT_FLOAT_EQ(again->transform().localScale.x, 1);
    EXPECT_FLOAT_EQ(again->timeDisCollider, 0.2f);
    // The time set on the first burst does not carry over, so it is given again. The stun that
    // follows shows that the collider works once more and is not merely marked as enabled.
    again->timeAlive = 2.5f;
    Frames(2);
    EXPECT_NEAR(es[0]->stunTimer, 2.5f, 0.05f) << "on again for its first 0.2 s";
}

}  // namespace
