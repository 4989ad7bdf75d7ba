#pragma once
// Autoplay: the game played through the inputs a player has, for tests,
// balancing and soak runs (`corvath play --autoplay`).
//
// It only presses: keys (W, A, S, D to walk, J for the basic attack, K, L, U, I
// for the spell slots) and the pointer on buttons, fed to the input layer before
// the frame reads them. What it decides from, it reads from the game (the
// level's grid, the characters, which panels show), never calling the game.
//
//   hub      the level select's start (until the level panel exists, the hub's
//            "Enter the dungeon" button), the current highest level; every
//            arenaEvery-th run the arena, when its panel exists and is open.
//   battle   walks the cell grid to the nearest enemy and fights it with the
//            basic attack and every unlocked spell that is ready, drinks a
//            potion when low (when the potion button shows), and once the level
//            is cleared takes the final chest, walks into the portal, presses
//            the exit and returns to the hub through the win panel. On the lose
//            panel it respawns while it can, else leaves.
//   runs     a run ends when the hub is back; the report gets a "run_end" line
//            with the engine's live objects (and, when asked, the run's peak memory).
//
// Calling rules: Start once, after the game is set up; it plays every frame from
// then on. Deterministic: the same seed gives the same presses. Main thread only.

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

// Memory of this process: the peak resident size since the last ResetPeak, and
// now (kB); 0 where the system does not say.
long PeakRssKb();
long RssKb();
void ResetPeakRss();

}  // namespace app
