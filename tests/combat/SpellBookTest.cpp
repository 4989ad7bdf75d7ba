// The spell book: powers from the stats, names and descriptions, the unlock
// order, stored button spells, starting a cast and its cooldown, and the spells
// that change the hero (sprint, protection, anger).

#include <gtest/gtest.h>

#include <string>

#include "combat/ActiveSpellManager.h"
#include "combat/Character.h"
#include "combat/CharacterControls.h"
#include "combat/PassiveSpell.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/TutorialFlags.h"
#include "platform/engine/GameObject.h"
#include "tests/combat/CombatWorld.h"
#include "tests/support/LogCapture.h"

namespace {

using combat::ActiveSpellManager;
using combat::Character;
using namespace combat_test;
using testsupport::LogCapture;

TEST(SpellPowers, WithoutGearTheBasicAttackIsFiveAndExplosionEighteen) {
    // The result is indexed by spell id, and the argument multiplies the basic attack. The bare
    // values hold while the main stats are 0, which this test needs at its start.
    const auto d = ActiveSpellManager::PowersFor(1);
    EXPECT_FLOAT_EQ(d[0], 5);
    EXPECT_FLOAT_EQ(d[1], 18);
    EXPECT_FLOAT_EQ(d[2], 14);
    EXPECT_FLOAT_EQ(d[9], 15);
    EXPECT_FLOAT_EQ(d[10], 5 * 0.35f);
    EXPECT_FLOAT_EQ(ActiveSpellManager::StartHealth(), 100);
}

TEST(SpellPowers, StatsFeedTheirSpells) {
    // The stats are static and read by PowersFor at the call, so they are set first. The numbers
    // make Explosion easy to follow: 43 / 2.15 and 37 / 1.85 are 20 each, which gives 18 + 20 + 20
    // = 58.
    ActiveSpellManager::mainDamage = 43;
    ActiveSpellManager::mainAgility = 37;
    ActiveSpellManager::mainIntellect = 12;
    const auto d = ActiveSpellManager::PowersFor(1);
    // The basic attack takes mainDamage in full: 5 + 43 = 48.
    EXPECT_FLOAT_EQ(d[0], 48);
    EXPECT_NEAR(d[1], 18 + 43 / 2.15f + 37 / 1.85f, 1e-4f);
    EXPECT_NEAR(d[2], 14 + 12 / 1.2f + 43 / 2.4f, 1e-4f);
    EXPECT_NEAR(d[4], 5 + 12 / 3.0f + 43 * 0.25f, 1e-4f);
    EXPECT_NEAR(d[5], 5 + 12 * 0.5f + 43 / 3.3f, 1e-4f);
    EXPECT_NEAR(d[8], 5 + 43 / 4.2f + 37 / 3.6f, 1e-4f);
    EXPECT_NEAR(d[9], 15 + 43 / 3.4f + 37 / 3.45f, 1e-4f);
    // All three stats are set, yet spells 3 and 6 are expected at plain 2 and 5, with no stat
    // term.
    EXPECT_FLOAT_EQ(d[3], 2);
    EXPECT_FLOAT_EQ(d[6], 5);
}

TEST(SpellPowers, DirectedAngerMakesTheBasicAttackHalfAgainAsStrong) {
    const auto d = ActiveSpellManager::PowersFor(1.5f);
    EXPECT_FLOAT_EQ(d[0], 7.5f);
    // The factor reaches spell 10 through the basic attack and is not applied a second time: 7.5 *
    // 0.35 = 2.625.
    EXPECT_FLOAT_EQ(d[10], 7.5f * 0.35f) << "its own power is 35% of the basic attack";
}

TEST(SpellNames, TheBasicAttackIsNamedByClassAndTextsCarryPowerAndCooldown) {
    // Fills the static names and descriptions from the class and powers of the moment. They do not
    // follow a later change, which is why the test calls it again after setting heroClass.
    ActiveSpellManager::GetInfoSkill();
    EXPECT_EQ(ActiveSpellManager::nameSkill[0], "Slash");
    // The colour tags, the space before the line break and the two decimals of the cooldown are
    // all part of the text, so a change of format shows here.
    EXPECT_EQ(ActiveSpellManager::descrSkill[0],
              "Basic attack that deals <color=green>5</color> damage to the enemy \nCooldown: "
              "<color=#4CDFFF>0.60</color> sec.");
    EXPECT_EQ(ActiveSpellManager::descrSkill[7],
              "Increases Armor for <color=green> 2</color> times \nCooldown: "
              "<color=#4CDFFF>20.00</color> sec.");
    EXPECT_NE(ActiveSpellManager::descrSkill[4].find("once per second to all enemies in it for 5 "
                                                     "seconds"),
              std::string::npos);
    ActiveSpellManager::heroClass = combat::kArcher;
    ActiveSpellManager::GetInfoSkill();
    EXPECT_EQ(ActiveSpellManager::nameSkill[0], "Shot");
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // asks whether the text begins with these words.
    EXPECT_EQ(ActiveSpellManager::descrSkill[3].rfind("Releases an arrow that hits opponents", 0),
              0u);
    EXPECT_EQ(ActiveSpellManager::nameSkill[10], "Directed Anger");
}

struct OpenCase {
    int lvlMax;
    // The index is the slot and the value the spell in it. Slot 0 holds spell 0, the basic attack;
    // a 0 in a later slot means that nothing has opened there yet.
    std::array<int, combat::kSpellCount> open;
};

class UnlockOrder : public testing::TestWithParam<OpenCase> {};

TEST_P(UnlockOrder, SlotsFillByTheHighestLevel) {
    core::GameManager::lvlMax = GetParam().lvlMax;
    // Rebuilds the slots from lvlMax at the call, so the level has to be set before it.
    ActiveSpellManager::OpenSpell();
    EXPECT_EQ(ActiveSpellManager::skillOpen, GetParam().open);
}

// lvlMax, skillOpen
INSTANTIATE_TEST_SUITE_P(Levels, UnlockOrder,
                         testing::Values(OpenCase{1, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                                         OpenCase{2, {0, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0}},
                                         // The slot order opens spell 2 at 4 and spell 6 at 5.
                                         OpenCase{4, {0, 1, 3, 2, 0, 0, 0, 0, 0, 0, 0}},
                                         OpenCase{5, {0, 1, 3, 2, 6, 0, 0, 0, 0, 0, 0}},
                                         OpenCase{13, {0, 1, 3, 2, 6, 4, 5, 0, 0, 0, 0}},
                                         OpenCase{27, {0, 1, 3, 2, 6, 4, 5, 7, 8, 9, 10}}),
                         [](const auto& info) {
                             // gtest wants a name made of letters, digits or underscores and
                             // different for each case, so no two rows may share a lvlMax.
                             return "LvlMax" + std::to_string(info.param.lvlMax);
                         });

struct AnimCase {
    int spell, cls;
    // None stands for spells cast without a clip, as in the rows for 6, 7 and 10. Their effect
    // does not wait for a strike; the sprint test sees it right after StartAnim.
    combat::CastAnim anim;
};

class CastAnimation : public testing::TestWithParam<AnimCase> {};

TEST_P(CastAnimation, ByClassAndSpell) {
    EXPECT_EQ(ActiveSpellManager::AnimFor(GetParam().spell, GetParam().cls), GetParam().anim);
}

using combat::CastAnim;
// spell, class, animation
INSTANTIATE_TEST_SUITE_P(Table, CastAnimation,
                         testing::Values(AnimCase{0, combat::kWarrior, CastAnim::Slash},
                                         AnimCase{0, combat::kArcher, CastAnim::BowShot},
                                         AnimCase{1, combat::kWarrior, CastAnim::HeavySlash},
                                         AnimCase{9, combat::kWarrior, CastAnim::HeavySlash},
                                         AnimCase{3, combat::kWarrior, CastAnim::Stab},
                                         AnimCase{8, combat::kArcher, CastAnim::BowShot},
                                         AnimCase{4, combat::kArcher, CastAnim::HeavySlash},
                                         AnimCase{5, combat::kWarrior, CastAnim::HeavySlash},
                                         AnimCase{6, combat::kWarrior, CastAnim::None},
                                         AnimCase{7, combat::kArcher, CastAnim::None},
                                         AnimCase{10, combat::kWarrior, CastAnim::None}));

// Sets up controls, spell book and hero for real casts. StartAnim takes an attack button and finds
// the spell through skillId, while UseSpell takes a spell id and works at once, so the same number
// means different things to the two. The three frames let the parts start before the first cast.
class Casting : public testing::Test {
  protected:
    void SetUp() override {
        core::TutorialFlags::isOverTutBattle = true;
        controls =
            platform::GameObject::Create("Controls")->AddComponent<combat::CharacterControls>();
        book = platform::GameObject::Create("Book")->AddComponent<ActiveSpellManager>();
        hero = MakeHero({0, 0}, false);
        Frames(3);
    }
    combat::CharacterControls* controls = nullptr;
    ActiveSpellManager* book = nullptr;
    Character* hero = nullptr;
};

TEST_F(Casting, ACastPlaysItsClipStrikesOnceAndStartsTheCooldown) {
    ActiveSpellManager::skillId[1] = 10;  // "Directed Anger" needs no target
    ActiveSpellManager::skillId[2] = 3;
    book->StartAnim(2);  // the stab: the strike comes with the clip
    EXPECT_TRUE(ActiveSpellManager::isInAction);
    EXPECT_TRUE(hero->rig()->InAttack());
    // The timers are indexed by spell, not by button: button 2 holds spell 3. The full 10 seconds
    // are set when the cast begins, before the strike.
    EXPECT_FLOAT_EQ(book->specialTimer[3], 10);
    book->StartAnim(0);  // pressed during the clip: nothing
    // A press that was refused must not start the cooldown of its own spell either.
    EXPECT_FLOAT_EQ(book->specialTimer[0], 0);
    Frames(20);
    EXPECT_FALSE(ActiveSpellManager::isInAction) << "the strike ended the cast";
    book->StartAnim(2);  // still cooling: nothing
    EXPECT_FALSE(ActiveSpellManager::isInAction);
    // Comes on top of the 20 frames already run, so the 10 seconds of cooldown are surely over.
    Seconds(10);
    book->StartAnim(2);
    EXPECT_TRUE(ActiveSpellManager::isInAction) << "ready again after its 10 s";
}

TEST_F(Casting, ButtonsAndSpellsOutOfRangeAreLoggedAndDoNothing) {
    // Made before the calls, so that it is there to catch their messages.
    LogCapture log;
    book->StartAnim(5);
    book->StartAnim(-1);
    // Button 3 itself is valid, but the spell on it is not, so the message names spell 40 and not
    // the button.
    ActiveSpellManager::skillId[3] = 40;
    book->StartAnim(3);
    book->UseSpell(-2);
    book->UseSpell(11);  // above 10: nothing, quietly
    EXPECT_FALSE(ActiveSpellManager::isInAction);
    EXPECT_TRUE(log.Contains("no attack button 5"));
    EXPECT_TRUE(log.Contains("no attack button -1"));
    EXPECT_TRUE(log.Contains("no spell 40"));
    EXPECT_TRUE(log.Contains("no spell -2"));
}

TEST_F(Casting, ACastThatCanNoLongerStrikeFreesTheButtons) {
    ActiveSpellManager::skillId[2] = 3;
    book->StartAnim(2);
    ASSERT_TRUE(ActiveSpellManager::isInAction);
    // The strike is what normally ends a cast. Without it isInAction would stay set and block
    // every button, so the book has to notice within these frames that the clip is gone.
    hero->rig()->animator()->Play("Idle");  // cut short before its strike
    Frames(12);
    EXPECT_FALSE(ActiveSpellManager::isInAction);
}

TEST_F(Casting, SprintAddsThreeForFiveSecondsOnce) {
    // The speed is read first, so the test holds for whatever the controller starts with.
    const int speed = controls->MovementSpeed;
    ActiveSpellManager::skillId[1] = 6;
    book->StartAnim(1);
    EXPECT_EQ(controls->MovementSpeed, speed + 3);
    // Goes past the button and its cooldown. If the bonus were added again the speed would be 6
    // above the start, and one removal at the end would leave 3 behind.
    book->UseSpell(6);  // a second sprint while one runs only extends it
    EXPECT_EQ(controls->MovementSpeed, speed + 3);
    Seconds(5.2f);
    EXPECT_EQ(controls->MovementSpeed, speed);
}

TEST_F(Casting, TemporaryProtectionAddsTheArmourForFiveSeconds) {
    ActiveSpellManager::mainDef = 50;
    // The armour follows the stat once frames have run: 50 * 0.8 = 40. This is an ASSERT because
    // the numbers below build on it.
    Frames(2);
    ASSERT_FLOAT_EQ(hero->armor, 40);
    book->UseSpell(7);
    Frames(2);
    // The 40 points of armour are added to the defence before the factor: (50 + 40) * 0.8 = 72,
    // not 40 + 40 = 80.
    EXPECT_FLOAT_EQ(hero->armor, (50 + 40) * 0.8f);
    Seconds(5.2f);
    EXPECT_FLOAT_EQ(hero->armor, 40);
    EXPECT_FLOAT_EQ(ActiveSpellManager::diffDef, 0);
}

TEST_F(Casting, DirectedAngerLastsFourSeconds) {
    book->UseSpell(10);
    // The factor and the powers are read after frames have run, so damageSpell has been worked out
    // anew: 5 * 1.5 = 7.5.
    Frames(2);
    EXPECT_FLOAT_EQ(ActiveSpellManager::xDamageFromSpell, 1.5f);
    EXPECT_FLOAT_EQ(book->damageSpell[0], 7.5f);
    Seconds(4.1f);
    EXPECT_FLOAT_EQ(ActiveSpellManager::xDamageFromSpell, 1);
    EXPECT_FLOAT_EQ(book->damageSpell[0], 5);
}

TEST_F(Casting, TheHerosHealthIsAHundredPlusDefenceAndExtraHealth) {
    ActiveSpellManager::mainDef = 3;
    Frames(2);
    // Each point of defence is worth 10 health here: 100 + 3 * 10 = 130. Two levels of the passive
    // spell add 50 more, which gives the 180 below.
    EXPECT_FLOAT_EQ(hero->StartHealth, 130);
    combat::PassiveSpell::UpgradePassiveSpell(0);
    combat::PassiveSpell::UpgradePassiveSpell(0);
    EXPECT_EQ(combat::PassiveSpell::lvlSpell[0], 2);
    EXPECT_FLOAT_EQ(combat::PassiveSpell::powerSpell[0], 50);
    EXPECT_EQ(core::GameGPS::GetInt(combat::PassiveSpell::LvlKey(0)), 2);
    Frames(2);
    EXPECT_FLOAT_EQ(hero->StartHealth, 180);
    combat::PassiveSpell::powerSpell[0] = 0;  // stats rebuilt: the stored power comes back
    // All four stats are passed as 0, so the 50 that returns comes from the spell's level and not
    // from a stat.
    ActiveSpellManager::SetLoadStats(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(combat::PassiveSpell::powerSpell[0], 50);
    EXPECT_EQ(combat::PassiveSpell::nameSpell[0], "Extra Health");
}

TEST(StoredButtons, StoredSpellsLoadAndOneThatNamesNoSpellFallsBack) {
    // The keys are written before the component is created. No frame runs afterwards, so the
    // loading has to happen inside AddComponent. The 99 on button 3 gives way to 0, and spell 5,
    // with no stored level, gets 1.
    core::GameGPS::SetInt(ActiveSpellManager::SkillIdKey(2), 3);
    core::GameGPS::SetInt(ActiveSpellManager::SkillIdKey(3), 99);
    core::GameGPS::SetInt(ActiveSpellManager::LvlSpellKey(4), 7);
    LogCapture log;
    platform::GameObject::Create("Book")->AddComponent<ActiveSpellManager>();
    EXPECT_EQ(ActiveSpellManager::skillId, (std::array<int, 5>{0, 1, 3, 0, 0}));
    EXPECT_EQ(ActiveSpellManager::lvlSpell[4], 7);
    EXPECT_EQ(ActiveSpellManager::lvlSpell[5], 1);
    EXPECT_TRUE(log.Contains("skillId3 99 names no spell"));
    EXPECT_EQ(core::GameGPS::GetInt(ActiveSpellManager::SkillIdKey(3)), 99)
        << "what is stored stays until the player chooses";
}

}  // namespace
