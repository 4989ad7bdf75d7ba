/*
 * Builds the small item content as one JSON text and runs the save store around each item test.
 * SetUp opens the store in the fixture's temporary folder and then loads the content; TearDown
 * closes it again. Restart goes through save, close, reset and reopen in one call, so a test can
 * check what survives into a new process. SetUp and Restart both end in UseContent, which empties
 * the catalogue before it loads.
 */
#include "tests/items/ItemsTestSupport.h"

#include "platform/engine/ClassState.h"

namespace itemstest {

std::string Content(int capacity) {
    std::string rig, records, templates;
    // Writes one piece into three lists under the same id: numeric codes for the rig, words and
    // stats for the records, the grid shape for the templates. The lists grow together, so testing
    // rig alone is enough to place the commas in all three.
    auto add = [&](const char* id, int rarity, int type, int cls, const char* typeWord,
                   const char* sub, const char* shape, float dmg, float def, float agi,
                   float intel) {
        if (!rig.empty()) {
            rig += ",";
            records += ",";
            templates += ",";
        }
        rig += std::string(R"({"id":")") + id + R"(","rarity":)" + std::to_string(rarity) +
               R"(,"type":)" + std::to_string(type) + R"(,"class":)" + std::to_string(cls) +
               R"(,"sprite":")" + id + "\"}";
        records += std::string(R"({"id":")") + id + R"(","name":"Name of )" + id + R"(","type":")" +
                   typeWord + R"(","subtype":")" + sub + R"(","damage":)" + std::to_string(dmg) +
                   R"(,"def":)" + std::to_string(def) + R"(,"agility":)" + std::to_string(agi) +
                   R"(,"intellect":)" + std::to_string(intel) + "}";
        templates += std::string(R"({"id":")") + id + R"(","shape":")" + shape +
                     R"(","limit":99,"icon":""})";
    };
    add("StartSword", -1, 6, 2, "Weapon", "Sword", "size1x3", 4, 0, 1, 0);
    add("StartShield", -1, 7, 0, "Shield", "", "size2x2", 0, 3, 0, 0);
    add("StartArmor", -1, 8, 0, "Armor", "", "size2x3", 0, 4, 1, 0);
    add("StartHelmet", -1, 9, 0, "Helmet", "", "size2x2", 0, 2, 0, 1);
    add("CommonBow", -1, 6, 7, "Weapon", "Bow", "size1x3", 3, 0, 2, 0);
    const char* rar[] = {"Rare", "Epic", "Legendary"};
    int codes[] = {1, 2, 3};
    for (int r = 0; r < 3; ++r) {
        std::string p = rar[r];
        // k is 2, 3 and 4 for the three rarities, so RareHelmet gets defence 2 x 2 = 4 and
        // LegendarySword damage 4 x 4 = 16. Tests elsewhere compute from these base values.
        float k = static_cast<float>(r + 2);
        add((p + "Helmet").c_str(), codes[r], 9, 0, "Helmet", "", "size2x2", 0, 2 * k, 0, k);
        add((p + "Armor").c_str(), codes[r], 8, 0, "Armor", "", "size2x3", 0, 4 * k, k, 0);
        add((p + "Shield").c_str(), codes[r], 7, 0, "Shield", "", "size2x2", 0, 3 * k, 0, 0);
        add((p + "Sword").c_str(), codes[r], 6, 2, "Weapon", "Sword", "size1x3", 4 * k, 0, k, 0);
        add((p + "Bow").c_str(), codes[r], 6, 7, "Weapon", "Bow", "size1x3", 3 * k, 0, 2 * k, 0);
    }
    // Gives a Rare helmet draw two candidates to choose from.
    add("RareHelmet2", 1, 9, 0, "Helmet", "", "size2x1", 0, 5, 0, 0);
    add("Scaled", -1, 9, 0, "Helmet", "", "size2x2", 10, 0, 5, 0);
    records +=
        R"(,{"id":"HealthPotion","name":"Health Potion","consumable":true,"description":"Heals."})";
    templates += R"(,{"id":"HealthPotion","shape":"size1x1","limit":99,"icon":""})";
    // One merchant: potions and a rare helmet; a quarter of his price back.
    const std::string merchants =
        R"([{"storeName":"Merchant","sellShare":0.25,)"
        R"("prices":{"Common":100,"Rare":400,"Epic":1000,"Legendary":3000,"HealthPotion":50},)"
        R"("stock":[{"id":"HealthPotion","count":10},{"id":"RareHelmet","lvl":3,"count":1}]}])";
    return R"({"storeName":"Main","capacity":)" + std::to_string(capacity) + R"(,"rig":[)" + rig +
           R"(],"records":[)" + records + R"(],"templates":[)" + templates + R"(],"merchants":)" +
           merchants + "}";
}

void ItemsTest::SetUp() {
    platform::PlayerPrefs::Open(dir.path() / "settings.db");
    core::TutorialFlags::isOverTut = true;
    UseContent(capacity_);
}

void ItemsTest::UseContent(int capacity) {
    items::ItemCatalogue::stores.clear();
    // A failed assertion returns from this method alone; the caller carries on with the test
    // marked as failed.
    ASSERT_TRUE(items::ItemContent::LoadFromJson(Content(capacity)));
}

void ItemsTest::TearDown() {
    platform::PlayerPrefs::Close();
}

void ItemsTest::Restart() {
    core::GameGPS::Save();  // the bag's snapshot enters the table...
    core::GameGPS::Save();  // ...and the profile with the following save
    platform::PlayerPrefs::Save();
    platform::PlayerPrefs::Close();
    // This wipes the process-wide state, so the flag, the profile and the content all have to be
    // set up again below.
    platform::ClassState::ResetAll();
    platform::PlayerPrefs::Open(dir.path() / "settings.db");
    core::TutorialFlags::isOverTut = true;
    core::GameGPS::Authenticated();
    // UseContent does not store its argument, so a test that loaded another capacity is back at
    // capacity_ after a restart.
    UseContent(capacity_);
}

}  // namespace itemstest
