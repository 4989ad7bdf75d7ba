#pragma once
// Development paths of `play`: open a hub panel at start (--panel) and dress
// the save with a set of gear (--kit), for screenshots and hand checks. They
// act through the game's own operations (grants, equip), so what they leave in
// the save is what play would leave.

#include <string>

namespace app {

// Names accepted by --panel and --kit; false (with a message) for others.
bool ValidPanel(const std::string& name);
bool ValidKit(const std::string& name);
// The names, joined by ", " (help texts and error messages).
std::string PanelNames();
std::string KitNames();
// Arms a frame hook that waits for the scene's panels, applies the kit, opens the panel.
void ArmDevPanels(const std::string& panel, const std::string& kit);
// The battle flow's panels ("win", "lose", "exit", "loot") over a run that has
// found some loot (FlowDevPanels.cpp); other names do nothing.
void OpenBattlePanel(const std::string& panel);
// The gear screens ("upgrade", "craft", "craft-legendary", "disassemble",
// "runes") with a piece appointed or a choice made (GearDevPanels.cpp), and the
// kit they show best with ("forge": gear in the bag, balances, lvlMax 12).
void OpenGearPanel(const std::string& panel);
void ApplyForgeKit();

}  // namespace app
