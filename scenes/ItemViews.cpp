/*
 * Creates the item panels of a scene together with the currency and drop point objects they work
 * with, then gives the player a way to open them. The hub variant registers entries through
 * AddHubPanel and so belongs to the hub's build; the battle variant puts its own button on the
 * canvas. Both go through the same inventory functions, so the open state lives in the items
 * module and not here.
 */
#include "scenes/ItemViews.h"

#include "core/Currency.h"
#include "hub/PanelStats.h"
#include "items/InventoryDrop.h"
#include "items/InventoryPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiBuild.h"
#include "scenes/HubScene.h"

namespace scenes {

using namespace platform;

void BuildHubItemPanels(GameObject* hubCanvas) {
    GameObject::Create("Currency")->AddComponent<core::Currency>();
    // The hub has no floor to lay things on: what lies here shows in the bag's tray.
    GameObject::Create("DropPoint")->AddComponent<items::InventoryDrop>()->world = false;
    items::BuildInventoryPanel();
    hub::PanelStats::Build();
    (void)hubCanvas;
    AddHubPanel({.id = "bag",
                 .open = [] { items::OpenInventory(); },
                 .isOpen = [] { return items::InventoryOpen(); },
                 .close = [] { items::CloseInventory(); },
                 .order = 20});
    AddHubPanel({.id = "stats",
                 .open =
                     [] {
                         if (auto p = hub::PanelStats::instance) p->OpenPanel();
                     },
                 .isOpen =
                     [] {
                         // Looked up on each call; a missing instance or a Panel not yet set
                         // counts as closed.
                         auto p = hub::PanelStats::instance;
                         return p && p->Panel && p->Panel->activeSelf();
                     },
                 .close =
                     [] {
                         if (auto p = hub::PanelStats::instance) p->ClosePanel();
                     },
                 .order = 25});
    // The merchant shares its open test and its close call with the bag: while the inventory is
    // open both entries report open, whichever button was used. That is why both have order 20.
    // Its id is not one the hub knows, so label and icon must be given.
    AddHubPanel({.id = "merchant",
                 .open = [] { items::OpenMerchant(); },
                 .isOpen = [] { return items::InventoryOpen(); },
                 .close = [] { items::CloseInventory(); },
                 .label = "Merchant",
                 .icon = "UI/HubMerchant",
                 .order = 20});
}

void BuildBattleItemPanel(GameObject* canvas) {
    GameObject::Create("Currency")->AddComponent<core::Currency>();
    // What the bag cannot take, or the player drops, falls at the hero's feet.
    GameObject::Create("DropPoint")->AddComponent<items::InventoryDrop>()->followTag = "Player";
    items::BuildInventoryPanel();
    // Beside the map button.
    ui::TextButton(canvas, "BagButton", "Bag", {"UI/Button", 30, Color::Rgb(250, 236, 200)}, {1, 1},
                   {-320, -72}, {200, 72}, [] {
                       // One button both ways: the state is asked at the click, so it stays right
                       // when the bag was closed by other means.
                       if (items::InventoryOpen())
                           items::CloseInventory();
                       else
                           items::OpenInventory();
                   });
}

}  // namespace scenes
