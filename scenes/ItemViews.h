#pragma once
// The item panels in the scenes that grant and show gear: the bag and
// equipment panel (with its drop point, the ground tray) in the hub and in the
// battle, the hero's stats panel in the hub, and the buttons that open them.

namespace platform {
class GameObject;
}

namespace scenes {

// Hub: the bag panel with its drop point, the stats panel and the currencies;
// the hub gets their buttons ("bag", "stats", "merchant").
void BuildHubItemPanels(platform::GameObject* hubCanvas);
// Battle: the bag panel (it dresses the hero in what he wears), the drop point
// at the hero's feet and a "Bag" button.
void BuildBattleItemPanel(platform::GameObject* canvas);

}  // namespace scenes
