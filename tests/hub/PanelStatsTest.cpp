/*
 * Checks the lines of the stats panel against hero stats set by hand. The stats live in
 * ActiveSpellManager's statics, so a test sets them first and Compute then turns them into texts.
 */
#include <gtest/gtest.h>

#include "combat/ActiveSpellManager.h"
#include "hub/PanelStats.h"

namespace {

using combat::ActiveSpellManager;
using hub::PanelStats;

// Dodge stops at 27% and is then marked as the maximum, and the same 50 defence shows as 40 for a
// warrior but 45 for an archer.
TEST(PanelStatsTest, DodgeAndArmorTexts) {
    struct Case {
        float agility, def;
        int cls;
        const char* dodge;
        const char* armor;
    };
    // agility, defence, class, dodge line, armour line
    const Case cases[] = {
        {100, 50, combat::kWarrior, "Dodge Chance: <color=#D2FF00>10%", "Armor: <color=#C25DF8>40"},
        {140, 50, combat::kArcher, "Dodge Chance: <color=#D2FF00>11%", "Armor: <color=#C25DF8>45"},
        {25, 0, combat::kWarrior, "Dodge Chance: <color=#D2FF00>2.5%", "Armor: <color=#C25DF8>0"},
        {780, 0, combat::kWarrior, "Dodge Chance: <color=#D2FF00>27%</color> (MAX)",
         "Armor: <color=#C25DF8>0"},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left before the new stats and class go in.
        ActiveSpellManager::ResetStats();
        ActiveSpellManager::SetLoadStats(0, c.def, c.agility, 0);
        ActiveSpellManager::heroClass = c.cls;
        PanelStats::Texts t = PanelStats::Compute();
        EXPECT_EQ(t.dodge, c.dodge) << c.agility;
        EXPECT_EQ(t.armor, c.armor) << c.def;
    }
}

// Strength 7 and intelligence 2 differ, so swapped arguments would show.
TEST(PanelStatsTest, HealthAndDamageFollowTheStats) {
    ActiveSpellManager::SetLoadStats(7, 3, 0, 2);
    PanelStats::Texts t = PanelStats::Compute();
    EXPECT_EQ(t.health, "Health: <color=green>130");
    EXPECT_EQ(t.damage, "Basic Damage: <color=#FF7300>12");
    EXPECT_EQ(t.strength, "Strength: <color=#FF3E88>7");
    EXPECT_EQ(t.intelligence, "Intelligence: <color=#426EFF>2");
}

}  // namespace
