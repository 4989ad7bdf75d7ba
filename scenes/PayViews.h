#pragma once
// The payment screens in the game's scenes: their page templates, and the gem shop
// and the mailbox among the hub's panels (the hub lays out their buttons). Register
// once, with the other scenes.

namespace scenes {

void RegisterPayViews();

}  // namespace scenes
