// The run's flow around the fights: the level's clear once its counted enemies
// are gone, lvlMax, the respawns and their panel, the loot summary's texts, the
// final chest's reward per level, the payout at the portal and what an early exit
// loses, and the arena's stages.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "battle/CharacterControls.h"
#include "battle/GameManager.h"
#include "battle/PortalScript.h"
#include "combat/Character.h"
#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/GameLoadManager.h"
#include "core/ItemList.h"
#include "core/SceneNames.h"
#include "core/TutorialFlags.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "items/ItemWords.h"
#include "items/ProbabilityArmor.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/UIScript.h"
#include "tests/combat/CombatWorld.h"
#include "tests/support/TempDir.h"

namespace {

using battle::CharacterControls;
using battle::GameManager;
using core::ItemList;
using items::ProbabilityArmor;
using platform::GameObject;

class GameFlow : public testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own settings file in its own temporary directory, so levels,
        // currencies and bag contents saved by one test are not read from disk by the next.
        platform::PlayerPrefs::Open(dir.path() / "settings.db");
        core::TutorialFlags::isOverTut = true;
        core::TutorialFlags::isOverTutBattle = true;
        GameManager::Connect();
        // Where a run's end and start go; empty here.
        platform::SceneManager::RegisterScene(core::kLoadingScene, [] {});
        items::ItemContent::Ensure();
        items::ItemCatalogue::Ensure();
        // Fixes the random sequence for the tests whose reward is picked by chance, so a failure
        // can be repeated.
        platform::Random::Seed(7);
    }
    void TearDown() override { platform::PlayerPrefs::Close(); }

    // A battle controller with the panels and texts these tests read.
    CharacterControls* Controls() {
        platform::Engine::ConstructionScope scope;
        GameObject* g = GameObject::Create("CharacterControls");
        auto* cc = g->AddComponent<CharacterControls>();
        auto text = [g](const char* name) {
            return GameObject::Create(name, &g->transform())->AddComponent<platform::Text>();
        };
        auto panel = [g](const char* name) { return GameObject::Create(name, &g->transform()); };
        cc->PanelLose = panel("PanelLose");
        cc->PanelWin = panel("PanelWin");
        cc->buttonExit = panel("buttonExit");
        cc->textRespawnLeft = text("textRespawnLeft");
        cc->btnRespawn = panel("respawn")->AddComponent<platform::Button>();
        return cc;
    }

    // The keys in the bag, one per stack.
    static std::vector<std::string> BagKeys() {
        std::vector<std::string> keys;
        for (const auto& icon : items::Inventory::pIcon()) keys.push_back(icon.item);
        return keys;
    }

    testsupport::TempDir dir;
};

// ---------------- the clear ----------------

TEST_F(GameFlow, TheLevelIsClearedOnce0_2SecondsAfterTheLastCountedEnemyDies) {
    CharacterControls* cc = Controls();
    // Both are 2, which makes this the highest level reached, so clearing it must raise lvlMax to
    // 3.
    core::GameManager::lvlGeneral = core::GameManager::lvlMax = 2;
    std::vector<combat::Character*> enemies;
    for (int i = 0; i < 3; ++i)
        enemies.push_back(combat_test::MakeEnemy({10.0f * i, 40}, combat::kWarrior, false));
    // One from a barrel, later: it does not count.
    combat::Character* spawned = combat_test::MakeEnemy({0, 60}, combat::kWarrior, false);
    // Marked before the first frame runs, so the mark is already there when the controller gathers
    // its enemies. That is why Chars holds three of the four.
    spawned->isSpawn = true;
    combat_test::Frames(2);
    ASSERT_EQ(cc->Chars.size(), 3u);
    EXPECT_FLOAT_EQ(cc->startEnemyCount, 3);
    enemies[0]->PreDeath();
    // Much longer than the 0.2 seconds the test is named for, so a clear that was going to start
    // after one death would have shown by now.
    combat_test::Seconds(1.5f);
    // One of three counted enemies is dead, so the share is 1/3. Had the spawned one been counted,
    // it would be 1/4.
    EXPECT_NEAR(cc->Cleared(), 1.0f / 3, 1e-6);
    for (size_t i = 1; i < enemies.size(); ++i) enemies[i]->PreDeath();
    combat_test::Seconds(1.5f);
    EXPECT_TRUE(cc->isSpawnChest);
    EXPECT_TRUE(cc->buttonExit->activeSelf()) << "the exit shows once cleared";
    EXPECT_EQ(core::GameManager::lvlMax, 3);
    // The same value is read back from the profile, so a raise made in memory without being stored
    // would fail here.
    EXPECT_EQ(core::GameGPS::GetInt("lvlMax", 0), 3);
    // The spawned one dying later clears nothing twice.
    spawned->PreDeath();
    combat_test::Seconds(1.5f);
    EXPECT_EQ(core::GameManager::lvlMax, 3);
}

// The two lvlMax columns are read one after the other in the same run: first after Final, then
// after the payout that follows it.
struct ClearCase {
    const char* name;
    int level, lvlMax;
    int lvlMaxAfterClear;  // after Final
    int lvlMaxAtHub;       // after the payout that follows it
};

class ClearOfALevel : public GameFlow, public testing::WithParamInterface<ClearCase> {};

TEST_P(ClearOfALevel, RaisesLvlMaxOnlyWhenTheHighestLevelWasPlayed) {
    const ClearCase& c = GetParam();
    CharacterControls* cc = Controls();
    core::GameManager::lvlGeneral = c.level;
    core::GameManager::lvlMax = c.lvlMax;
    cc->Final();
    EXPECT_EQ(core::GameManager::lvlMax, c.lvlMaxAfterClear);
    EXPECT_EQ(core::GameGPS::GetInt("lvlMax", 0), c.lvlMaxAfterClear);
    EXPECT_EQ(core::GameGPS::GetInt("lvlGeneral", 0), c.level);
    // The payout after a clear must not raise the level again: with level 3 and lvlMax 3, Final
    // makes it 4 and it is still 4 at the hub. The portal test further down pays out without
    // calling Final, and there the payout does the raising.
    GameManager::LoadSceneHub(true);
    EXPECT_EQ(core::GameManager::lvlMax, c.lvlMaxAtHub);
    EXPECT_EQ(core::GameGPS::GetInt("lvlMax", 0), c.lvlMaxAtHub);
}

// One case plays a level below the highest, 2 of 4, and must leave lvlMax at 4. The other two play
// the highest and gain one.
INSTANTIATE_TEST_SUITE_P(Levels, ClearOfALevel,
                         testing::Values(
                             // name, level, lvlMax, after the clear, at the hub
                             ClearCase{"highest_3", 3, 3, 4, 4},
                             ClearCase{"lower_2_of_4", 2, 4, 4, 4}, ClearCase{"first", 1, 1, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------- respawns ----------------

struct RespawnCase {
    const char* name;
    bool arena;
    int used;
    const char* text;
    bool enabled;
};

class Respawns : public GameFlow, public testing::WithParamInterface<RespawnCase> {};

// Checks the panel and the respawn separately. The panel has to show the right number and switch
// its button off, and Respawn, called here without the button, has to refuse by itself once the
// limit is reached.
TEST_P(Respawns, TheLosePanelCountsWhatIsLeftAndRespawnStopsAtTheLimit) {
    const RespawnCase& c = GetParam();
    CharacterControls* cc = Controls();
    core::GameManager::arena = c.arena;
    core::GameManager::respawnCount = c.used;
    cc->GetPanelLose(true);
    EXPECT_TRUE(cc->PanelLose->activeSelf());
    EXPECT_EQ(cc->textRespawnLeft->text, c.text);
    EXPECT_EQ(cc->btnRespawn->interactable, c.enabled);
    // A respawn stands a new hero up where the old one fell, while one is left.
    combat::Character::deathCoord = {4, 5, 0};
    platform::Resources::RegisterTemplate("Prefab/Hero", [] {
        GameObject* g = GameObject::Create("Hero");
        g->tag = "Player";
        return g;
    });
    EXPECT_EQ(GameManager::Respawn(), c.enabled);
    // The counter moves just when the respawn succeeded; a refused one must not use anything up.
    EXPECT_EQ(core::GameManager::respawnCount, c.used + (c.enabled ? 1 : 0));
    GameObject* hero = GameObject::FindWithTag("Player");
    EXPECT_EQ(hero != nullptr, c.enabled);
    if (hero) {
        EXPECT_FLOAT_EQ(hero->transform().position().x, 4);
        EXPECT_FLOAT_EQ(hero->transform().position().y, 5);
        EXPECT_FALSE(cc->PanelLose->activeSelf()) << "the panel goes with the respawn";
    }
}

// What is left is the limit minus the respawns used. The dungeon allows three, so two used leaves
// 1; the arena allows one, so one used leaves 0 and turns the button off.
INSTANTIATE_TEST_SUITE_P(Limits, Respawns,
                         testing::Values(
                             // name, arena, respawns used, the text, respawn enabled
                             RespawnCase{"dungeon_fresh", false, 0, "Respawns left: 3", true},
                             RespawnCase{"dungeon_two_used", false, 2, "Respawns left: 1", true},
                             RespawnCase{"dungeon_all_used", false, 3, "Respawns left: 0", false},
                             RespawnCase{"arena_fresh", true, 0, "Respawns left: 1", true},
                             RespawnCase{"arena_used", true, 1, "Respawns left: 0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------- the loot summary ----------------

struct SummaryCase {
    const char* name;
    bool arena;
    std::vector<std::array<const char*, 2>> items;  // rarity, type; level 3 each
    int lvlFinal;
    float gold;
    int runes, spare;
    const char* text;
    const char* goldText;
};

class LootSummaryText : public GameFlow, public testing::WithParamInterface<SummaryCase> {};

TEST_P(LootSummaryText, ListsEachItemInItsRaritysColourAndTheThreeAmounts) {
    const SummaryCase& c = GetParam();
    core::GameManager::arena = c.arena;
    for (const auto& [rarity, type] : c.items) ItemList::Add(rarity, type, 3);
    ItemList::goldList = c.gold;
    ItemList::runeUpgradeList = c.runes;
    ItemList::sparePartsList = c.spare;
    // rarityFinal and typeFinal are filled in for every case, but lvlFinal decides whether they
    // show. At 0 no Epic Weapon may appear in the list, as the first three cases check; at 5 it
    // becomes the last line.
    ProbabilityArmor::lvlFinal = c.lvlFinal;
    ProbabilityArmor::rarityFinal = "Epic";
    ProbabilityArmor::typeFinal = "Weapon";
    // Works from the static run state alone, so no controller has to be built for it.
    const CharacterControls::LootSummary s = CharacterControls::Summary();
    EXPECT_EQ(s.items, c.text);
    EXPECT_EQ(s.gold, c.goldText);
    EXPECT_EQ(s.runeUpgrade, "X" + std::to_string(c.runes));
    EXPECT_EQ(s.spareParts, "X" + std::to_string(c.spare));
}

// Arena and dungeon use different headings, and an empty list has none. Gold is rounded to a whole
// number, so 12.6 shows as X13. Each found item ends its line with a break, while the final
// reward, added last, does not; the expected strings depend on that.
INSTANTIATE_TEST_SUITE_P(
    Texts, LootSummaryText,
    testing::Values(
        SummaryCase{"nothing", false, {}, 0, 0, 0, 0, "No Items Received", "X0"},
        SummaryCase{"dungeon_two",
                    false,
                    {{"Rare", "Sword"}, {"Common", "Helmet"}},
                    0,
                    12.6f,
                    4,
                    2,
                    "When you complete a level you will receive:\n"
                    "<color=#4796FF>Rare</color> Sword Lvl 3\n"
                    "<color=green>Common</color> Helmet Lvl 3\n",
                    "X13"},
        SummaryCase{"arena_one",
                    true,
                    {{"Legendary", "Bow"}},
                    0,
                    7,
                    7,
                    0,
                    "If you exit now you will get:\n<color=#FFA00D>Legendary</color> Bow Lvl 3\n",
                    "X7"},
        SummaryCase{"final_reward_follows",
                    false,
                    {{"Epic", "Armor"}},
                    5,
                    0,
                    0,
                    0,
                    "When you complete a level you will receive:\n"
                    "<color=#F848FF>Epic</color> Armor Lvl 3\n"
                    "<color=#F848FF>Epic</color> Weapon Lvl 5",
                    "X0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFlow, TheExitPanelSaysTheRunsLootIsLostInTheDungeonAndKeptInTheArena) {
    ItemList::Add("Rare", "Sword", 2);
    ItemList::goldList = 9;
    // Called first with the arena flag off and then, with the same loot, with it on, so the flag
    // is the only thing that can change the wording.
    const std::string dungeon = CharacterControls::ExitWarning();
    EXPECT_NE(dungeon.find("lost"), std::string::npos) << dungeon;
    EXPECT_NE(dungeon.find("1 item, 9 gold"), std::string::npos) << dungeon;
    core::GameManager::arena = true;
    EXPECT_NE(CharacterControls::ExitWarning().find("keep what you found"), std::string::npos);
}

// The same panel is opened three times with 7, 30 and 1 items. The order matters: the last opening
// shows that the shrinking from the earlier ones is not carried over.
TEST_F(GameFlow, TheWinPanelShowsEveryItemOfALongRunAndItsBuiltSizeForAShortOne) {
    CharacterControls* cc = Controls();
    platform::Text* list = nullptr;
    {
        platform::Engine::ConstructionScope scope;
        GameObject* box = GameObject::Create("items", &cc->transform());
        box->AddComponent<platform::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {640, 190});
        list = box->AddComponent<platform::Text>();
    }
    list->fontSize = 26;
    list->lineSpacing = 1.15f;
    list->truncateOverflow = true;
    cc->winItems = list;
    battle::PortalScript::isInPortal = true;
    // The box height, read before anything is opened. The later checks compare the height the text
    // wants with this figure.
    const float room = list->GetComponent<platform::RectTransform>()->rect().height;

    // Counts how often a word occurs by resuming the search one character after each hit. The item
    // type is used as the word, since it appears once per listed piece.
    auto count = [](const std::string& text, const std::string& word) {
        size_t n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++n;
        return n;
    };
    // Longer than the box at the built size: set smaller, every piece shown.
    for (int i = 0; i < 7; ++i) ItemList::Add("Legendary", "Armor", 10 + i);
    cc->OpenPanelWin();
    // Seven pieces must still be listed in full, so the one way to make them fit is a smaller
    // font. The next two checks confirm that they fit and that none was dropped.
    EXPECT_LT(list->fontSize, 26);
    EXPECT_LE(list->PreferredSize().y, room) << "a line of the run's loot is cut off";
    EXPECT_EQ(count(list->text, "Armor"), 7u) << list->text;

    // Too long for the smallest size: the last pieces are counted instead.
    ItemList::Clear();
    for (int i = 0; i < 30; ++i) ItemList::Add("Epic", "Helmet", 10 + i);
    // Hides the panel so that the next call opens it afresh with the new list.
    cc->PanelWin->SetActive(false);
    cc->OpenPanelWin();
    EXPECT_LE(list->PreferredSize().y, room) << list->text;
    const size_t shown = count(list->text, "Helmet");
    // Listed and counted pieces must add up to 30. If 12 helmets were shown, for example, the last
    // line would have to read "... and 18 more".
    const std::string more = "... and " + std::to_string(30 - shown) + " more";
    EXPECT_NE(list->text.find(more), std::string::npos) << list->text;

    ItemList::Clear();
    ItemList::Add("Rare", "Sword", 2);
    cc->PanelWin->SetActive(false);
    cc->OpenPanelWin();
    // The font has been made smaller by the openings before, so the controller must remember the
    // built size; taking the current size as its starting point would leave the text small.
    EXPECT_EQ(list->fontSize, 26) << "a short list keeps the size the panel was built with";
}

// ---------------- the final chest's reward ----------------

struct FinalCase {
    int level;
    const char* type;  // record type granted; "" for nothing
    const char* subtype;
    const char* rarity;
};

class FinalReward : public GameFlow, public testing::WithParamInterface<FinalCase> {};

TEST_P(FinalReward, GrantsTheLevelsPieceAtTheLevel) {
    const FinalCase& c = GetParam();
    core::GameManager::lvlGeneral = c.level;
    const size_t before = items::Inventory::pIcon().size();
    GameManager::ArmorFinal();
    // A level without a reward ends the test here. The checks below read the key of the granted
    // piece, and there is none to look up.
    if (!*c.type) {
        EXPECT_EQ(items::Inventory::pIcon().size(), before);
        return;
    }
    // The catalogue leaves the key of the piece it just granted here, so the test can find the
    // exact item without searching the bag.
    const std::string key = items::ItemCatalogue::keyItem;
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(items::Inventory::CountItem(key), 1);
    const items::StoreItem* r = items::ItemCatalogue::Record(key);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->lvl, c.level);
    EXPECT_EQ(r->type, c.type);
    EXPECT_EQ(r->subtype, c.subtype);
    // The key includes the level. Taking it off gives the id under which the content table lists
    // the piece, and the rarity is looked up there. If no entry matches, the word stays empty and
    // the comparison fails.
    const std::string base = items::BaseId(key, c.level);
    std::string rarity;
    for (const auto& e : items::ItemContent::itemColl)
        if (e.id == base) rarity = items::RarityByCode(e.rarity)->word;
    EXPECT_EQ(rarity, c.rarity);
}

// Levels 1 to 11 each have a fixed piece, and level 0 grants nothing. The subtype is filled for
// weapons alone; the other types leave it empty.
INSTANTIATE_TEST_SUITE_P(
    Levels, FinalReward,
    testing::Values(
        // level, record type, subtype, rarity
        FinalCase{0, "", "", ""}, FinalCase{1, "Weapon", "Bow", "Common"},
        FinalCase{2, "Helmet", "", "Rare"}, FinalCase{3, "Armor", "", "Rare"},
        FinalCase{4, "Weapon", "Sword", "Epic"}, FinalCase{5, "Shield", "", "Rare"},
        FinalCase{6, "Helmet", "", "Common"}, FinalCase{7, "Weapon", "Sword", "Rare"},
        FinalCase{8, "Armor", "", "Epic"}, FinalCase{9, "Shield", "", "Legendary"},
        FinalCase{10, "Weapon", "Bow", "Epic"}, FinalCase{11, "Helmet", "", "Rare"}));

TEST_F(GameFlow, FromLevel12TheFinalRewardIsAGuaranteedRandomPiece) {
    // The first level past the fixed table. Type and rarity are left to chance, so the test asks
    // only that a piece was granted and that it has the level played.
    core::GameManager::lvlGeneral = 12;
    GameManager::ArmorFinal();
    const items::StoreItem* r = items::ItemCatalogue::Record(items::ItemCatalogue::keyItem);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->lvl, 12);
}

// ---------------- the run's end ----------------

TEST_F(GameFlow, ThePortalPaysTheRunOutOnceAndAnEarlyExitLosesIt) {
    // The level played equals the highest reached, so the payout also counts as clearing it and
    // lifts lvlMax to 4, which the last check of this test relies on.
    core::GameManager::lvlGeneral = core::GameManager::lvlMax = 3;
    ItemList::Add("Rare", "Helmet", 3);
    ItemList::Add("Common", "Bow", 3);
    ItemList::goldList = 14.5f;
    ItemList::runeUpgradeList = 6;
    ItemList::sparePartsList = 2;
    int writes = 0;
    // Counts the saves of the profile. Gear, currencies and levels saved one by one would give
    // several, and stopping between them could leave the profile half paid.
    core::GameGPS::onSaved.push_back([&writes] { ++writes; });
    presentation::UIScript::isNotifInventory = false;
    GameManager::LoadSceneHub(true);
    EXPECT_EQ(writes, 1) << "the gear, the currencies and the levels in one write of the profile";
    // The first call emptied the run's loot, so this one has nothing to add. If it paid again,
    // gold would be 29 instead of 14.5 and the runes 12 instead of 6.
    GameManager::LoadSceneHub(true);  // a second press before the hub shows
    EXPECT_TRUE(presentation::UIScript::isNotifInventory) << "the bag's mark at the hub";
    EXPECT_FLOAT_EQ(core::Currency::gold, 14.5f);
    EXPECT_EQ(core::Currency::runeUpgrade, 6);
    EXPECT_EQ(core::Currency::spareParts, 2);
    EXPECT_EQ(BagKeys().size(), 2u);
    EXPECT_EQ(core::GameLoadManager::NameScene, core::kHubScene);
    EXPECT_EQ(ItemList::Count(), 0u) << "paid out: nothing is left to pay again";

    // The next run leaves early: its loot is gone.
    core::GameManager::StartBattle(false);
    ItemList::Add("Epic", "Armor", 3);
    ItemList::goldList = 30;
    // Cleared again because the payout above had set it; a mark seen after the exit could then
    // come from the exit alone.
    presentation::UIScript::isNotifInventory = false;
    GameManager::ExitBattle();
    // Still the first run's amount: the 30 gold and the Epic Armor of this run must not have
    // reached the profile.
    EXPECT_FLOAT_EQ(core::Currency::gold, 14.5f);
    EXPECT_EQ(BagKeys().size(), 2u);
    EXPECT_FALSE(presentation::UIScript::isNotifInventory) << "nothing new in the bag";
    EXPECT_EQ(core::GameManager::lvlMax, 4) << "the first run's clear at the hub";
}

// ---------------- the arena ----------------

TEST_F(GameFlow, ArenaStagesClimbThreeLevelsCarryTheHealthAndTheExitKeepsTheLoot) {
    core::GameManager::arena = true;
    core::GameManager::curLvlArena = 1;
    // A stage adds three levels, so from level 4 the loop below expects 7 at stage 2 and 10 at
    // stage 3. The health passed in must be found in the profile after each step.
    core::GameManager::lvlGeneral = 4;  // stage 1 of the arena
    struct Stage {
        int stage, level;
        float health;
    };
    for (const Stage& s : {Stage{2, 7, 80}, Stage{3, 10, 55.5f}}) {
        GameManager::NextStageArena(s.health);
        EXPECT_EQ(core::GameManager::curLvlArena, s.stage);
        EXPECT_EQ(core::GameManager::lvlGeneral, s.level);
        EXPECT_FLOAT_EQ(core::GameGPS::GetFloat("curHealthArena", 0), s.health);
        EXPECT_TRUE(core::GameManager::arena);
    }
    ItemList::Add("Rare", "Shield", 9);
    ItemList::goldList = 11;
    ItemList::runeUpgradeList = 11;
    ItemList::sparePartsList = 5;
    int writes = 0;
    core::GameGPS::onSaved.push_back([&writes] { ++writes; });
    GameManager::ExitBattle();
    EXPECT_EQ(writes, 1) << "the arena's payout in one write of the profile";
    EXPECT_FALSE(core::GameManager::arena);
    // The default of -1 tells a stored zero from a missing key: the exit has to write 0 so the
    // next arena run does not start from the old health.
    EXPECT_FLOAT_EQ(core::GameGPS::GetFloat("curHealthArena", -1), 0);
    EXPECT_FLOAT_EQ(core::Currency::gold, 11);
    EXPECT_EQ(core::Currency::runeUpgrade, 11);
    // Five were found in the run, so the zero shows that the arena's payout leaves them out on
    // purpose.
    EXPECT_EQ(core::Currency::spareParts, 0) << "no spare parts from the arena";
    ASSERT_EQ(BagKeys().size(), 1u);
    // The last stage was level 10 and the item was added at 9. Finding [9] in the key shows that
    // the grant uses the item's level and not the current one.
    EXPECT_NE(BagKeys()[0].find("[9]"), std::string::npos) << "granted at the item's own level";
}

// A quick double tap on the next-stage panel: the first button pressed is the
// choice, the other does nothing.
struct StageTapCase {
    const char* name;
    bool nextFirst;
};

class StageDoubleTap : public GameFlow, public testing::WithParamInterface<StageTapCase> {};

TEST_P(StageDoubleTap, TheFirstPressTakesThePanel) {
    core::GameManager::arena = true;
    core::GameManager::curLvlArena = 1;
    core::GameManager::lvlGeneral = 4;
    CharacterControls* cc = Controls();
    cc->PanelNextStage = GameObject::Create("PanelNextStage", &cc->transform());
    // Hidden first, so that the check after OpenPanelWin proves the call has shown it.
    cc->PanelNextStage->SetActive(false);
    // Builds a button inside the panel and ties its click to one of the controller's two choices.
    // The pointer to the method lets both buttons share the same code, and placing them under the
    // panel lets the controller find them there.
    auto button = [cc](const char* name, void (CharacterControls::*choice)()) {
        auto* b = GameObject::Create(name, &cc->PanelNextStage->transform())
                      ->AddComponent<platform::Button>();
        b->onClick.AddListener([cc, choice] { (cc->*choice)(); });
        return b;
    };
    platform::Button* next = button("next", &CharacterControls::NextStageArena);
    platform::Button* leave = button("leave", &CharacterControls::LeaveArena);
    battle::PortalScript::isInPortal = true;
    cc->OpenPanelWin();
    ASSERT_TRUE(cc->PanelNextStage->activeSelf());
    // Decides which button goes first; the other is pressed right after it with no frame between,
    // as in a quick double tap. The later press has to be refused at once and not on the next
    // update.
    const bool nextFirst = GetParam().nextFirst;
    (nextFirst ? next : leave)->Press();
    (nextFirst ? leave : next)->Press();
    EXPECT_EQ(core::GameManager::arena, nextFirst) << "left only when leaving came first";
    // Stage 2 means the choice to go on took effect once. When leaving came first the stage stays
    // at 1, so the late press on the other button has not advanced it.
    EXPECT_EQ(core::GameManager::curLvlArena, nextFirst ? 2 : 1);
    EXPECT_FALSE(next->IsInteractable());
    EXPECT_FALSE(leave->IsInteractable());
    // The panel shown again (the next stage cleared): both choices open again.
    if (nextFirst) {
        cc->PanelNextStage->SetActive(false);
        battle::PortalScript::isInPortal = true;
        cc->OpenPanelWin();
        EXPECT_TRUE(next->IsInteractable());
        EXPECT_TRUE(leave->IsInteractable());
    }
}

// name, the next stage pressed first
INSTANTIATE_TEST_SUITE_P(Orders, StageDoubleTap,
                         testing::Values(StageTapCase{"NextThenLeave", true},
                                         StageTapCase{"LeaveThenNext", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
