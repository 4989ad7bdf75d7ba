#pragma once
// Autoplay: the game played through the inputs a player has, for tests,
// balancing and soak runs (`corvath play --autoplay`).
//
// It only presses: keys (W, A, S, D to walk, J for the basic attack, K, L, U, I
// for the spell slots) and the pointer on buttons, fed to the input layer before
// the frame reads them. What it decides from, it reads from the game (the
// level's grid, the characters, which panels show), never calling the game.
//
//   hub      the hub's actions in order (HubActions, in AutoplayHub.cpp), each
//            until it is done: what a player does between runs, and last the
//            run's start: the level select's current highest level, or every
//            arenaEvery-th run the arena once it is open.
//   battle   walks the cell grid to the nearest enemy and fights it with the
//            basic attack and every unlocked spell that is ready, drinks a
//            potion when low (when the potion button shows), and once the level
//            is cleared takes the final chest, walks into the portal, presses
//            the exit and returns to the hub through the win panel. On the lose
//            panel it respawns while it can, else leaves. On a hard level (an
//            enemy lasts about as long as the hero) it pulls a lone enemy where it
//            can, puts every blow on one enemy, steps out of reach of a swing and
//            runs to heal when low, as a skilled player does.
//   runs     a run ends when the hub is back; the report gets a "run_end" line
//            with the engine's live objects (and, when asked, the run's peak memory).
//
// Calling rules: Start once, after the game is set up; it plays every frame from
// then on. Deterministic: the same seed gives the same presses. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace platform {
class GameObject;
}

namespace app {

struct AutoplayOptions {
    int runs = 0;        // stop after this many runs (Finished()); 0: never
    int arenaEvery = 5;  // every N-th run in the arena; 0: never
    unsigned seed = 0;   // for its own choices (a way round when stuck)
    // Memory figures in the "run_end" lines (they vary from one run to the next, so
    // a report with them is not the same for the same seed).
    bool measureMemory = false;
};

class Autoplay {
  public:
    static void Start(const AutoplayOptions& options);
    static bool active();
    // Runs completed (back in the hub after a battle).
    static int runsDone();
    // The number of runs asked for is done.
    static bool Finished();
};

// ---- presses, for the hub's actions ----
// One pointer press at a time: a press goes down this frame and up the next.
namespace autoplay {
// The button of this name is shown, enabled and interactable.
bool CanPress(const char* name);
// Presses it (true), or false when it cannot be pressed or a press is in flight.
bool Press(const char* name);
// Presses a shown object (a piece in the bag, say) as Press does, at a share of
// its width and height from its top left (the middle by default).
bool PressAt(platform::GameObject* g, platform::Vec2 at = {0.5f, 0.5f});
// A key down this frame and up the next.
void Tap(platform::KeyCode key);
// An object of this name is shown.
bool Shown(const char* name);
}  // namespace autoplay

// A hub action: what autoplay does in the hub before a run, as a player would.
// `step` is called once a frame (when no press is in flight) until it returns
// true; an action that is not done after kHubActionFrames frames is given up
// with a log line, so a missing panel never stalls the loop. Each action ends
// with a "hub_action" line in the run report (its name, done, its note).
struct HubTurn {
    int run = 0;         // the run about to start, from 1
    int frames = 0;      // frames this action has had, from 0
    bool arena = false;  // this run is meant for the arena
    std::string note;    // what it did, for its "hub_action" line in the run report
    int phase = 0;       // the action's own progress: 0 at its start
    int phaseFrame = 0;  // `frames` when the phase was last set
    void Next(int p) {
        phase = p;
        phaseFrame = frames;
    }
    int InPhase() const { return frames - phaseFrame; }
};
struct HubAction {
    const char* name;
    std::function<bool(HubTurn&)> step;
};
inline constexpr int kHubActionFrames = 600;
// The hub's actions in their order; the last one starts the run.
std::vector<HubAction> HubActions();
// What autoplay does with the gear (AutoplayGear.cpp): puts on better pieces,
// takes spare ones apart, crafts one, upgrades one and puts a rune into the run.
std::vector<HubAction> GearHubActions();

// Memory of this process: the peak resident size since the last ResetPeak, and
// now (kB); 0 where the system does not say.
long PeakRssKb();
long RssKb();
void ResetPeakRss();

}  // namespace app
