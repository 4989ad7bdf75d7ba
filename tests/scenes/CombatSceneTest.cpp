// The fight in the battle scene: the attack buttons opposite the joystick, their
// locks by the highest level, cooldown dials and keys, the highlight of the skill
// panel, a health bar for every fighter, and characters drawn before the floor's
// objects.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/ActiveSpellManager.h"
#include "combat/AttackButtons.h"
#include "combat/Character.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "core/TutorialFlags.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BattleScene.h"

namespace {

using namespace platform;
using combat::ActiveSpellManager;
using combat::AttackButtons;

constexpr float kDt = 1.0f / 60;

class CombatScene : public testing::Test {
  protected:
    // The level, the tutorial flag and the random seed are set before the scene loads, so that it
    // is built from them and comes out the same each run. Anything else the scene should start
    // with, such as a stored skill, has to be set before this call too.
    void Open(int lvlMax) {
        Input::Install();
        Canvas::SetScreenSize({1280, 720});
        core::TutorialFlags::isOverTutBattle = true;
        core::GameManager::lvlMax = lvlMax;
        core::GameManager::lvlGeneral = 3;
        scenes::RegisterBattleScene();
        Random::Seed(5);
        SceneManager::LoadScene(core::kBattleScene);
        Frames(5);
        buttons = AttackButtons::instance;
        ASSERT_NE(buttons, nullptr);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(kDt);
    }
    // Takes two frames, one with the key down and one with it up; tests that count cooldown time
    // have to include them.
    static void Tap(KeyCode k) {
        Input::FeedKey(k, true);
        Frames(1);
        Input::FeedKey(k, false);
        Frames(1);
    }
    AttackButtons* buttons = nullptr;
};

TEST_F(CombatScene, WithLvlMaxThreeSlotsOneAndTwoAreOpenAndThreeAndFourLocked) {
    Open(3);
    for (int slot = 1; slot <= 4; ++slot) {
        const bool locked = slot >= 3;
        // imageSkill and cooldownText are indexed by the slot number itself, while specialAttack
        // and BGLerp hold just the four slots and start at 0, hence slot - 1 below.
        const UIImage* icon = buttons->imageSkill[static_cast<size_t>(slot)].get();
        EXPECT_FLOAT_EQ(icon->color.a, locked ? 0.35f : 1) << slot;
        EXPECT_FLOAT_EQ(buttons->specialAttack[static_cast<size_t>(slot - 1)]->color.a,
                        locked ? 0.35f : 1)
            << slot;
        if (locked) {
            EXPECT_EQ(icon->sprite->name, "Spells/Lock") << slot;
        }
    }
    // Slot 1 holds the explosion; slot 2 no spell yet: it takes no presses.
    EXPECT_EQ(buttons->imageSkill[1]->sprite->name, "Spells/Icon1");
    EXPECT_TRUE(buttons->ButtonOf(1)->interactable);
    // Open at this level, yet not interactable, because being unlocked is not enough without a
    // spell in the slot.
    EXPECT_FALSE(buttons->ButtonOf(2)->interactable);
    EXPECT_FALSE(buttons->ButtonOf(3)->interactable);
}

TEST_F(CombatScene, TheButtonsSitOppositeTheJoystick) {
    Open(5);
    const Rect joystick =
        GameObject::Find("Canvas/Joystick")->GetComponent<RectTransform>()->screenRect();
    for (int i = 0; i < combat::kButtonCount; ++i) {
        const Rect r = buttons->CooldownImage(i)->rectTransform()->screenRect();
        EXPECT_GT(r.x, 1280 / 2.0f) << "button " << i << " on the right half";
        // Screen y grows downwards, so the lower half is y above 360.
        EXPECT_GT(r.y + r.height / 2, 720 / 2.0f) << "button " << i << " in the lower half";
        EXPECT_LE(r.x + r.width, 1280) << i;
        EXPECT_LE(r.y + r.height, 720) << i;
    }
    EXPECT_LT(joystick.x + joystick.width, 1280 / 2.0f);
}

TEST_F(CombatScene, ASlotCastWithCooldownTenStaysClosedForTenSeconds) {
    // Stored before Open so that the scene starts with spell 3 in slot 2.
    core::GameGPS::SetInt(ActiveSpellManager::SkillIdKey(2), 3);  // "Stun", a 10 s cooldown
    Open(3);
    Tap(KeyCode::L);  // slot 2
    // Timers are indexed by spell id, not by slot: slot 2 holds spell 3. Of the two frames that
    // Tap runs, one has come off the 10 s.
    EXPECT_FLOAT_EQ(ActiveSpellManager::instance->specialTimer[3], 10 - kDt);
    Frames(3);
    EXPECT_FALSE(buttons->ButtonOf(2)->enabled());
    // About 9.93 s are left after four counted frames, and the dial shows whole seconds.
    EXPECT_EQ(buttons->cooldownText[2]->text, "10");
    // About 576 frames more bring the count to roughly 9.67 s, just short of the end; the 0.5 s
    // stepped further down carries it past 10 s.
    Frames(static_cast<int>(9.6f / kDt));
    EXPECT_FALSE(buttons->ButtonOf(2)->enabled()) << "still cooling at 9.7 s";
    EXPECT_TRUE(buttons->ButtonOf(1)->enabled()) << "the other slots are free";
    Frames(static_cast<int>(0.5f / kDt));
    EXPECT_TRUE(buttons->ButtonOf(2)->enabled());
    EXPECT_FLOAT_EQ(buttons->specialAttack[1]->fillAmount, 1);
}

TEST_F(CombatScene, KeysAndTouchesPressTheButtonsAsAFingerWould) {
    Open(1);
    Tap(KeyCode::J);
    EXPECT_GT(ActiveSpellManager::instance->specialTimer[0], 0) << "J: the basic attack";
    Frames(40);
    const Rect r = buttons->CooldownImage(1)->rectTransform()->screenRect();
    const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    // The finger goes down and up at the centre of slot 1's button, with a frame between, so the
    // press has to find the button by its place on the screen.
    Input::FeedPointer(at, 0, true);
    Frames(1);
    Input::FeedPointer(at, 0, false);
    Frames(1);
    EXPECT_GT(ActiveSpellManager::instance->specialTimer[1], 7) << "a tap: the explosion";
    Tap(KeyCode::U);  // slot 3 is locked below level 4: nothing
    // The explosion may still be in action here, so only a spell other than 1 counts as a failure.
    EXPECT_FALSE(ActiveSpellManager::isInAction && ActiveSpellManager::spellIdChar != 1);
}

TEST_F(CombatScene, TheSkillPanelsHighlightBlinksTheOpenSlots) {
    Open(2);
    // 1 starts the blinking and 0 ends it. With lvlMax at 2 the first two slots are open, so the
    // third highlight has to stay hidden.
    buttons->LerpBG(1);
    Frames(20);
    EXPECT_TRUE(buttons->BGLerp[0]->gameObject()->activeSelf());
    EXPECT_TRUE(buttons->BGLerp[1]->gameObject()->activeSelf());
    EXPECT_FALSE(buttons->BGLerp[2]->gameObject()->activeSelf()) << "locked";
    EXPECT_LT(buttons->BGLerp[0]->color.g, 1) << "turning red";
    // The basic attack's parts fade to a quarter while the slots blink, and return to full at the
    // end.
    EXPECT_FLOAT_EQ(buttons->basicParts[1]->color.a, 0.25f);
    buttons->LerpBG(0);
    // No frame is stepped after LerpBG(0), so the highlight has to go within the call itself.
    EXPECT_FALSE(buttons->BGLerp[0]->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(buttons->basicParts[1]->color.a, 1);
}

TEST_F(CombatScene, EveryFighterHasAHealthBarAndStandsBeforeTheFloorsObjects) {
    Open(1);
    int bars = 0;
    for (const combat::Character* c : combat::Character::Living()) {
        ASSERT_TRUE(c->newHpBar);
        // The bars hang under the shared CanvasHits, not under the fighter they belong to.
        EXPECT_TRUE(
            c->newHpBar->transform().IsChildOf(&GameObject::Find("CanvasHits")->transform()));
        ++bars;
        // A smaller z is nearer to the camera, so -4.05 lies in front of -4.
        EXPECT_LT(c->transform().position().z, -4.05f) << "nearer than coins (-4)";
    }
    // Keeps the loop above from passing on an empty or nearly empty list of fighters.
    EXPECT_GE(bars, 2);
    const combat::Character* hero = combat::Character::Hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->HPText->text, "190/190") << "the starting gear's defence: 100 + 10 x 9";
}

TEST_F(CombatScene, ACopyOfTheButtonsHoldsOnlyItsOwnParts) {
    Open(3);
    // A reference in the copy that still pointed at the original's parts would fail the IsChildOf
    // checks, since those parts lie outside the copy's root.
    GameObject* copy = Instantiate(buttons->gameObject());
    auto* b = copy->GetComponent<AttackButtons>();
    ASSERT_NE(b, nullptr);
    const Transform* root = &copy->transform();
    EXPECT_TRUE(b->defaultAttackBG->transform().IsChildOf(root));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(b->specialAttack[static_cast<size_t>(i)]->transform().IsChildOf(root));
        EXPECT_TRUE(b->BGLerp[static_cast<size_t>(i)]->transform().IsChildOf(root));
    }
    // These arrays have five entries, index 0 and the four slots, against four in the loop above.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(b->imageSkill[static_cast<size_t>(i)]->transform().IsChildOf(root));
        EXPECT_TRUE(b->shade[static_cast<size_t>(i)]->transform().IsChildOf(root));
        EXPECT_TRUE(b->cooldownText[static_cast<size_t>(i)]->transform().IsChildOf(root));
    }
}

}  // namespace
