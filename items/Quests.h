#pragma once
// Six repeatable goals: each has a progress counter, a target and a fixed
// reward. Reaching the target makes it claimable; a claim pays the reward and
// raises the target, and never lowers the progress, so a goal can be claimable
// again at once.
//
//   goal  text                         progress                 start  reward              next
//   target 0     "Complete N Levels"          lvlMax - 1               1      10 gems             +
//   10 1     "Kill N Enemies"             "DeathCountMobs"         5      250 gold            x 4
//   2     "Reach Arena Level N"        recordLvlArena           2      30 rune upgrades    + 4
//   3     "Craft N Items"              "CraftItemsCount"        2      2 legendary essence x 2
//   4     "Upgrade N Items"            "UpgradeItemsCount"      2      300 gold            x 2
//   5     "Disassemble N Items"        "DessItemsCount"         3      1 "Rare Rune"       x 2
//
// - The counted goals read their counters from the save store, where whatever
//   counts writes them (the fight counts kills; crafting, upgrades and
//   disassembly call AddProgress), so the panel never shows a stale count.
// - Persisted per goal: "lvlQuest" + i (claims) and "statQuest" + i (target).
// - The HUD's quest mark (UIScript::isNotifQuest): raised at start and by
//   RefreshNotif when a goal is claimable, set to the truth on ClosePanel.
// - Claim refuses a goal that is not claimable (the button is off then anyway).
// Main thread only.

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Slider;
class Text;
class UIImage;
}  // namespace platform

namespace items {

class Quests : public platform::Component {
  public:
    Quests() = default;
    Quests(const Quests&) = default;

    static constexpr int kGoals = 6;
    static constexpr int kLevels = 0, kKills = 1, kArena = 2, kCraft = 3, kUpgrade = 4,
                         kDisassemble = 5;
    static constexpr std::array<float, kGoals> kStartTarget = {1, 5, 2, 2, 2, 3};
    static constexpr std::array<float, kGoals> kReward = {10, 250, 30, 2, 300, 1};
    // The store keys of the counted goals ("" for the derived ones).
    static constexpr std::array<const char*, kGoals> kCounterKey = {
        "", "DeathCountMobs", "", "CraftItemsCount", "UpgradeItemsCount", "DessItemsCount"};

    static platform::Ref<Quests> instance;
    static std::array<std::string, kGoals> descrQuest;
    static std::array<int, kGoals> lvlQuest;     // times claimed
    static std::array<float, kGoals> statQuest;  // current target
    static std::array<float, kGoals> reward;     // reward amount
    static std::array<int, kGoals> curProgress;  // progress
    static bool isFirstEnter;

    static std::string LvlQuestKey(int i) { return "lvlQuest" + std::to_string(i); }
    static std::string StatQuestKey(int i) { return "statQuest" + std::to_string(i); }

    // The description of goal m for a target; the target after a claim.
    static std::string Description(int m, float target);
    static float NextTarget(int m, float target);
    // Targets as the panel writes them: whole numbers without decimals.
    static std::string TargetText(float target);

    // Reads the targets and claims from the store (the values in memory are the defaults).
    static void LoadTargets();
    // Progress of the derived goals and the counters from the store.
    static void RefreshCounters();
    static bool Claimable(int m);
    static bool AnyClaimable();
    // After crafting, upgrading and disassembling: raises the quest mark when a
    // goal is claimable (never clears it).
    static void RefreshNotif();
    // One more crafted (kCraft), upgraded (kUpgrade) or disassembled (kDisassemble)
    // item, or a kill (kKills): the counter is stored and the store saved.
    static void AddProgress(int goal);

    platform::Ref<platform::GameObject> Panel;
    std::array<platform::Ref<platform::GameObject>, kGoals> Notif;
    std::array<platform::Ref<platform::Text>, kGoals> textReward;
    std::array<platform::Ref<platform::Text>, kGoals> textInfo;
    std::array<platform::Ref<platform::Button>, kGoals> btn;
    std::array<platform::Ref<platform::Slider>, kGoals> slider;
    std::array<platform::Ref<platform::Text>, kGoals> textProgress;

    void Claim(int m);
    void OpenPanel();
    void ClosePanel();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowBar(int m);
};

}  // namespace items
