/*
 * Checks wearing gear: what a first start puts on, how a later start restores it, and how each
 * change moves pieces between slots and bag. The shop is the centre: Equip and EquipOff change its
 * slots, and the tests compare these with the stored keys, the hero's stat totals and class, and
 * the parts shown on the rig, which have to agree. The texts of the item card that compare a piece
 * with the worn one are checked at the end.
 */
#include <gtest/gtest.h>

#include "combat/ActiveSpellManager.h"
#include "combat/CharacterRig.h"
#include "core/GameGPS.h"
#include "items/Inventory.h"
#include "items/InventoryShop.h"
#include "items/ItemCatalogue.h"
#include "items/ItemText.h"
#include "items/ItemWords.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using combat::ActiveSpellManager;
using combat::WornPart;
using core::GameGPS;
using items::Inventory;
using items::InventoryShop;
using items::ItemCatalogue;
using items::Slot;

// Gives each test a hero with a rig and a shop that has already started, so the starting gear is
// on before the test body runs.
class EquipmentTest : public itemstest::ItemsTest {
  protected:
    void SetUp() override {
        ItemsTest::SetUp();
        platform::Engine::Teardown();
        MakeShop();
    }
    void TearDown() override {
        platform::Engine::Teardown();
        ItemsTest::TearDown();
    }
    // Can be called again after Restart to act out a later start. It replaces both objects, so the
    // rig and shop pointers from before are no longer valid. The hero is made first and tagged,
    // and the frame at the end runs the start-up of both.
    void MakeShop() {
        platform::Engine::Teardown();
        auto* hero = platform::GameObject::Create("Hero");
        hero->tag = "Player";
        rig = hero->AddComponent<combat::CharacterRig>();
        shop = platform::GameObject::Create("Inventory_Parent")->AddComponent<InventoryShop>();
        platform::Engine::Step(0.016f);
    }
    // Puts a bag record on, as the card's button does.
    void Wear(const char* base, int lvl, const char* type, const char* sub) {
        // A failed grant ends this helper but not the test that called it, so later checks may
        // fail as well.
        ASSERT_TRUE(ItemCatalogue::GetEquip(base, lvl, type, sub));
        shop->storeItem = items::ItemKey(base, lvl);
        shop->Equip();
    }
    // One number for the four stats, enough to notice totals that were added twice.
    float Total() const {
        return ActiveSpellManager::mainDamage + ActiveSpellManager::mainDef +
               ActiveSpellManager::mainAgility + ActiveSpellManager::mainIntellect;
    }
    combat::CharacterRig* rig = nullptr;
    InventoryShop* shop = nullptr;
};

TEST_F(EquipmentTest, TheFirstStartWearsTheStartingFourAndAPotion) {
    EXPECT_EQ(Inventory::CountItem("HealthPotion"), 1);
    // The default of -1 tells a missing key from a real index, which matters for the weapon, whose
    // index is 0.
    EXPECT_EQ(GameGPS::GetInt("HelmetEquip", -1), 3);
    EXPECT_EQ(GameGPS::GetInt("ArmorEquip", -1), 2);
    EXPECT_EQ(GameGPS::GetInt("ShieldEquip", -1), 1);
    EXPECT_EQ(GameGPS::GetInt("WeaponEquip", -1), 0);
    EXPECT_EQ(GameGPS::GetString("weaponName"), "StartSword[1]");
    EXPECT_FALSE(GameGPS::GetBool("isFirstEnter", true));
    EXPECT_EQ(rig->Worn(WornPart::Helmet), "StartHelmet");
    EXPECT_EQ(rig->Worn(WornPart::Weapon), "StartSword");
    // 4 + 0 + 1 + 0, 0 + 3 + 0 + 0, 0 + 4 + 1 + 0, 0 + 2 + 0 + 1
    EXPECT_FLOAT_EQ(ActiveSpellManager::mainDamage, 4);
    // 0 + 3 + 4 + 2 = 9: the second figure of each group above, where a group is one piece in the
    // order weapon, shield, armour, helmet.
    EXPECT_FLOAT_EQ(ActiveSpellManager::mainDef, 9);
    EXPECT_FLOAT_EQ(ActiveSpellManager::mainAgility, 2);
    EXPECT_FLOAT_EQ(ActiveSpellManager::mainIntellect, 1);
    EXPECT_EQ(ActiveSpellManager::heroClass, combat::kWarrior);
}

TEST_F(EquipmentTest, ALaterStartRestoresTheSameSlotsAndTotals) {
    // A changed helmet shows that the saved slots are restored, not the starting set put on again.
    Wear("EpicHelmet", 5, "Helmet", "");
    // Read before the restart, which is what the rebuilt totals are held against.
    const float total = Total();
    Restart();
    MakeShop();
    EXPECT_FLOAT_EQ(Total(), total) << "totals rebuilt from zero, not added twice";
    EXPECT_EQ(shop->slots[static_cast<int>(Slot::Helmet)].nameIcon, "EpicHelmet[5]");
    EXPECT_EQ(rig->Worn(WornPart::Helmet), "EpicHelmet");
    EXPECT_EQ(Inventory::CountItem("HealthPotion"), 1) << "no second starting potion";
}

// The old piece's stats have to come off before or as the new ones go on. Both defence values are
// read from the catalogue, so the test does not depend on the numbers in the content.
TEST_F(EquipmentTest, ReplacingAHelmetChangesTheTotalsByTheDifference) {
    Wear("RareHelmet", 3, "Helmet", "");
    const float before = ActiveSpellManager::mainDef;
    const float def3 = ItemCatalogue::Record("RareHelmet[3]")->def;
    Wear("RareHelmet", 5, "Helmet", "");
    const float def5 = ItemCatalogue::Record("RareHelmet[5]")->def;
    EXPECT_FLOAT_EQ(ActiveSpellManager::mainDef, before + def5 - def3);
    EXPECT_EQ(Inventory::CountItem("RareHelmet[3]"), 1) << "the old helmet is back";
    EXPECT_EQ(Inventory::CountItem("RareHelmet[5]"), 0);
    EXPECT_EQ(shop->oldStoreItem, "RareHelmet[3]");
}

// Goes from sword and shield to bow, then to a shield, then adds a sword. Whatever is pushed out
// has to return to the bag, lose its stored flag and vanish from the rig.
TEST_F(EquipmentTest, ABowAndAShieldAreNeverWornTogether) {
    Wear("RareBow", 2, "Weapon", "Bow");
    EXPECT_EQ(ActiveSpellManager::heroClass, combat::kArcher);
    EXPECT_FALSE(shop->slots[static_cast<int>(Slot::Shield)].isEquip);
    EXPECT_FALSE(GameGPS::GetBool("isShieldEquip"));
    // The bow displaces two pieces at once, the sword from its own slot and the shield because of
    // the rule.
    EXPECT_EQ(Inventory::CountItem("StartShield[1]"), 1);
    EXPECT_EQ(Inventory::CountItem("StartSword[1]"), 1);
    EXPECT_EQ(rig->Worn(WornPart::Bow), "RareBow");
    EXPECT_EQ(rig->Worn(WornPart::Shield), "");
    EXPECT_EQ(rig->Worn(WornPart::Weapon), "");

    Wear("EpicShield", 2, "Shield", "");
    // With the bow gone the weapon slot is empty, and the class falls back to warrior without a
    // sword being worn.
    EXPECT_EQ(ActiveSpellManager::heroClass, combat::kWarrior);
    EXPECT_FALSE(shop->slots[static_cast<int>(Slot::Weapon)].isEquip);
    EXPECT_FALSE(GameGPS::GetBool("isWeaponEquip"));
    EXPECT_EQ(Inventory::CountItem("RareBow[2]"), 1);
    EXPECT_EQ(rig->Worn(WornPart::Bow), "");

    Wear("EpicSword", 1, "Weapon", "Sword");  // a sword and a shield may be worn together
    EXPECT_TRUE(shop->slots[static_cast<int>(Slot::Shield)].isEquip);
    EXPECT_EQ(ActiveSpellManager::heroClass, combat::kWarrior);
}

TEST_F(EquipmentTest, TakingOffReturnsThePieceAndItsStats) {
    const float def = ActiveSpellManager::mainDef;
    shop->Click("Armor");
    EXPECT_TRUE(shop->card.equipOffButton);
    shop->EquipOff();
    // The default is true, so a key that was never written would fail the check.
    EXPECT_FALSE(GameGPS::GetBool("isArmorEquip", true));
    // The starting armour gives 4 defence, so 9 becomes 5.
    EXPECT_FLOAT_EQ(ActiveSpellManager::mainDef, def - 4);
    EXPECT_EQ(Inventory::CountItem("StartArmor[1]"), 1);
    EXPECT_EQ(rig->Worn(WornPart::Armor), "");
    EXPECT_FALSE(shop->card.shown);
}

TEST_F(EquipmentTest, StoredSlotsThatNameNothingAreLoggedAndLeftAlone) {
    // Two kinds of stale data: a name that no record has, and an index out of date beside a name
    // that is still good. The name decides, so the armour is still worn while the helmet is not.
    GameGPS::SetString("helmetName", "Gone[4]");
    GameGPS::SetInt("ArmorEquip", 999);  // the key still names the starting armour
    testsupport::LogCapture log;
    shop->StartEquip();
    EXPECT_TRUE(log.ContainsError("Gone[4]"));
    EXPECT_FALSE(shop->slots[static_cast<int>(Slot::Helmet)].isEquip);
    EXPECT_EQ(GameGPS::GetString("helmetName"), "Gone[4]") << "nothing stored is changed";
    EXPECT_TRUE(shop->slots[static_cast<int>(Slot::Armor)].isEquip);
    EXPECT_EQ(rig->Worn(WornPart::Armor), "StartArmor");
}

TEST(ItemTextTest, ComparisonTexts) {
    // Its contents do not matter here: a non-null pointer says that the slot is filled, and the
    // worn value is passed separately.
    items::StoreItem worn;
    // The agility line closes the bracket inside the colour tag and the other lines after it, so
    // the expected texts differ by that flag. Equal values and an empty slot give no text; 2500
    // against 1000 is shortened to +1.5K.
    struct Case {
        float bag, worn;
        bool agility, wornEmpty;
        const char* text;
    };
    // bag value, worn value, agility line, empty slot, text
    const Case cases[] = {
        {12, 10, true, false, "(<color=green>+2)</color>"},
        {8, 10, false, false, "(<color=red>-2</color>)"},
        {10, 10, false, false, ""},
        {10, 0, false, true, ""},
        {2500, 1000, false, false, "(<color=green>+1.5K</color>)"},
        {0, 3, true, false, "(<color=red>-3)</color>"},
        {1.28f, 1, false, false, ""},  // shows as +0: both read "1"
        {1.6f, 1, false, false, "(<color=green>+1</color>)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(items::Compare(c.bag, c.wornEmpty ? nullptr : &worn, c.worn, c.agility), c.text)
            << c.bag << " vs " << c.worn;
}

TEST_F(EquipmentTest, TheCardOfTwoHelmetsComparesEveryStat) {
    Wear("RareHelmet", 1, "Helmet", "");                                       // def 4, intellect 2
    ASSERT_TRUE(ItemCatalogue::GetEquip("LegendaryHelmet", 1, "Helmet", ""));  // def 8, int 4
    // The card is opened for the piece in the bag, so the figures in brackets are its gain over
    // the worn helmet: 8 - 4 = +4 defence and 4 - 2 = +2 intelligence. Damage and agility are 0 on
    // both and get no bracket.
    shop->ItemInfo("LegendaryHelmet[1]");
    EXPECT_EQ(shop->card.title, "Name of LegendaryHelmet");
    EXPECT_EQ(shop->card.body,
              "<color=#FFA00D>Legendary</color>\nLevel: 1"
              "\nDamage: <color=#83FBC5>0</color>"
              "\nDefense: <color=#83FBC5>8</color>(<color=green>+4</color>)"
              "\nAgility: <color=#83FBC5>0</color>"
              "\nIntelligence: <color=#83FBC5>4</color>(<color=green>+2</color>)");
    EXPECT_EQ(shop->card.rarityIndex, 3);
    // The piece is in the bag and not worn, so the card offers to put it on and not to take it
    // off.
    EXPECT_TRUE(shop->card.equipButton);
    EXPECT_FALSE(shop->card.equipOffButton);
    EXPECT_EQ(shop->card.count, "1");
}

}  // namespace
