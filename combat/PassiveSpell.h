#pragma once
// The two passive spell slots. Slot 0 is "Extra Health": each upgrade adds 25 to
// its power, which the hero's maximum health gains (ActiveSpellManager adds it at
// the next stat rebuild). Slot 1 has no name and no effect. Levels and powers are
// stored as "lvlPassSpell<i>" and "powerPassSpell<i>". Class-wide; `instance` is
// the last one woken. Main thread only.

#include <array>
#include <string>

#include "platform/engine/Component.h"

namespace combat {

class PassiveSpell : public platform::Component {
  public:
    static constexpr int kSlots = 2;
    static constexpr float kHealthPerLevel = 25;
    static std::array<std::string, kSlots> nameSpell;
    static std::array<int, kSlots> idSpell;
    static std::array<float, kSlots> powerSpell;
    static std::array<int, kSlots> lvlSpell;
    static PassiveSpell* instance;

    static std::string LvlKey(int i) { return "lvlPassSpell" + std::to_string(i); }
    static std::string PowerKey(int i) { return "powerPassSpell" + std::to_string(i); }

    // Names slot 0 and loads levels and powers from the store.
    static void SetStartPassSpell();
    // Level + 1 (stored), then RefreshPower. A slot that does not exist is logged.
    static void UpgradePassiveSpell(int id);
    // For slot 0: power + 25; stores the power and saves.
    static void RefreshPower(int id);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace combat
