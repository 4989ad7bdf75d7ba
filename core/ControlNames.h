#pragma once
// The object names of the controls a player presses to go through a run, one
// place for all: the scene builders name their buttons with these, and tools
// that play through inputs (corvath play --autoplay) find the buttons by them.
// A control must be the only active object of its name while it is shown.
// Panels that land later use the names reserved here, so the tools press them
// without a change.

namespace core::controls {

// ---- the hub ----
inline constexpr const char* kEnterDungeon = "EnterButton";   // straight into the highest level
inline constexpr const char* kLevelSelect = "PlayButton";     // opens the level select
inline constexpr const char* kLevelFight = "FightButton";     // the level select's start
inline constexpr const char* kLevelPrev = "LevelPrevButton";  // the level select's pages
inline constexpr const char* kLevelNext = "LevelNextButton";
// The level select's five slots of a page: kLevelSlot followed by 1 to 5.
inline constexpr const char* kLevelSlot = "LevelSlot";
inline constexpr const char* kArena = "ArenaButton";            // opens the arena panel
inline constexpr const char* kArenaFight = "ArenaFightButton";  // the arena panel's start
inline constexpr const char* kRuneSocket = "RuneSocket";  // the level select's: the rune choice
// The rune choice's buttons: kRuneUse followed by the rune, 0 to 2 ("Use" or "Take away").
inline constexpr const char* kRuneUse = "RuneUseButton";
// The gear screens: the upgrade panel's try, the crafting panel's slots and
// rarities (kCraftSlot followed by 0 to 4, kCraftRarity by 0 to 3), its craft
// buttons, the item card's Disassemble and the question's confirmation. (Escape
// closes the panel on top.)
inline constexpr const char* kUpgradeTry = "UpgradeTryButton";
inline constexpr const char* kCraftSlot = "CraftSlot";
inline constexpr const char* kCraftRarity = "CraftRarity";
inline constexpr const char* kCraft = "CraftMakeButton";
inline constexpr const char* kCraftLegendary = "CraftLegendaryButton";
inline constexpr const char* kDisassemble = "DisassembleButton";
inline constexpr const char* kDisassembleConfirm = "DisassembleConfirmButton";
// The quests: the hub's button, its mark (shown while a goal can be claimed), the
// panel and its claim buttons, kQuestClaim followed by the goal, 0 to 5.
inline constexpr const char* kQuests = "QuestsButton";
inline constexpr const char* kQuestsMark = "HubCanvas/QuestsButton/Notif";
inline constexpr const char* kQuestsPanel = "QuestsCanvas/Panel";
inline constexpr const char* kQuestClaim = "QuestClaim";
// The game shop: the hub's button, its panel, the free chest's "Watch" (a video,
// then the chest), and the new-item pop-up with its "Collect" that closes it.
inline constexpr const char* kShop = "ShopButton";
inline constexpr const char* kShopPanel = "ShopCanvas/Panel";
inline constexpr const char* kNewItemPanel = "NewItemCanvas/PanelItem";
inline constexpr const char* kFreeChest = "FreeChestButton";
inline constexpr const char* kCollect = "CollectButton";

// ---- the battle ----
inline constexpr const char* kLevelExit = "LevelExitButton";  // shown once cleared
inline constexpr const char* kExit = "ExitButton";            // leave early (dungeon)
inline constexpr const char* kArenaExit = "ArenaExitButton";  // leave the arena
inline constexpr const char* kLoot = "LootButton";            // the loot summary
inline constexpr const char* kHealthPotion = "HealthPotionButton";
inline constexpr const char* kWinReturn = "WinReturnButton";    // the win panel's way home
inline constexpr const char* kNextStage = "NextStageButton";    // the arena's next stage
inline constexpr const char* kStageLeave = "StageLeaveButton";  // the arena, with the loot
inline constexpr const char* kRespawn = "RespawnButton";        // the lose panel
inline constexpr const char* kLoseLeave = "LoseLeaveButton";
inline constexpr const char* kExitLeave = "ExitLeaveButton";  // the exit panel: confirm
inline constexpr const char* kExitStay = "ExitStayButton";
inline constexpr const char* kLootClose = "LootCloseButton";

}  // namespace core::controls
