#pragma once
// The health potion button of the battle screen. Pressed, the hero drinks one
// potion from the bag: a third of the starting health back, then a cool-down
// (CDHP seconds) during which the button is dimmed and shows the seconds left.
// It is pressable only when the bag holds a potion and no cool-down runs.
//
// Calling rules: the hero's character is the object tagged "Player", looked up
// again each frame while missing. SupplyHP does nothing while the button could
// not be pressed (cool-down, no potion, no hero or a fallen one), so a press
// that arrives another way changes nothing either. Health is not capped here.
// Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class Text;
class UIImage;
}  // namespace platform

namespace combat {
class Character;
}

namespace battle {

class SupplyObj : public platform::Component {
  public:
    static constexpr const char* kPotion = "HealthPotion";
    static constexpr float kHealShare = 0.33f;  // of the starting health

    platform::Ref<platform::Button> healthPotionObj;
    platform::Ref<platform::UIImage> HPImage;
    platform::Ref<platform::Text> HpCountText;
    platform::Ref<platform::Text> timerText;
    platform::Ref<combat::Character> Character;
    float timerHP = 0;  // seconds of cool-down left
    float CDHP = 10;    // seconds

    // Drinks a potion (the button's click).
    void SupplyHP();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void FindHero();
    // What the texts show, so a frame formats them only when it changes.
    int shownCount_ = -1;
    float shownTimer_ = -1;
};

}  // namespace battle
