/*
 * Runs the course of a battle: it counts the living enemies, shows the share cleared, hands out
 * loot and opens the panels. The character hooks fill and empty Chars through EnemyStarted and
 * CharacterDied; Update turns that list into percentEnemyAlive and, once it has run empty,
 * schedules Final. Loot gathers in the static lists of ItemList, from which Summary and
 * ExitWarning make the panel texts. The level, the arena flag and the respawn count are shared
 * state in core::GameManager. Two latches, isSpawnChest and stageChosen_, keep the clear and the
 * stage choice from happening twice.
 */
#include "battle/CharacterControls.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "battle/BattleStarter.h"
#include "battle/GameManager.h"
#include "battle/PortalScript.h"
#include "combat/Hits.h"
#include "core/GameGPS.h"
#include "core/ItemList.h"
#include "core/NumberFormat.h"
#include "core/RunReport.h"
#include "dungeon/WallScript.h"
#include "items/ItemWords.h"
#include "items/ProbabilityArmor.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/SoundManager.h"

namespace battle {

using core::ItemList;
using core::RunReport;
using items::ProbabilityArmor;

CharacterControls* CharacterControls::instance = nullptr;

namespace {

// A class state reset drops the pointer too, so it cannot outlast the controller it pointed to
// when OnDestroy has not run.
const platform::ClassState::Registrar kReset("battle::CharacterControls",
                                             [] { CharacterControls::instance = nullptr; });

std::string Whole(double v) {
    return core::NumberFormat::Custom(v, "0");
}

// A run's item list in its box: every line must show, so a long list is set smaller (to
// 14 units at the least) until it fits. builtSize keeps the size the box was made with.
void ShowItems(platform::Text* list, int& builtSize, const std::string& items) {
    // A missing label leaves builtSize alone, so the size is still picked up on a later call that
    // has one.
    if (!list) return;
    // Zero means not recorded yet. This has to happen before the shrinking below, or a reduced
    // size would be taken for the built one.
    if (builtSize == 0) builtSize = list->fontSize;
    list->text = items;
    // Start again from the built size, so a short list shown after a long one returns to full
    // size.
    list->fontSize = builtSize;
    const auto* rt = list->GetComponent<platform::RectTransform>();
    if (!rt) return;
    const float room = rt->rect().height;
    constexpr int kSmallest = 14;
    while (list->fontSize > kSmallest && list->PreferredSize().y > room) --list->fontSize;
    // Fits, perhaps after shrinking: the whole list stays as it is.
    if (list->PreferredSize().y <= room) return;
    // Too long even then: the last lines give way to a count of them.
    std::vector<std::string_view> lines;
    // Split at the line breaks. A break at the very end adds no empty line: "a\nb\n" gives "a" and
    // "b", then at equals the size and the loop stops. The views point into items, which outlives
    // them.
    for (size_t at = 0; at < items.size();) {
        size_t end = items.find('\n', at);
        if (end == std::string::npos) end = items.size();
        lines.push_back(std::string_view(items).substr(at, end - at));
        at = end + 1;
    }
    // Give up one more line per pass and measure again. With 12 lines the first try shows 11 and
    // "... and 1 more", the next 10 and "... and 2 more". The heading is the first line, so it is
    // the last to go.
    for (size_t keep = lines.size() - 1; keep >= 1; --keep) {
        std::string shown;
        for (size_t i = 0; i < keep; ++i) shown.append(lines[i]).append("\n");
        list->text = shown + "... and " + std::to_string(lines.size() - keep) + " more";
        // With one line left the text is accepted even if it is still too tall, which also ends
        // the loop before keep reaches zero.
        if (keep == 1 || list->PreferredSize().y <= room) return;
    }
}

// The x and y of a character as report fields, for merging into an event. Rounding works on
// hundredths: 3.14159 becomes 314.159, then 314, then 3.14.
RunReport::Fields Where(const combat::Character& c) {
    const platform::Vec3 p = c.transform().position();
    // Centimetres are enough, and read the same on every machine.
    return {{"x", std::round(static_cast<double>(p.x) * 100) / 100},
            {"y", std::round(static_cast<double>(p.y) * 100) / 100}};
}

}  // namespace

// ---------------- texts ----------------

std::string CharacterControls::ItemLine(const std::string& rarity, const std::string& type,
                                        int lvl) {
    std::string r = rarity;
    // A rarity word the table does not know stays plain, without a color tag.
    if (auto info = items::RarityByWord(rarity))
        r = std::string(info->colorTag) + rarity + "</color>";
    return r + " " + type + " Lvl " + std::to_string(lvl);
}

// Reads the run's totals without changing them, so the win panel and the loot panel can both ask
// for it, as often as they open. itemRarity, itemType and itemLvl are parallel lists: one index
// describes one item in all three.
CharacterControls::LootSummary CharacterControls::Summary() {
    LootSummary s;
    const size_t n = ItemList::Count();
    if (n == 0)
        s.items = "No Items Received";
    else if (core::GameManager::arena)
        s.items = "If you exit now you will get:\n";
    else
        s.items = "When you complete a level you will receive:\n";
    for (size_t i = 0; i < n; ++i)
        s.items +=
            ItemLine(ItemList::itemRarity[i], ItemList::itemType[i], ItemList::itemLvl[i]) + "\n";
    // The final item is kept apart from the lists and goes last; a level of 0 means there is none.
    if (ProbabilityArmor::lvlFinal != 0)
        s.items += ItemLine(ProbabilityArmor::rarityFinal, ProbabilityArmor::typeFinal,
                            ProbabilityArmor::lvlFinal);
    s.gold = "X" + Whole(ItemList::goldList);
    s.runeUpgrade = "X" + Whole(ItemList::runeUpgradeList);
    s.spareParts = "X" + Whole(ItemList::sparePartsList);
    return s;
}

std::string CharacterControls::ExitWarning() {
    const size_t items = ItemList::Count();
    // One item reads "1 item, ", while zero or several read "0 items, " and "5 items, ".
    const std::string found = std::to_string(items) + (items == 1 ? " item, " : " items, ") +
                              Whole(ItemList::goldList) + " gold, " +
                              std::to_string(ItemList::runeUpgradeList) + " rune upgrades, " +
                              std::to_string(ItemList::sparePartsList) + " spare parts";
    if (core::GameManager::arena)
        return "You leave the arena and keep what you found:\n" + found + ".";
    return "<color=#FF4E4E>Everything found in this run is lost:</color>\n" + found +
           ".\n\nClear the level and step through the portal to keep it.";
}

int CharacterControls::RespawnLimit() {
    return core::GameManager::arena ? kRespawnsArena : kRespawnsDungeon;
}

// With one respawn used, a dungeon shows 3 - 1 = 2 left and the arena 1 - 1 = 0.
std::string CharacterControls::RespawnsLeftText() {
    return "Respawns left: " + std::to_string(RespawnLimit() - core::GameManager::respawnCount);
}

// ---------------- life cycle ----------------

void CharacterControls::Awake() {
    combat::CharacterControls::Awake();
    instance = this;
    platform::Application::targetFrameRate = 60;
}

// The pointer is cleared just when it still names this object: if another controller woke before
// this one was destroyed, the newer pointer stays.
void CharacterControls::OnDestroy() {
    combat::CharacterControls::OnDestroy();
    if (instance == this) instance = nullptr;
}

void CharacterControls::Start() {
    // Refs already set are kept; the lookups by tag and component fill in just the empty ones. The
    // order matters, since Character and rig are both found through hero.
    if (!hero) hero = platform::GameObject::FindWithTag("Player");
    if (hero && !Character) Character = hero->GetComponent<combat::Character>();
    if (hero && !rig) rig = hero->GetComponent<combat::CharacterRig>();
    const bool arena = core::GameManager::arena;
    if (textLvl)
        textLvl->text = arena ? "Arena Level " + std::to_string(core::GameManager::curLvlArena)
                              : "Level " + std::to_string(core::GameManager::lvlGeneral);
    if (InitDirection && rig) rig->SetFacing(combat::Facing::Down);
    // The panels start hidden whatever state they were built in. Show plays its sound and reports
    // on the change from hidden to shown, so a panel left active here would open silently.
    for (const Obj* p :
         {&PanelLose, &PanelWin, &PanelNextStage, &buttonExit, &exitPanel, &PanelItemsRec})
        if (*p) (*p)->SetActive(false);
    if (healthPotionButton) healthPotionButton->SetActive(!arena);
    if (btnExitNormal) btnExitNormal->SetActive(!arena);
    if (btnExitArena) btnExitArena->SetActive(arena);
    if (textAlert) textAlert->gameObject()->SetActive(false);
}

// ---------------- each frame ----------------

void CharacterControls::Progress() {
    // Refs whose character is gone leave the list before it is counted, or they would pass for
    // living enemies.
    std::erase_if(Chars, [](const platform::Ref<combat::Character>& c) { return !c; });
    // The starting number is taken on the first frame that has enemies and is then the fixed
    // divisor. With 20 at the start and 5 left, percentEnemyAlive is 0.25, Cleared() is 0.75 and
    // the label reads "75%".
    if (startEnemyCount == 0) startEnemyCount = static_cast<float>(Chars.size());
    // No counted enemy seen yet: nothing is cleared (a level always has some).
    percentEnemyAlive =
        startEnemyCount > 0 ? static_cast<float>(Chars.size()) / startEnemyCount : 1;
    const float percent = std::fabs((percentEnemyAlive - 1) * 100);
    // The label pointer is compared as well as the number: a replaced label has to be written even
    // though the share has not changed.
    if (textPercent && (percent != shownPercent_ || textPercent.get() != shownPercentLabel_)) {
        textPercent->text = Whole(percent) + "%";
        shownPercent_ = percent;
        shownPercentLabel_ = textPercent.get();
    }
    if (sliderEnemyCount) sliderEnemyCount->fillAmount = Cleared();
}

void CharacterControls::Update() {
    // The share is refreshed first, so the test for a cleared level below uses this frame's count.
    Progress();
    Move();
    if (hero && !Character) Character = hero->GetComponent<combat::Character>();
    // The exact comparison works because an empty Chars gives 0 divided by the start count, which
    // is exactly 0, and 1 - 0 is exactly 1. Before any enemy has been counted the share alive is
    // 1, so an empty level does not count as cleared.
    if (Cleared() == 1 && !isSpawnChest) {
        // Set before the delayed call is made: the condition stays true on the following frames
        // and would schedule Final again.
        isSpawnChest = true;
        Invoke(
            "Final", [this] { Final(); }, kFinalDelay);
    }
}

// ---------------- what the characters tell ----------------

void CharacterControls::EnemyStarted(combat::Character& c) {
    // The hero comes through this hook too; it becomes Character and stays out of the count.
    if (c.isPlayer) {
        Character = &c;
        return;
    }
    // Enemies spawned later are left out, so they neither lower the progress nor hold up the
    // clear.
    if (c.isSpawn) return;
    // A character that reports twice is listed once; a second entry would inflate the starting
    // count.
    for (const auto& e : Chars)
        if (e.get() == &c) return;
    Chars.emplace_back(&c);
}

void CharacterControls::EnemyKilled(combat::Character& c) {
    if (c.isPlayer) return;
    // Overwritten by each kill, spawned enemies included, so the last one before the clear decides
    // the place.
    BattleStarter::finalChestCoord = c.transform().position();
    RunReport::Fields f = {{"boss", c.isBoss}, {"counted", !c.isSpawn}};
    f.update(Where(c));
    RunReport::Emit("enemy_killed", f, {{"enemiesKilled", 1}});
    if (!core::GameManager::arena) EnemyLoot(c);
}

// Rolls an item and gold independently, so one kill can give both, either or neither.
void CharacterControls::EnemyLoot(combat::Character& c) {
    const int level = core::GameManager::lvlGeneral;
    ProbabilityArmor::AddItemInList(level, false);
    // A name in equipName is the sign that the roll gave an item. The report below then reads that
    // item from the back of the lists.
    if (!ProbabilityArmor::equipName.empty()) {
        combat::Hits::AddHit(c.HitPosition(false), ProbabilityArmor::equipName,
                             combat::Hits::kWhite, 2, ProbabilityArmor::typeFotHits, 2);
        // Cleared once it has been shown, so the same name is not taken for another drop.
        ProbabilityArmor::equipName.clear();
        RunReport::Emit("loot_roll", {{"source", "enemy"},
                                      {"rarity", ItemList::itemRarity.back()},
                                      {"type", ItemList::itemType.back()},
                                      {"lvl", ItemList::itemLvl.back()}});
    }
    if (platform::Random::Range(1, 101) <= kGoldChance) {
        // The level's share is a whole-number division: level 7 adds 3, level 1 adds nothing.
        const int gold = platform::Random::Range(2, 6) + level / 2;
        combat::Hits::AddHit(c.HitPosition(true), "+" + std::to_string(gold), combat::Hits::kYellow,
                             2, "coin");
        ItemList::goldList += static_cast<float>(gold);
        presentation::SoundManager::Play(presentation::Sound::CoinDrop);
        RunReport::Emit("gold_gain", {{"source", "enemy"}, {"amount", gold}},
                        {{"goldFound", gold}});
    }
}

void CharacterControls::CharacterDied(combat::Character& c) {
    if (!c.isPlayer) {
        // Taken out at death rather than when the object goes away, so the progress does not wait
        // for the body to be removed. Refs that are already empty go along with it.
        std::erase_if(
            Chars, [&c](const platform::Ref<combat::Character>& e) { return !e || e.get() == &c; });
        return;
    }
    // The hero's fall: the death point is where a respawn stands up.
    combat::Character::deathCoord = c.transform().position();
    RunReport::Fields f = {{"respawnsUsed", core::GameManager::respawnCount}};
    f.update(Where(c));
    RunReport::Emit("hero_death", f, {{"heroDeaths", 1}});
    GetPanelLose(true);
}

// ---------------- the clear ----------------

void CharacterControls::Final() {
    // May be null: then the chest and portal are skipped, while the rewards, the progress and the
    // report still go through.
    BattleStarter* starter = BattleStarter::instance;
    const bool arena = core::GameManager::arena;
    if (arena) {
        if (starter) starter->SetPortal();
        // The record only rises: clearing stage 4 with a record of 9 leaves it at 9.
        core::GameManager::recordLvlArena =
            std::max(core::GameManager::recordLvlArena, core::GameManager::curLvlArena);
        core::GameGPS::SetInt(core::GameManager::kRecordLvlArenaKey,
                              core::GameManager::recordLvlArena);
        ProbabilityArmor::AddItemInList(core::GameManager::lvlGeneral + 2, true);
        if (!ProbabilityArmor::equipName.empty()) {
            ProbabilityArmor::equipName.clear();
            RunReport::Emit("loot_roll", {{"source", "arena_clear"},
                                          {"rarity", ItemList::itemRarity.back()},
                                          {"type", ItemList::itemType.back()},
                                          {"lvl", ItemList::itemLvl.back()}});
        }
        // Grows with the stage and is paid twice, as gold and as rune upgrades: stage 3 gives 2 *
        // 3 + 5 = 11 of each.
        const int reward = 2 * core::GameManager::curLvlArena + 5;
        ItemList::goldList += static_cast<float>(reward);
        ItemList::runeUpgradeList += reward;
        RunReport::Emit("gold_gain", {{"source", "arena_clear"}, {"amount", reward}},
                        {{"goldFound", reward}});
    } else {
        if (starter) {
            starter->SpawnChest();
            starter->SetPortal();
        }
        // Replaying a lower level opens nothing new: playing 5 with lvlMax 5 makes it 6, playing 3
        // leaves it at 5.
        if (core::GameManager::lvlGeneral == core::GameManager::lvlMax)
            core::GameManager::lvlMax += 1;
        core::GameGPS::SetInt(core::GameManager::kLvlGeneralKey, core::GameManager::lvlGeneral);
        core::GameGPS::SetInt(core::GameManager::kLvlMaxKey, core::GameManager::lvlMax);
    }
    Alert("Level clear!");
    if (buttonExit) buttonExit->SetActive(true);
    // Sent after lvlMax has been raised, so the report carries the new value.
    RunReport::Emit("level_cleared",
                    {{"level", core::GameManager::lvlGeneral},
                     {"arena", arena},
                     {"stage", core::GameManager::curLvlArena},
                     {"lvlMax", core::GameManager::lvlMax},
                     {"killed", combat::Character::countedKilled}},
                    {{"levelsCleared", 1}});
    // Last, so that one save covers the values set in either branch above.
    core::GameGPS::Save();
}

void CharacterControls::Alert(const std::string& text) {
    if (!textAlert) return;
    textAlert->text = text;
    textAlert->gameObject()->SetActive(false);  // shown again: it pops in afresh
    textAlert->gameObject()->SetActive(true);
}

// ---------------- panels ----------------

void CharacterControls::Show(const Obj& panel, bool show, const char* reportName) {
    if (!panel) return;
    // Read before SetActive changes it: the sound and the report belong to the opening, not to a
    // repeated call on a panel already open.
    const bool was = panel->activeSelf();
    panel->SetActive(show);
    if (show && !was) {
        presentation::SoundManager::Play(presentation::Sound::SelectMenu);
        RunReport::Emit("panel_opened", {{"panel", reportName}});
    }
}

// The exit button's action, in two stages: away from the portal it moves the hero there and opens
// nothing; with isInPortal set it opens the next-stage panel in the arena or the win panel in a
// dungeon.
void CharacterControls::OpenPanelWin() {
    if (PortalScript::isInPortal) {
        if (core::GameManager::arena) {
            // The choice is made available again just when the panel opens from hidden. A repeated
            // call while it is showing must not undo a choice already taken.
            if (PanelNextStage && !PanelNextStage->activeSelf()) {
                stageChosen_ = false;
                for (auto* b : PanelNextStage->GetComponentsInChildren<platform::Button>(true))
                    b->interactable = true;
            }
            Show(PanelNextStage, true, "next_stage");
            return;
        }
        const LootSummary s = Summary();
        ShowItems(winItems.get(), winItemsFont_, s.items);
        if (winGold) winGold->text = s.gold;
        if (winRuneUpg) winRuneUpg->text = s.runeUpgrade;
        if (winSpare) winSpare->text = s.spareParts;
        if (winTitle)
            winTitle->text = "Level " + std::to_string(core::GameManager::lvlGeneral) + " cleared";
        Show(PanelWin, true, "win");
        return;
    }
    // Not there yet: the exit takes the hero to the portal.
    if (hero) {
        // The fallback when there is no starter or it has no portal point.
        platform::Vec3 at = dungeon::WallScript::posCenter;
        if (BattleStarter* s = BattleStarter::instance; s && s->portalPoint)
            at = s->portalPoint->transform().position();
        // Only x and y move; the hero keeps its own z.
        hero->transform().SetPosition({at.x, at.y, hero->transform().position().z});
    }
}

void CharacterControls::OpenExitPanel() {
    if (exitText) exitText->text = ExitWarning();
    Show(exitPanel, true, "exit");
}

void CharacterControls::CloseExitPanel() {
    if (exitPanel) exitPanel->SetActive(false);
}

void CharacterControls::GetPanelLose(bool show) {
    if (!show) {
        if (PanelLose) PanelLose->SetActive(false);
        return;
    }
    // Dungeon: 3 respawns used gives 3 - 3 = 0, and the respawn button goes dim.
    const int left = RespawnLimit() - core::GameManager::respawnCount;
    if (textRespawnLeft) textRespawnLeft->text = RespawnsLeftText();
    if (btnRespawn) btnRespawn->interactable = left > 0;
    Show(PanelLose, true, "lose");
    // Outside Show, so it plays on each call with show set, on top of the menu sound of a fresh
    // opening.
    presentation::SoundManager::Play(presentation::Sound::LoseBattle);
}

bool CharacterControls::ChooseStage() {
    // The flag decides, and the dimmed buttons only show it: a second press that still gets
    // through is turned away here.
    if (stageChosen_) return false;
    stageChosen_ = true;
    if (PanelNextStage)
        for (auto* b : PanelNextStage->GetComponentsInChildren<platform::Button>(true))
            b->interactable = false;
    return true;
}

void CharacterControls::NextStageArena() {
    if (!ChooseStage()) return;
    // The hero's current health is handed to the next stage; without a Character it is 0.
    const float health = Character ? Character->curHealth : 0;
    GameManager::NextStageArena(health);
}

void CharacterControls::LeaveArena() {
    if (!ChooseStage()) return;
    GameManager::ExitBattle();
}

void CharacterControls::PanelItemsReceived() {
    const LootSummary s = Summary();
    // This list has its own built size, apart from the win panel's, since the two labels may be
    // made with different fonts sizes and boxes.
    ShowItems(TextItemsRec.get(), itemsRecFont_, s.items);
    if (TextGold) TextGold->text = s.gold;
    if (TextRuneUpg) TextRuneUpg->text = s.runeUpgrade;
    if (TextSpare) TextSpare->text = s.spareParts;
    Show(PanelItemsRec, true, "loot_summary");
}

void CharacterControls::ClosePanelItems() {
    if (PanelItemsRec) PanelItemsRec->SetActive(false);
}

}  // namespace battle
