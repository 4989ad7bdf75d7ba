/*
 * Keeps each passive slot's level and power in static arrays, which outlive the component, and
 * copies them to GameGPS under a key per slot. SetStartPassSpell has to run before an upgrade,
 * because upgrades add to the values in memory and write the result over the stored ones.
 */
#include "combat/PassiveSpell.h"

#include "core/GameGPS.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"

namespace combat {

std::array<std::string, PassiveSpell::kSlots> PassiveSpell::nameSpell;
std::array<int, PassiveSpell::kSlots> PassiveSpell::idSpell{};
std::array<float, PassiveSpell::kSlots> PassiveSpell::powerSpell{};
std::array<int, PassiveSpell::kSlots> PassiveSpell::lvlSpell{};
PassiveSpell* PassiveSpell::instance = nullptr;

namespace {
const platform::ClassState::Registrar kReset("combat::PassiveSpell", [] {
    PassiveSpell::nameSpell = {};
    PassiveSpell::idSpell = {};
    PassiveSpell::powerSpell = {};
    PassiveSpell::lvlSpell = {};
    PassiveSpell::instance = nullptr;
});

// Guards the array index: for -1 or kSlots it logs the caller's name and the caller returns with
// nothing changed.
bool ValidSlot(int id, const char* where) {
    if (id >= 0 && id < PassiveSpell::kSlots) return true;
    platform::log::Warn(std::string(where) + ": no passive slot " + std::to_string(id));
    return false;
}
}  // namespace

void PassiveSpell::Awake() {
    instance = this;
}

void PassiveSpell::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PassiveSpell::SetStartPassSpell() {
    nameSpell[0] = "Extra Health";
    for (int i = 0; i < kSlots; ++i) {
        const size_t s = static_cast<size_t>(i);
        // The value in memory is passed as the fallback for a slot that has nothing stored.
        lvlSpell[s] = core::GameGPS::GetInt(LvlKey(i), lvlSpell[s]);
        powerSpell[s] = core::GameGPS::GetFloat(PowerKey(i), powerSpell[s]);
    }
}

void PassiveSpell::UpgradePassiveSpell(int id) {
    if (!ValidSlot(id, "UpgradePassiveSpell")) return;
    lvlSpell[static_cast<size_t>(id)] += 1;
    // Not saved yet: RefreshPower's Save follows once the power is set too.
    core::GameGPS::SetInt(LvlKey(id), lvlSpell[static_cast<size_t>(id)]);
    RefreshPower(id);
}

void PassiveSpell::RefreshPower(int id) {
    if (!ValidSlot(id, "RefreshPower")) return;
    // Adds a step per call instead of deriving the power from the level, so a call without a
    // level-up raises it as well.
    if (id == 0) powerSpell[0] += kHealthPerLevel;
    core::GameGPS::SetFloat(PowerKey(id), powerSpell[static_cast<size_t>(id)]);
    core::GameGPS::Save();
}

}  // namespace combat
