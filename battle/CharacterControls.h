#pragma once
// The battle controller: the hero's movement (combat::CharacterControls) and the
// flow of a battle around it.
//
//   bookkeeping   the level's counted enemies (Chars: every enemy that is not
//                 spawned later), the progress text and bar; when the last one
//                 dies, Final runs 0.2 s later, once.
//   enemy deaths  where the final chest lands, the loot roll and the gold drop
//                 (outside the arena), floated over the body.
//   Final         the level's clear: the final chest and the portal, "Level
//                 clear!", the exit button; in the dungeon lvlMax grows when the
//                 highest level was played; in the arena the stage's reward.
//   panels        win / next stage (OpenPanelWin, at the portal), the early exit
//                 (OpenExitPanel, which says what leaving costs), the lose panel
//                 with its respawns (GetPanelLose), the loot summary
//                 (PanelItemsReceived). Each pops in and goes to the run report.
//
// Calling rules:
// - One per battle scene, made before the hero and the camera (it moves the hero
//   first). The scene builder sets the panel and control Refs; any may be null.
// - The character hooks reach it through instance (battle::GameManager::Connect
//   registers them once), so a battle that ends leaves nothing behind.
// Main thread only.

#include <array>
#include <string>
#include <vector>

#include "combat/Character.h"
#include "combat/CharacterControls.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace battle {

class CharacterControls : public combat::CharacterControls {
  public:
    using Obj = platform::Ref<platform::GameObject>;
    using Label = platform::Ref<platform::Text>;

    platform::Ref<combat::Character> Character;           // the hero's
    std::vector<platform::Ref<combat::Character>> Chars;  // the level's counted enemies
    float startEnemyCount = 0;
    float percentEnemyAlive = 1;
    bool isSpawnChest = false;  // the level's clear is scheduled
    bool InitDirection = true;  // the hero faces down at the start

    Obj PanelWin, PanelNextStage, PanelLose, exitPanel, PanelItemsRec;
    Obj buttonExit;                     // shown once the level is cleared
    std::array<Obj, 2> buttonExitIcon;  // [0] in the portal, [1] elsewhere
    Obj healthPotionButton, btnExitNormal, btnExitArena;
    platform::Ref<platform::Button> btnRespawn;
    Label textPercent, textLvl, textRespawnLeft;
    Label TextItemsRec, TextGold, TextRuneUpg, TextSpare;  // the loot summary
    platform::Ref<platform::UIImage> sliderEnemyCount;     // the progress bar (fill)
    // The win panel's own copy of the summary, and the exit panel's warning.
    Label winItems, winGold, winRuneUpg, winSpare, winTitle;
    Label exitText;
    Label textAlert;  // "Level clear!"

    static CharacterControls* instance;
    static constexpr float kFinalDelay = 0.2f;
    static constexpr int kRespawnsDungeon = 3, kRespawnsArena = 1;
    static constexpr int kGoldChance = 17;  // percent of kills that drop gold

    // ---- the loot summary, as text ----
    struct LootSummary {
        std::string items;  // TextItemsRec
        std::string gold, runeUpgrade, spareParts;
    };
    static LootSummary Summary();
    // One collected item: "<color=#4796FF>Rare</color> Sword Lvl 3".
    static std::string ItemLine(const std::string& rarity, const std::string& type, int lvl);
    // The exit panel's warning for the run's loot (dungeon: it is lost; arena: kept).
    static std::string ExitWarning();
    // Respawns allowed in this battle: 1 in the arena, 3 in a dungeon.
    static int RespawnLimit();
    static std::string RespawnsLeftText();

    // ---- the flow ----
    void Final();
    void OpenPanelWin();
    void OpenExitPanel();
    void CloseExitPanel();
    void GetPanelLose(bool show);
    // The next-stage panel's two choices: the first press takes the panel (both its
    // buttons go dim), so a quick double tap cannot start a stage and leave as well.
    void NextStageArena();
    void LeaveArena();
    void PanelItemsReceived();
    void ClosePanelItems();

    // ---- what the character hooks tell ----
    void EnemyStarted(combat::Character& c);
    void EnemyKilled(combat::Character& c);
    void CharacterDied(combat::Character& c);

    // The level's share cleared, 0..1 (the bar's fill).
    float Cleared() const { return 1 - percentEnemyAlive; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Show(const Obj& panel, bool show, const char* reportName);
    void Alert(const std::string& text);
    void EnemyLoot(combat::Character& c);
    void Progress();
    // Takes the next-stage panel's choice; false when one was already made.
    bool ChooseStage();
    bool stageChosen_ = false;
    // The item lists' font sizes as built, before ShowItems shrank them for a long run.
    int winItemsFont_ = 0, itemsRecFont_ = 0;
    // What textPercent shows, so the text is made only when the share changes.
    float shownPercent_ = -1;
    const platform::Text* shownPercentLabel_ = nullptr;
};

}  // namespace battle
