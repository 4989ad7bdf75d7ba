#pragma once
// The hub's screens that grow the hero's gear: the upgrade panel beside the bag,
// the crafting panel, the question before a piece is taken apart, and the rune
// choice for the next run. Each is its own canvas over the hub's panels, hidden
// until opened, popping in when shown. Scene builders only (inside the hub's).
//
//   BuildHubGear   all four in the hub: the hub's Upgrade and Craft buttons open
//                  the first two, the card's Disassemble the question, and the
//                  level select's rune socket the rune choice

namespace platform {
class GameObject;
}

namespace scenes {

// Canvas orders: the upgrade panel sits beside the bag (20), the others above
// it and above the level select (26), below the settings and dialogs.
inline constexpr int kUpgradeOrder = 21;
inline constexpr int kCraftOrder = 27;
inline constexpr int kRunesOrder = 29;
inline constexpr int kDisassembleOrder = 30;

platform::GameObject* BuildUpgradePanel();
platform::GameObject* BuildCraftPanel();
platform::GameObject* BuildDisassemblePanel();
platform::GameObject* BuildRunesPanel();
void BuildHubGear();

}  // namespace scenes
