#pragma once
// The bag and equipment panel as the player sees it: the bag grid with its
// icons, money and ground tray, the equipment figure with the four slots and
// the hero in what he wears, the item card, the merchant's grid with his deal,
// the drop dialog, and a short alert line. One root
// object "Inventory_Parent" carrying the Inventory and InventoryShop
// components; hidden until Open.

#include <string_view>

namespace platform {
class GameObject;
}

namespace items {

// Builds the panel in the active scene (inside a scene builder).
platform::GameObject* BuildInventoryPanel();
// Opens the scene's bag and equipment figure.
void OpenInventory();
// Opens the bag beside the merchant's grid.
void OpenMerchant();
void CloseInventory();
bool InventoryOpen();

}  // namespace items
