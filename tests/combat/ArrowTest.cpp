// The archer's arrow: its flight per direction, its life, walls, and whom it
// strikes: the first enemy for a plain shot, every enemy for the bleeding arrow.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "combat/ActiveSpellManager.h"
#include "combat/ArrowScript.h"
#include "combat/Character.h"
#include "combat/CombatTemplates.h"
#include "combat/SpellPool.h"
#include "core/TutorialFlags.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "tests/combat/CombatWorld.h"

namespace {

using combat::ArrowScript;
using combat::Character;
using namespace combat_test;
using platform::Vec2;

// Each test builds its scene through this fixture: a hero far to the left, a book whose
// damageSpell gives the expected damage, and enemies that stand still. Shoot makes an arrow, the
// test steps frames, and the arrow's blows arrive through the onDamaged hook and are added up per
// enemy in blows. The size of that map is therefore the number of enemies struck, and a second
// blow on the same enemy shows as a larger sum. StandingEnemy itself runs a frame, so enemies are
// normally placed before the arrow is shot.
class Arrow : public testing::Test {
  protected:
    void SetUp() override {
        core::TutorialFlags::isOverTutBattle = true;
        combat::RegisterCombatTemplates();
        book = platform::GameObject::Create("Book")->AddComponent<combat::ActiveSpellManager>();
        MakeHero({-30, 0}, false);
        Frames(2);
        Character::onDamaged.push_back([this](Character& c, float a) {
            if (!c.isPlayer) blows[&c] += a;
        });
    }
    // pooled: made as the caster makes it, recycled once it is gone.
    ArrowScript* Shoot(Vec2 at, int direction, bool isSpell = false, int idSpell = 0,
                       bool pooled = false) {
        // The scope stays open until the fields below are set, so the arrow wakes with its
        // direction and spell already in place.
        platform::Engine::ConstructionScope scope;
        platform::GameObject* g = pooled ? combat::SpellPool::Instantiate("Prefab/Spell/Arrow")
                                         : platform::Resources::Instantiate("Prefab/Spell/Arrow");
        g->transform().localPosition = {at.x, at.y, -6};
        auto* a = g->GetComponent<ArrowScript>();
        a->direction = direction;
        a->isFly = true;
        a->isSpell = isSpell;
        a->idSpell = idSpell;
        return a;
    }
    Character* StandingEnemy(Vec2 at) {
        Character* e = MakeEnemy(at);
        Frames(1);
        e->maxDistance = 0;
        e->curHealth = e->StartHealth = 1000;
        return e;
    }
    combat::ActiveSpellManager* book = nullptr;
    std::map<Character*, float> blows;
};

struct FlightCase {
    int direction;
    float rotation;
    // The step is only a unit vector along the flight; the test divides it by 3.5 for the distance
    // per frame.
    Vec2 size, step;
};

class Flight : public Arrow, public testing::WithParamInterface<FlightCase> {};

TEST_P(Flight, AFixedStepEachFrameWhateverTheFramesLength) {
    const FlightCase& c = GetParam();
    ArrowScript* a = Shoot({0, 0}, c.direction);
    Frames(1);
    // The start is measured after the first frame, so only the three slow frames count: for
    // direction 3 that is 3 / 3.5, about 0.857 to the right.
    const Vec2 p0 = a->transform().position().xy();
    Frames(3, 1.0f / 30);  // slow frames: the same step each
    const Vec2 d = a->transform().position().xy() - p0;
    EXPECT_NEAR(d.x, 3 * c.step.x / 3.5f, 1e-4f);
    EXPECT_NEAR(d.y, 3 * c.step.y / 3.5f, 1e-4f);
    EXPECT_FLOAT_EQ(a->transform().localRotation, c.rotation);
    const auto* box = a->GetComponent<platform::BoxCollider2D>();
    EXPECT_EQ(box->size(), c.size);
}

// direction, rotation, collider size, step
INSTANTIATE_TEST_SUITE_P(Directions, Flight,
                         testing::Values(FlightCase{0, -180, {0.66f, 1.37f}, {0, -1}},
                                         FlightCase{1, 0, {0.66f, 1.37f}, {0, 1}},
                                         FlightCase{2, 90, {0.5f, 1.28f}, {-1, 0}},
                                         FlightCase{3, -90, {0.5f, 1.28f}, {1, 0}}),
                         [](const auto& info) {
                             return "Direction" + std::to_string(info.param.direction);
                         });

TEST_F(Arrow, IsGoneAtTheEndOfTheFrameItMeetsAWallAndAfterAtMostItsLife) {
    {
        platform::Engine::ConstructionScope scope;
        platform::GameObject* wall = platform::GameObject::Create("Wall");
        wall->tag = "Wall";
        wall->transform().localPosition = {2, 0, 0};
        wall->AddComponent<platform::BoxCollider2D>();
    }
    // The Refs test false once their arrow is destroyed, which is how the test sees each arrow
    // end.
    platform::Ref<ArrowScript> hit(Shoot({0, 0}, 3));
    platform::Ref<ArrowScript> free(Shoot({0, 5}, 3));
    int frames = 0;
    // The limit of 60 makes an arrow that misses the wall fail the test instead of looping
    // forever.
    while (hit && frames < 60) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(hit);
    // Six steps of 1 / 3.5 cover about 1.71 units, a little more than the way to the wall.
    EXPECT_LE(frames, 6) << "about a unit and a half away";
    ASSERT_TRUE(free);
    Seconds(0.7f);
    EXPECT_FALSE(free) << "0.63 s at most";
}

TEST_F(Arrow, APlainArrowTouchingTwoEnemiesAtOnceStrikesOnlyTheFirst) {
    // The two stand at equal distances on either side of the arrow's path, so it reaches both in
    // the same frame. Which one counts as first is left open; the test takes the struck one from
    // blows.
    Character* a = StandingEnemy({-0.42f, 0.8f});
    Character* b = StandingEnemy({0.42f, 0.8f});
    platform::Ref<ArrowScript> arrow(Shoot({0, 0}, 1));
    Frames(3);
    EXPECT_EQ(blows.size(), 1u);
    EXPECT_FLOAT_EQ(blows.begin()->second, book->damageSpell[0]);
    Character* struck = blows.begin()->first;
    // StandingEnemy had set this to 0, so the 15 can only come from the strike.
    EXPECT_FLOAT_EQ(struck->maxDistance, 15) << "a struck enemy chases from afar";
    EXPECT_FALSE(arrow);
    (void)a;
    (void)b;
}

TEST_F(Arrow, ABleedingArrowTouchingTwoEnemiesAtOnceMakesBothBleed) {
    combat::ActiveSpellManager::spellIdChar = 8;
    Frames(1);
    Character* a = StandingEnemy({-0.42f, 0.8f});
    Character* b = StandingEnemy({0.42f, 0.8f});
    Shoot({0, 0}, 1, true, 8);
    Frames(3);
    for (Character* e : {a, b}) {
        // Three frames after the shot the timer has hardly run down.
        EXPECT_GT(e->bleedTimer, 4.5f);
        EXPECT_FLOAT_EQ(e->bleedDamage, book->damageSpell[8]);
    }
}

TEST_F(Arrow, AnExplodingArrowLeavesTheBlastThatHurtsWhoIsNear) {
    combat::ActiveSpellManager::spellIdChar = 1;
    Frames(1);
    Character* a = StandingEnemy({0, 1.2f});
    // This enemy stands beside the arrow's path, about 1.26 from the one in front, so only the
    // blast is meant to reach it.
    Character* near = StandingEnemy({1.2f, 1.6f});
    Character* far = StandingEnemy({5, 1.2f});
    Shoot({0, 0}, 1, true, 1);
    Frames(10);
    // The sum equals one spell's damage, so the arrow itself adds nothing to the blast.
    EXPECT_FLOAT_EQ(blows[a], book->damageSpell[1]);
    EXPECT_FLOAT_EQ(blows[near], book->damageSpell[1]);
    // Looked up with count, because indexing the map would insert an entry for the enemy.
    EXPECT_FALSE(blows.count(far));
}

TEST_F(Arrow, AnArrowOfAnotherSpellFliesOn) {
    Character* a = StandingEnemy({0, 1.2f});
    platform::Ref<ArrowScript> arrow(Shoot({0, 0}, 1, true, 4));
    // Four steps come to about 1.14 units, and the upright arrow's box is 1.37 long, so by now it
    // overlaps the enemy at 1.2 without striking.
    Frames(4);
    EXPECT_TRUE(blows.empty());
    EXPECT_TRUE(arrow);
    (void)a;
}

TEST_F(Arrow, ARecycledArrowFliesAsANewOneWithoutTheLastOnesGlowOrPose) {
    ArrowScript* first = Shoot({0, 0}, 3, true, 1, true);  // the blast arrow, to the right
    Frames(1);
    // The tint must be there first, or the white checked later would prove nothing about
    // recycling.
    EXPECT_NE(first->GetComponent<platform::SpriteRenderer>()->color, platform::Color::White());
    Seconds(1);                                             // past its life
    ArrowScript* again = Shoot({0, 0}, 1, false, 0, true);  // a plain one, upwards
    // Everything below is about reuse, so the test stops here if the pool gave another object.
    ASSERT_EQ(again, first) << "the same object, recycled";
    EXPECT_EQ(again->numDamageEnemy, 0);
    EXPECT_FLOAT_EQ(again->transform().localRotation, 0);
    Frames(1);
    EXPECT_EQ(again->GetComponent<platform::SpriteRenderer>()->color, platform::Color::White());
    // The first arrow flew sideways with a box of 0.5 by 1.28; the upward size must have replaced
    // it.
    EXPECT_EQ(again->GetComponent<platform::BoxCollider2D>()->size(), (Vec2{0.66f, 1.37f}));
    Character* e = StandingEnemy({0, 2});
    Frames(20);
    EXPECT_GT(blows[e], 0) << "it strikes as a new arrow";
}

}  // namespace
