#include "combat/ActiveSpellManager.h"

#include "core/GameGPS.h"
#include "platform/engine/ClassState.h"

namespace combat {

float ActiveSpellManager::mainDamage = 0;
float ActiveSpellManager::mainDef = 0;
float ActiveSpellManager::mainAgility = 0;
float ActiveSpellManager::mainIntellect = 0;
float ActiveSpellManager::diffDef = 0;
float ActiveSpellManager::xDamageFromSpell = 1;
int ActiveSpellManager::heroClass = kWarrior;
std::vector<std::function<void()>> ActiveSpellManager::onStatsLoaded;

namespace {
const platform::ClassState::Registrar kReset("combat::ActiveSpellManager", [] {
    ActiveSpellManager::ResetStats();
    ActiveSpellManager::diffDef = 0;
    ActiveSpellManager::xDamageFromSpell = 1;
    ActiveSpellManager::heroClass = kWarrior;
    ActiveSpellManager::onStatsLoaded.clear();
});
}  // namespace

void ActiveSpellManager::SetLoadStats(float damage, float def, float agility, float intellect) {
    mainDamage += damage;
    mainDef += def;
    mainAgility += agility;
    mainIntellect += intellect;
    auto hooks = onStatsLoaded;
    for (auto& h : hooks)
        if (h) h();
    core::GameGPS::Save();
}

void ActiveSpellManager::ResetStats() {
    mainDamage = mainDef = mainAgility = mainIntellect = 0;
}

float ActiveSpellManager::StartHealth() {
    return 100 + 10 * mainDef;
}

float ActiveSpellManager::BasicDamage() {
    return (5 + mainDamage) * xDamageFromSpell;
}

float ActiveSpellManager::Armor(int cls) {
    return (mainDef + diffDef) * (cls == kWarrior ? 0.8f : 0.9f);
}

float ActiveSpellManager::Dodge() {
    return mainAgility <= 100 ? mainAgility / 10 : (mainAgility - 100) / 40 + 10;
}

}  // namespace combat
