/*
 * Carries a battle through its turning points: it pays collected loot into the profile, revives
 * the hero, moves the arena on and picks the final chest's gear. Connect hangs this code on the
 * hooks of the lower layers, which then reach it without knowing it. The ways out to the hub end
 * in ToHub, which sets g_leaving; the start-battle hook clears it again. Loot that is paid flows
 * from ItemList through GrantItems and Currency into a report, and the list is then emptied.
 */
#include "battle/GameManager.h"

#include <vector>

#include "battle/BattleStarter.h"
#include "battle/CharacterControls.h"
#include "battle/ChestScript.h"
#include "battle/PortalScript.h"
#include "combat/ActiveSpellManager.h"
#include "combat/Character.h"
#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/GameLoadManager.h"
#include "core/ItemList.h"
#include "core/RunReport.h"
#include "core/SceneNames.h"
#include "items/Inventory.h"
#include "items/InventoryShop.h"
#include "items/ItemCatalogue.h"
#include "items/ProbabilityArmor.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "presentation/UIScript.h"

namespace battle {

using combat::Character;
using core::Currency;
using core::ItemList;
using core::RunReport;
using items::ProbabilityArmor;

namespace {

// Guards the hook lists: a second Connect would append the same hooks again, and one kill or death
// would be handled twice.
bool g_connected = false;
bool g_leaving = false;

const platform::ClassState::Registrar kReset("battle::GameManager", [] {
    g_connected = false;
    g_leaving = false;
});

// The hooks the lower layers call while a battle runs: each goes to the scene's
// controller, if there is one.
template <class F>
void ToControls(F&& f) {
    // The controller is looked up at each call, so a hook stays valid when the scene and its
    // controller change.
    if (CharacterControls* cc = CharacterControls::instance) f(*cc);
}

// New pieces wait in the bag: the HUD's bag mark.
void Notify() {
    presentation::UIScript::isNotifInventory = true;
}

// Grants every collected item in list order; the keys that reached the bag.
std::vector<std::string> GrantItems(bool arena) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < ItemList::Count(); ++i) {
        // An arena run climbs 3 levels a stage, so each piece is granted at the level stored with
        // it, not at the last one reached.
        if (arena) core::GameManager::lvlArmor = ItemList::itemLvl[i];
        // Emptied each time round, so a grant that sets no key does not list the previous piece
        // again.
        items::ItemCatalogue::keyItem.clear();
        ProbabilityArmor::ArmorAsReward(ItemList::itemType[i], ItemList::itemRarity[i], false);
        if (!items::ItemCatalogue::keyItem.empty()) keys.push_back(items::ItemCatalogue::keyItem);
    }
    if (ItemList::Count() > 0) Notify();
    return keys;
}

void ToHub() {
    // Set before the scene load is asked for, so calls that arrive in the meantime are turned
    // away.
    g_leaving = true;
    RunReport::Emit("scene_change",
                    {{"from", core::GameManager::GetNameScene()}, {"to", core::kHubScene}});
    core::GameLoadManager::NameScene = core::kHubScene;
    platform::SceneManager::LoadScene(core::kLoadingScene);
}

void ReportGrant(const char* how, const std::vector<std::string>& keys, float gold, int runes,
                 int spare) {
    RunReport::Emit("loot_granted",
                    {{"how", how},
                     {"items", keys},
                     {"gold", gold},
                     {"runeUpgrades", runes},
                     {"spareParts", spare}},
                    {{"goldGranted", gold},
                     {"itemsGranted", static_cast<double>(keys.size())},
                     {"runeUpgradesGranted", runes},
                     {"sparePartsGranted", spare}});
}

}  // namespace

bool GameManager::leaving() {
    return g_leaving;
}

void GameManager::Connect() {
    if (g_connected) return;
    g_connected = true;
    onStartBattle.push_back([](bool isArena) {
        g_leaving = false;
        if (!isArena) ProbabilityArmor::lvlFinal = 0;
        Character::notBattleTimer = 2.0f;
        PortalScript::isInPortal = false;
        if (isArena) {
            if (auto shop = items::InventoryShop::internal) shop->StartEquip();
            combat::ActiveSpellManager::CancelCast();
        }
    });
    // The final chest grants the level's reward.
    ChestScript::armorFinal = [] { ArmorFinal(); };
    // The dungeon is made once per battle, when the battle's equipment panel is.
    items::InventoryShop::onCreatedInBattle.push_back([] {
        if (BattleStarter* s = BattleStarter::instance) s->Generate();
    });
    Character::onStarted.push_back(
        [](Character& c) { ToControls([&](CharacterControls& cc) { cc.EnemyStarted(c); }); });
    Character::onKilled.push_back(
        [](Character& c) { ToControls([&](CharacterControls& cc) { cc.EnemyKilled(c); }); });
    Character::onDeath.push_back(
        [](Character& c) { ToControls([&](CharacterControls& cc) { cc.CharacterDied(c); }); });
    Character::onDamaged.push_back([](Character& c, float amount) {
        // The hook fires for enemies too; only the hero's damage goes into the report.
        if (!c.isPlayer || !RunReport::enabled()) return;
        RunReport::Emit("hero_hit", {{"amount", amount}, {"health", c.curHealth}},
                        {{"heroDamage", amount}});
    });
}

void GameManager::LoadSceneHub(bool complete) {
    if (g_leaving) return;
    // Active runes end with the run, whether it was cleared or not.
    isActiveRune = {false, false, false};
    {
        // The whole payout, and the levels with it, in one write of the profile.
        items::Inventory::SaveBatch batch;
        if (complete) {
            const std::vector<std::string> keys = GrantItems(false);
            const float gold = ItemList::goldList;
            const int spare = ItemList::sparePartsList, runes = ItemList::runeUpgradeList;
            Currency::PlusGold(gold);
            Currency::PlusSpare(spare);
            Currency::PlusRuneUpgrade(runes);
            // Only the highest level opens the next: playing 7 with lvlMax 7 makes it 8, while a
            // replay of level 3 changes nothing.
            if (lvlGeneral == lvlMax) lvlMax += 1;
            ReportGrant("complete", keys, gold, runes, spare);
            // Paid out: nothing of this run can be paid again.
            ItemList::Clear();
        }
        // Written without a payout too. The block closes before ToHub, so the batch has ended when
        // the scene change begins.
        core::GameGPS::SetInt(kLvlGeneralKey, lvlGeneral);
        core::GameGPS::SetInt(kLvlMaxKey, lvlMax);
    }
    ToHub();
}

void GameManager::ExitBattle() {
    if (g_leaving) return;
    // The arena keeps its loot on an early exit, so it takes the paying path; a dungeon run
    // reports what is lost and leaves without a payout.
    if (arena) {
        CollectEndExitArena();
        return;
    }
    RunReport::Emit("exit_early", {{"level", lvlGeneral},
                                   {"itemsLost", ItemList::Count()},
                                   {"goldLost", ItemList::goldList}});
    LoadSceneHub(false);
}

void GameManager::CollectEndExitArena() {
    if (g_leaving) return;
    {
        items::Inventory::SaveBatch batch;  // one write of the profile for the payout
        const std::vector<std::string> keys = GrantItems(true);
        const float gold = ItemList::goldList;
        const int runes = ItemList::runeUpgradeList;
        Currency::PlusGold(gold);
        Currency::PlusRuneUpgrade(runes);
        // Spare parts are not paid out here, hence the 0.
        ReportGrant("arena", keys, gold, runes, 0);
        arena = false;
        ItemList::Clear();
        // Overwrites the health that NextStageArena carried over, as the run is finished.
        core::GameGPS::SetFloat(kCurHealthArenaKey, 0);
    }
    ToHub();
}

// Also false when the hero template cannot be instanced. A failed attempt costs nothing, because
// respawnCount grows only once the hero stands: the first of 3 respawns reports used 1, left 2.
bool GameManager::Respawn() {
    const int limit = CharacterControls::RespawnLimit();
    if (respawnCount >= limit) return false;
    const std::string templ = instance ? instance->playerTemplate : "Prefab/Hero";
    {
        // Placed before it wakes: its body starts where it stands up.
        platform::Engine::ConstructionScope scope;
        platform::GameObject* hero = platform::Resources::Instantiate(templ);
        if (!hero) {
            platform::log::Error("Respawn: no hero template " + templ);
            return false;
        }
        const platform::Vec3 at = Character::deathCoord;
        // Only x and y come from the death point; the depth stays the template's own.
        hero->transform().localPosition = {at.x, at.y, hero->transform().localPosition.z};
        hero->transform().localRotation = 0;
    }
    Character::notBattleTimer = 2.0f;
    if (auto shop = items::InventoryShop::internal) shop->StartEquip();
    ToControls([](CharacterControls& cc) { cc.GetPanelLose(false); });
    combat::ActiveSpellManager::CancelCast();
    respawnCount += 1;
    if (arena) Character::afterResp = true;
    RunReport::Emit("respawn", {{"used", respawnCount}, {"left", limit - respawnCount}},
                    {{"respawns", 1}});
    return true;
}

// Level, stage and health are stored before StartBattle, so the new battle begins with them in
// place. From level 10, stage 2, it goes on to level 13, stage 3.
void GameManager::NextStageArena(float heroHealth) {
    lvlGeneral += 3;
    curLvlArena += 1;
    core::GameGPS::SetFloat(kCurHealthArenaKey, heroHealth);
    RunReport::Emit("arena_stage", {{"stage", curLvlArena}, {"level", lvlGeneral}});
    StartBattle(true);
}

GameManager::FinalPiece GameManager::FinalPieceFor(int level) {
    static constexpr FinalPiece kPieces[] = {
        {"Bow", "Common"},       {"Helmet", "Rare"},   {"Armor", "Rare"},  {"Sword", "Epic"},
        {"Shield", "Rare"},      {"Helmet", "Common"}, {"Sword", "Rare"},  {"Armor", "Epic"},
        {"Shield", "Legendary"}, {"Bow", "Epic"},      {"Helmet", "Rare"},
    };
    // Level 1 is the first row, so level 9 reads kPieces[8], the legendary shield. ArmorFinal
    // relies on there being 11 rows, as its random piece starts at 12: with fewer, the levels
    // between would give nothing.
    constexpr int n = static_cast<int>(sizeof(kPieces) / sizeof(kPieces[0]));
    if (level < 1 || level > n) return {"", ""};
    return kPieces[level - 1];
}

void GameManager::ArmorFinal() {
    const FinalPiece p = FinalPieceFor(lvlGeneral);
    items::ItemCatalogue::keyItem.clear();
    // Tests the first character: an empty type word means the table has no piece for this level.
    // Below level 1 the function then returns without a report.
    if (*p.type)
        ProbabilityArmor::ArmorAsReward(p.type, p.rarity, false);
    else if (lvlGeneral >= 12)
        ProbabilityArmor::GetArmor(true);
    else
        return;
    RunReport::Emit("final_reward",
                    {{"level", lvlGeneral}, {"item", items::ItemCatalogue::keyItem}});
}

}  // namespace battle
