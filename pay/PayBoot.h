#pragma once
// Plugs the pay side into the layers below it, which cannot see it:
// - the boot object (core::SPlayer) makes the pay client, then the gem service;
// - the game's currency uploads every gem change (SaveGemNum) and, at a logged-in
//   scene start, takes the server's balance (GetGemNum, then SetGems);
// - the boot asks whether the store purchases have started;
// - the start's configuration check (the account shell's root sends it) asks the pay
//   server for the shop catalogue and the two rating-prompt switches.
// Call before SPlayer::CheckInit; calling again sets the same. Main thread only.

#include <functional>

namespace pay {

void ConnectToBoot();
// The shop catalogue, then the level and play-time prompt switches; shopAnswered
// runs when the catalogue's answer (or failure) is in.
void ConfigurationCheck(std::function<void()> shopAnswered);

}  // namespace pay
