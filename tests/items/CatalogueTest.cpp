/*
 * Checks how the item catalogue makes a record for a base item at a level, gives it a slot, saves
 * it and restores it. GetEquip is the way in: it finds or creates the record under a key such as
 * "RareSword[4]" and then puts one unit in the bag. The catalogue and the bag are static, so these
 * tests use the ItemsTest fixture, and Restart followed by LoadItems plays a new session. The last
 * test looks at the shipped content itself.
 */
#include <gtest/gtest.h>

#include "core/GameGPS.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "items/ItemWords.h"
#include "platform/render/Sprite.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using core::GameGPS;
using items::Inventory;
using items::ItemCatalogue;

// The suffix is the digits of the level plus two brackets, so 12345 gives 5 + 2 = 7. BaseId needs
// the right level to cut the right length.
TEST(ItemKeyTest, SuffixLengthFollowsTheLevel) {
    struct Case {
        int lvl;
        const char* key;
        int suffix;
    };
    // level, key of base "Sun", suffix length
    const Case cases[] = {{1, "Sun[1]", 3},   {9, "Sun[9]", 3},     {10, "Sun[10]", 4},
                          {99, "Sun[99]", 4}, {100, "Sun[100]", 5}, {12345, "Sun[12345]", 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(items::ItemKey("Sun", c.lvl), c.key);
        EXPECT_EQ(items::GetMinLength(c.lvl), c.suffix) << c.lvl;
        EXPECT_EQ(items::BaseId(c.key, c.lvl), "Sun") << c.key;
    }
}

// An unknown word gives an empty label and an unused code gives no entry, so callers have to test
// the result before reading it.
TEST(ItemWordsTest, RarityTagsAndLabels) {
    EXPECT_EQ(items::RarityLabel("Rare"), "<color=#4796FF>Rare</color>");
    EXPECT_EQ(items::RarityLabel("Legendary"), "<color=#FFA00D>Legendary</color>");
    EXPECT_EQ(items::RarityLabel("Mythic"), "");
    EXPECT_EQ(items::RarityByCode(-1)->word, std::string("Common"));
    EXPECT_FALSE(items::RarityByCode(0)) << "the model's 0 is never used";
    EXPECT_EQ(items::RarityByWord("Epic")->spareParts, 40);
}

class CatalogueTest : public itemstest::ItemsTest {};

// Level 3 applies the growth factor twice, once for each level above 1: damage 10 becomes about
// 14.4 and agility 5 about 6.38. The comparison is exact, so the expected values use the same
// repeated float products; a power function could differ in the last bit.
TEST_F(CatalogueTest, ScalingInSinglePrecisionKeepsZeroStatsZero) {
    ASSERT_TRUE(ItemCatalogue::GetEquip("Scaled", 3, "Helmet", ""));
    const items::StoreItem* r = ItemCatalogue::Record("Scaled[3]");
    ASSERT_NE(r, nullptr);
    float d = 10, a = 5;
    d *= 1.2f;
    d *= 1.2f;
    a *= 1.13f;
    a *= 1.13f;
    EXPECT_EQ(r->damage, d);
    EXPECT_EQ(r->agility, a);
    EXPECT_EQ(r->def, 0);
    EXPECT_EQ(r->intellect, 0);
    EXPECT_EQ(r->namepublic, "Name of Scaled");
    EXPECT_EQ(r->lvl, 3);
}

TEST_F(CatalogueTest, TheSameKeyTwiceIsOneRecordAndTwoUnits) {
    // Counted first, because the authored records already take up slots.
    const size_t used = ItemCatalogue::Active().UsedCount();
    ASSERT_TRUE(ItemCatalogue::GetEquip("RareSword", 4, "Weapon", "Sword"));
    ASSERT_TRUE(ItemCatalogue::GetEquip("RareSword", 4, "Weapon", "Sword"));
    EXPECT_EQ(ItemCatalogue::Active().UsedCount(), used + 1);
    EXPECT_EQ(Inventory::CountItem("RareSword[4]"), 2);
    const int k = ItemCatalogue::Active().Find("RareSword[4]");
    // Each saved field has its own key, ending in the slot number, so a record must keep its slot
    // for its data to be found again.
    EXPECT_EQ(GameGPS::GetString("savedName" + std::to_string(k)), "RareSword[4]");
    EXPECT_EQ(GameGPS::GetInt("savedLvl" + std::to_string(k)), 4);
    EXPECT_EQ(GameGPS::GetString("savedSubtype" + std::to_string(k)), "Sword");
    EXPECT_EQ(ItemCatalogue::nameItem, "Name of RareSword");
}

TEST_F(CatalogueTest, ARecordIsNeverRecomputed) {
    ASSERT_TRUE(ItemCatalogue::GetEquip("EpicBow", 2, "Weapon", "Bow"));
    const int k = ItemCatalogue::Active().Find("EpicBow[2]");
    // Works on a copy and puts it back with Set, under the same slot.
    items::StoreItem changed = ItemCatalogue::Active().at(k);
    changed.damage = 1234;  // an upgrade or older content made it so
    ItemCatalogue::Active().Set(k, changed);
    ASSERT_TRUE(ItemCatalogue::GetEquip("EpicBow", 2, "Weapon", "Bow"));
    EXPECT_EQ(ItemCatalogue::Record("EpicBow[2]")->damage, 1234);
    // The second grant must not bring the computed damage back into the saved data either.
    EXPECT_FLOAT_EQ(GameGPS::GetFloat("savedDamage" + std::to_string(k)), 1234);
}

// Levels 12 and 100 give suffixes of different length, and the template is found only if the right
// one is cut off the key.
TEST_F(CatalogueTest, SlotNumbersAndTemplatesSurviveARestart) {
    ASSERT_TRUE(ItemCatalogue::GetEquip("LegendaryArmor", 12, "Armor", ""));
    ASSERT_TRUE(ItemCatalogue::GetEquip("RareHelmet", 100, "Helmet", ""));
    const int a = ItemCatalogue::Active().Find("LegendaryArmor[12]");
    const int h = ItemCatalogue::Active().Find("RareHelmet[100]");
    // Read before the restart as a plain number, to compare with the restored record.
    const float def = ItemCatalogue::Record("RareHelmet[100]")->def;
    Restart();
    ItemCatalogue::LoadItems();
    EXPECT_EQ(ItemCatalogue::Active().Find("LegendaryArmor[12]"), a);
    EXPECT_EQ(ItemCatalogue::Active().Find("RareHelmet[100]"), h);
    const items::StoreItem* r = ItemCatalogue::Record("RareHelmet[100]");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->def, def);
    ASSERT_TRUE(r->template_);
    EXPECT_EQ(r->template_->name, "RareHelmet");
    EXPECT_EQ(Inventory::CountItem("RareHelmet[100]"), 1) << "and the bag has it again";
    // A grant after the restart takes the next free slot, not a restored one.
    ASSERT_TRUE(ItemCatalogue::GetEquip("EpicShield", 5, "Shield", ""));
    EXPECT_GT(ItemCatalogue::Active().Find("EpicShield[5]"), std::max(a, h));
}

TEST_F(CatalogueTest, AFullCatalogueGrantsNothingNewButKeepsWhatItHas) {
    // Capacity for the authored records and one more, so the first grant takes the last free slot.
    UseContent(static_cast<int>(items::ItemContent::authored.size()) + 1);
    testsupport::LogCapture log;
    itemstest::Hud hud;
    ASSERT_TRUE(ItemCatalogue::GetEquip("EpicSword", 3, "Weapon", "Sword"));
    // Another level is another key and would need a slot of its own. The refusal leaves the bag
    // untouched, so there is no unit without a record.
    EXPECT_FALSE(ItemCatalogue::GetEquip("EpicSword", 4, "Weapon", "Sword"));
    EXPECT_TRUE(log.ContainsError("catalogue is full"));
    EXPECT_EQ(hud.Shown(), ItemCatalogue::kFullAlert);
    EXPECT_FALSE(Inventory::CheckItem("EpicSword[4]"));
    EXPECT_TRUE(ItemCatalogue::GetEquip("EpicSword", 3, "Weapon", "Sword"))
        << "a record that exists is still granted";
    EXPECT_EQ(Inventory::CountItem("EpicSword[3]"), 2);
}

TEST_F(CatalogueTest, UnreadableSavedRecordsAreSkippedNotTrusted) {
    ASSERT_TRUE(ItemCatalogue::GetEquip("RareShield", 2, "Shield", ""));
    ASSERT_TRUE(ItemCatalogue::GetEquip("RareShield", 3, "Shield", ""));
    const int bad = ItemCatalogue::Active().Find("RareShield[2]");
    const int good = ItemCatalogue::Active().Find("RareShield[3]");
    // One unreadable field is enough to drop the whole record. The other record keeps its slot
    // number, as slots are not moved up to close the gap.
    GameGPS::SetString("savedDef" + std::to_string(bad), "inf");
    Restart();
    testsupport::LogCapture log;
    ItemCatalogue::LoadItems();
    EXPECT_TRUE(log.ContainsError("unreadable"));
    EXPECT_EQ(ItemCatalogue::Active().Find("RareShield[2]"), -1);
    EXPECT_EQ(ItemCatalogue::Active().Find("RareShield[3]"), good)
        << "a bad record does not end the restore";
}

// A grant needs a base record to scale from and a level of at least 1.
TEST_F(CatalogueTest, NoLevelOneRecordMeansNoGrant) {
    testsupport::LogCapture log;
    EXPECT_FALSE(ItemCatalogue::GetEquip("Nothing", 2, "Helmet", ""));
    EXPECT_FALSE(ItemCatalogue::GetEquip("RareBow", 0, "Weapon", "Bow"));
    EXPECT_TRUE(log.ContainsError("Nothing"));
}

TEST(ShippedContentTest, EveryRaritySlotHasSeveralPiecesWithArt) {
    items::ItemContent::Ensure();
    ASSERT_TRUE(items::ItemContent::loaded());
    const auto& coll = items::ItemContent::itemColl;
    // Must stop the test here, since the next lines read the first four entries by index.
    ASSERT_GE(coll.size(), 4u);
    EXPECT_EQ(coll[0].type, items::kTypeWeapon);
    EXPECT_EQ(coll[0].classCode, items::kClassSword);
    EXPECT_EQ(coll[1].type, items::kTypeShield);
    EXPECT_EQ(coll[2].type, items::kTypeArmor);
    EXPECT_EQ(coll[3].type, items::kTypeHelmet);
    // Four rarities times five kinds give 20 combinations, each needing three pieces. Swords and
    // bows share the weapon type, so the class code is compared for weapons alone.
    for (int rarity : {-1, 1, 2, 3})
        for (const char* word : {"Helmet", "Armor", "Shield", "Sword", "Bow"}) {
            auto slot = *items::SlotByWord(word);
            int n = 0;
            for (const auto& e : coll)
                n += e.rarity == rarity && e.type == slot.typeCode &&
                     (slot.typeCode != items::kTypeWeapon || e.classCode == slot.classCode);
            EXPECT_GE(n, 3) << rarity << " " << word;
        }
    for (const auto& e : coll) {
        // ASSERT on the template and its icon, because each is dereferenced right after.
        auto t = items::ItemContent::Template(e.id);
        ASSERT_TRUE(t) << e.id;
        ASSERT_TRUE(t->icon) << e.id;
        EXPECT_FALSE(t->icon->isMissing()) << e.id;
    }
    EXPECT_TRUE(items::ItemContent::Template("HealthPotion"));
    EXPECT_GE(items::ItemContent::capacity, 1000u);
}

}  // namespace
