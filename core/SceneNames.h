#pragma once
// The names of the game's scenes, one place for all: the boot flow, the loading
// screen and the battle compare and load scenes by these, never by a literal.

namespace core {

inline constexpr const char* kInitScene = "Init";           // loads the save table
inline constexpr const char* kLoadingScene = "Loading";     // the loading screen between scenes
inline constexpr const char* kHubScene = "Hub";             // the hub between runs
inline constexpr const char* kBattleScene = "SampleScene";  // a dungeon or arena battle

}  // namespace core
