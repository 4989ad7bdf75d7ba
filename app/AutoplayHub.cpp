// What autoplay does in the hub between runs, in order: each action presses what
// a player would until it is done. Add an action (an upgrade, a craft, a quest's
// reward ...) before the run's start; the helpers in Autoplay.h press for it.

#include <string>
#include <utility>

#include "app/Autoplay.h"
#include "core/ControlNames.h"
#include "core/GameManager.h"
#include "hub/PanelSelectDiff.h"

namespace app {
namespace {

namespace controls = core::controls;

constexpr int kQuestGoals = 6;  // the quest panel's rows

// The level select's pages and slots up to the level to play (the highest
// unlocked); true once it is the chosen one.
bool ChooseLevel(int level) {
    hub::PanelSelectDiff* p = hub::PanelSelectDiff::instance.get();
    if (!p || !p->isOpen()) return false;
    if (p->selectCurLvl == level) return true;
    const int page = hub::PanelSelectDiff::PageOf(level);
    if (p->pageNum != page) {
        autoplay::Press(p->pageNum < page ? controls::kLevelNext : controls::kLevelPrev);
        return false;
    }
    const int slot = level - hub::PanelSelectDiff::kPageSize * page;
    autoplay::Press((std::string(controls::kLevelSlot) + std::to_string(slot)).c_str());
    return false;
}

// The run's start: the arena panel's fight on an arena run once the arena is
// open, else the level select's fight at the highest unlocked level.
bool StartRun(HubTurn& t) {
    // Frames a panel takes to pop in before its buttons take a press.
    constexpr int kPanelFrames = 20;
    enum { kOpen, kChoose, kFight };
    switch (t.phase) {
        case kOpen:
            if (t.arena && autoplay::CanPress(controls::kArena) &&
                autoplay::Press(controls::kArena)) {
                t.Next(kFight);
            } else if (autoplay::Press(controls::kLevelSelect)) {
                t.arena = false;
                t.Next(kChoose);
            } else {
                // A hub without a level select goes straight in.
                t.note = "enter";
                return autoplay::Press(controls::kEnterDungeon);
            }
            return false;
        case kChoose:
            if (t.InPhase() >= kPanelFrames && ChooseLevel(core::GameManager::lvlMax))
                t.Next(kFight);
            return false;
        default:
            break;
    }
    if (t.InPhase() < kPanelFrames) return false;
    if (autoplay::Press(t.arena ? controls::kArenaFight : controls::kLevelFight)) {
        t.note =
            t.arena ? "arena" : "level select, level " + std::to_string(core::GameManager::lvlMax);
        return true;
    }
    // Not open (the arena below its level, say): a dungeon run instead.
    if (t.arena) {
        t.arena = false;
        t.Next(kOpen);
    }
    return false;
}

// The quests: when the hub's quest button carries its mark, open the panel,
// claim every goal whose button takes a press (a claim can make the same goal
// claimable again at once, so the rows are looked at afresh after each), then
// close it.
bool ClaimQuests(HubTurn& t) {
    constexpr int kPanelFrames = 20;
    constexpr int kClaimFrames = 6;  // the panel's refresh after a claim
    enum { kLook, kOpening, kClaim, kClosing };
    switch (t.phase) {
        case kLook:
            if (!autoplay::Shown(controls::kQuestsMark)) return true;
            if (autoplay::Press(controls::kQuests)) t.Next(kOpening);
            return false;
        case kOpening:
            if (t.InPhase() >= kPanelFrames) t.Next(kClaim);
            return false;
        case kClaim:
            if (t.InPhase() < kClaimFrames) return false;
            for (int m = 0; m < kQuestGoals; ++m) {
                const std::string claim = controls::kQuestClaim + std::to_string(m);
                if (autoplay::CanPress(claim.c_str())) {
                    if (autoplay::Press(claim.c_str())) t.Next(kClaim);
                    return false;
                }
            }
            autoplay::Tap(platform::KeyCode::Escape);  // the hub closes the panel on top
            t.Next(kClosing);
            return false;
        default:
            // Done once it is gone, so the run's start finds the hub's buttons free.
            return !autoplay::Shown(controls::kQuestsPanel);
    }
}

// The shop's free chest: open the shop, and when "Watch" takes a press, watch the
// video, collect what the chest gave; else close the shop again.
bool TakeFreeChest(HubTurn& t) {
    constexpr int kPanelFrames = 20;
    enum { kOpen, kLook, kChest, kClosing };
    switch (t.phase) {
        case kOpen:
            if (!autoplay::CanPress(controls::kShop)) return true;
            if (autoplay::Press(controls::kShop)) t.Next(kLook);
            return false;
        case kLook:
            if (t.InPhase() < kPanelFrames) return false;
            if (autoplay::CanPress(controls::kFreeChest)) {
                if (autoplay::Press(controls::kFreeChest)) t.Next(kChest);
                return false;
            }
            autoplay::Tap(platform::KeyCode::Escape);  // still waiting: close the shop
            t.Next(kClosing);
            return false;
        case kChest:
            // The video's answer, then the pop-up pops in.
            if (t.InPhase() >= kPanelFrames && autoplay::CanPress(controls::kCollect) &&
                autoplay::Press(controls::kCollect))
                t.Next(kClosing);
            return false;
        default:
            return !autoplay::Shown(controls::kShopPanel) &&
                   !autoplay::Shown(controls::kNewItemPanel);
    }
}

}  // namespace

std::vector<HubAction> HubActions() {
    // The quests' rewards and the free chest first, so the gear screens can spend them.
    std::vector<HubAction> actions = {{"claim the quests", ClaimQuests},
                                      {"take the free chest", TakeFreeChest}};
    for (HubAction& a : GearHubActions()) actions.push_back(std::move(a));
    actions.push_back({"start the run", StartRun});
    return actions;
}

}  // namespace app
