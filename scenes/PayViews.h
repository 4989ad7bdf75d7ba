#pragma once
// The payment screens in the game's scenes: their page templates, and the hub's gem
// counter (it opens the gem shop) and mailbox button at the top right. Register once,
// with the other scenes.

namespace scenes {

void RegisterPayViews();

}  // namespace scenes
