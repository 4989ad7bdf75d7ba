#pragma once
// The five attack buttons of the battle screen, opposite the joystick: the basic
// attack and four special slots. Each shows the icon of the spell on it, a
// cooldown dial that refills over the spell's cooldown (the button takes presses
// only once it is full), and, below lvlMax 2, 4 or 5, the lock of its slot. The
// keys J (basic) and K, L, U, I (slots 1-4) press the buttons as a finger would.
// LerpBG blinks the slots while the skill panel waits for one.
//
// Calling rules: one per battle scene (instance). A button's Button sits on its
// cooldown image; pressing it calls ActiveSpellManager::StartAnim(button).
// Button numbers from outside are checked. Main thread only.

#include <array>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace platform {
class Sprite;
}

namespace combat {

class Character;

class AttackButtons : public platform::Component {
  public:
    platform::Ref<platform::UIImage> defaultAttackBG;               // basic cooldown image
    std::array<platform::Ref<platform::UIImage>, 4> specialAttack;  // slot cooldown images
    std::array<platform::Ref<platform::UIImage>, 4> BGLerp;         // slot highlights
    std::array<platform::Ref<platform::UIImage>, 5> imageSkill;     // icons: basic, slots 1-4
    platform::Ref<combat::Character> Character;
    // The basic button's background and its parts "Image" and "Image1" (faded by LerpBG).
    std::array<platform::Ref<platform::UIImage>, 3> basicParts;
    // Seconds left of each button's cooldown, shown over the dial, and the dark
    // sweep over a cooling icon (both optional).
    std::array<platform::Ref<platform::Text>, 5> cooldownText;
    std::array<platform::Ref<platform::UIImage>, 5> shade;

    static bool isLerpBG;
    static constexpr std::array<int, 4> lvlOpen = {0, 2, 4, 5};  // lvlMax for slots 1-4
    static constexpr std::array<platform::KeyCode, 5> kKeys = {
        platform::KeyCode::J, platform::KeyCode::K, platform::KeyCode::L, platform::KeyCode::U,
        platform::KeyCode::I};
    static AttackButtons* instance;

    // Mode 1 starts the slot highlight, mode 0 stops it.
    void LerpBG(int mode);
    // Slot locks by lvlMax: a locked slot is faded and shows the lock.
    void SetColorSkillButton();
    // Icons of the spells on the buttons; a slot takes presses only with a spell on it.
    void GetIcon();
    // A cast from this button began: its dial starts again from empty.
    void CastFrom(int button);
    // The cooldown image of a button (0 basic, 1-4 slots); nullptr when out of range.
    platform::UIImage* CooldownImage(int button) const;
    platform::Button* ButtonOf(int button) const;
    static bool SlotLocked(int slot, int lvlMax);

    // The sprites: a spell's icon for a class, and the lock.
    static std::shared_ptr<platform::Sprite> IconFor(int spell, int heroClass);
    static std::shared_ptr<platform::Sprite> LockSprite();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    std::array<int, 5> shownSeconds_{-1, -1, -1, -1, -1};
};

}  // namespace combat
