#pragma once
// The game's sound effects by number, as the fight plays them: 3 bow shot, 4 sword
// swing, 5 coin, 6 monster swoosh, 7 reward, 8 level won, 9 level lost, 11 hit,
// 12 menu. Other numbers play nothing. Sounds are synthesised clips
// (assets/sounds); headless runs are silent but keep the calls.
//
// `player` is what plays them: the clips below on one effects source of the
// active scene by default; the sound settings' manager takes over by setting it.
// `played` counts the calls per number (tests, the run report). Main thread only.

#include <array>
#include <functional>

namespace combat {

class CombatSounds {
  public:
    static constexpr int kIds = 14;
    static std::function<void(int id)> player;
    static std::array<int, kIds> played;

    static void Play(int id);
    // The clip resource a number plays by default ("" for none).
    static const char* ClipFor(int id);
};

}  // namespace combat
