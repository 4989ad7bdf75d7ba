#pragma once
// The hub: the town screen between runs. Its backdrop, the money at the top, and
// a button for every panel the game has, each shown only once its panel exists:
// the builders of the panels add them (AddHubPanel) while the hub is built, and
// the hub lays out the buttons of the panels that were added. Escape closes the
// panel opened last that is still open; Return or Space opens the level select,
// and in the level select starts the chosen level.

#include <functional>
#include <string>
#include <vector>

namespace platform {
class GameObject;
}

namespace scenes {

struct HubPanel {
    // Which button: "stats", "bag", "skills", "upgrade", "craft", "shop", "quests",
    // "gemshop" (the gem counter), "levels", "arena", "settings", "mail", "account".
    // Another id gets a button in the right column with `label` and `icon`; an empty
    // id no button (a panel opened from another one, which Escape still closes).
    std::string id{};
    std::function<void()> open{};
    std::function<bool()> isOpen{};  // may be empty (a dialog the hub cannot close)
    std::function<void()> close{};
    std::string label{};  // for an id the hub does not know
    std::string icon{};
    int order = 0;  // the panel's canvas order: Escape closes the open one on top
};

// During the hub's build only: a panel the hub gets a button for.
void AddHubPanel(HubPanel panel);

// The hub's canvas "HubCanvas" with backdrop and money, and the panels of this
// layer (the bag, the hero, the settings, the level select, the arena); then
// FinishHub lays out the buttons of everything added.
void BuildHubScreen();
void FinishHub();

// The panels added in the current hub, in the order they were added (tests).
const std::vector<HubPanel>& HubPanels();

}  // namespace scenes
