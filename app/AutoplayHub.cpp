// What autoplay does in the hub between runs, in order: each action presses what
// a player would until it is done. Add an action (an upgrade, a craft, a quest's
// reward ...) before the run's start; the helpers in Autoplay.h press for it.

#include "app/Autoplay.h"
#include "core/ControlNames.h"

namespace app {
namespace {

namespace controls = core::controls;

// The run's start: the arena panel's fight on an arena run once the arena is
// open, else the level select's fight at the level it opens on (the highest).
bool StartRun(HubTurn& t) {
    // Frames a panel takes to pop in before its buttons take a press.
    constexpr int kPanelFrames = 20;
    enum { kOpen, kFight };
    if (t.phase == kOpen) {
        if (t.arena && autoplay::CanPress(controls::kArena) && autoplay::Press(controls::kArena)) {
            t.Next(kFight);
        } else if (autoplay::Press(controls::kLevelSelect)) {
            t.arena = false;
            t.Next(kFight);
        } else {
            // A hub without a level select goes straight in.
            return autoplay::Press(controls::kEnterDungeon);
        }
        return false;
    }
    if (t.InPhase() < kPanelFrames) return false;
    if (autoplay::Press(t.arena ? controls::kArenaFight : controls::kLevelFight)) return true;
    // Not open (the arena below its level, say): a dungeon run instead.
    if (t.arena) {
        t.arena = false;
        t.Next(kOpen);
    }
    return false;
}

}  // namespace

std::vector<HubAction> HubActions() {
    return {
        {"start the run", StartRun},
    };
}

}  // namespace app
