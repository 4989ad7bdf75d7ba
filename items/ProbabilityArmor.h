#pragma once
// Loot rolls: which piece of gear a reward is (slot, rarity, level) and which
// base id of the rig's item list it becomes. Four occasions:
//   AddItemInList  an enemy dies (or an arena level is cleared): maybe one
//                  pending reward in the run-loot lists, paid out at the end;
//   GetArmor       the level-end roll from level 12 on;
//   GetArmorChest  a bought chest of a fixed rarity, at lvlMax + 1;
//   ArmorAsReward  a given slot word and rarity (run-end payout, final chests,
//                  crafting).
// The rolls read the run state (level, arena, active runes) of GameManager.
// All roll state is class-wide and overwritten by each call; callers show
// equipName (when not "") as a floating text with the icon word typeFotHits
// and clear it. A roll that puts a new item in the bag raises the HUD's bag
// mark (UIScript::isNotifInventory). Random draws go through the engine's
// seeded generator.
// Main thread only.

#include <string>
#include <vector>

namespace items {

class ProbabilityArmor {
  public:
    static int c;                       // index of the last pick among the candidates
    static std::vector<int> armorList;  // candidate positions in the rig's item list
    static std::string equipName;       // coloured text of the last roll; "" for none
    static int Rarity;                  // rarity code of the roll; 0
    static int Type;                    // type code; 8
    static int Class;                   // class code; 7
    static std::string typeFotHits;     // icon word: "Helmet", "Armor", "Shield", "Weapon"
    static int chance;                  // the last drop-chance draw
    static int lvlFinal;                // level of the last reward grant
    static std::string typeFinal;       // its type ("Weapon" for swords and bows)
    static std::string rarityFinal;     // its rarity word
    static int curCraftLvl;             // the level the crafting panel grants at; 1

    static void AddItemInList(int lvl, bool g);
    static void GetArmor(bool isGuarantee);
    static void GetArmorChest(const std::string& needRar);
    // True when a piece went into the bag.
    static bool ArmorAsReward(std::string type, const std::string& rarity, bool isCraft);

    // ---- the tables, for the rolls and their tests ----
    enum class Roll { InList, LevelEnd };
    // Drop threshold: a drop when chance <= it.
    static int Threshold(Roll roll, int dungeonLevel, bool anyRune);
    struct Bounds {
        int b1, b2, b3;
    };
    static Bounds RarityBounds(Roll roll, int dungeonLevel, bool epicRune);
    // h in [1, 100] -> "Common", "Rare", "Epic", "Legendary".
    static const char* RarityFor(int h, Bounds b);
    // The weapon draw in [1, 100]: up to 50 a sword, above a bow.
    static const char* WeaponFor(int draw);

  private:
    static int needRarity_, needType_, needClass_;
    // Draws the slot: the loot word ("Helmet", "Armor", "Sword", "Bow", "Shield").
    static std::string SlotRoll();
    static std::string RarityRoll(Roll roll);
    static void PickCandidates();
    // The base id of the pick, "" when the content has none for the roll.
    static std::string Pick();
    static bool Grant(const std::string& baseId, int lvl, const std::string& slotWord);
    static void SetNeed(const std::string& slotWord);
};

}  // namespace items
