#include "scenes/ItemViews.h"

#include <functional>

#include "core/Currency.h"
#include "hub/PanelStats.h"
#include "items/InventoryDrop.h"
#include "items/InventoryPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "scenes/HubScene.h"

namespace scenes {

using namespace platform;

namespace {

void HubButton(GameObject* canvas, const char* name, const char* text, Vec2 anchor, Vec2 pos,
               std::function<void()> onClick) {
    auto* g = GameObject::Create(name, &canvas->transform());
    g->AddComponent<RectTransform>()->Place(anchor, pos, {200, 72});
    auto* img = g->AddComponent<UIImage>();
    img->sprite = Resources::Load<Sprite>("UI/Button");
    auto* b = g->AddComponent<Button>();
    b->targetGraphic = Ref<Graphic>(img);
    b->onClick.AddListener(std::move(onClick));
    auto* l = GameObject::Create("label", &g->transform());
    l->AddComponent<RectTransform>()->Stretch();
    auto* t = l->AddComponent<Text>();
    t->text = text;
    t->fontSize = 30;
    t->bold = true;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::Rgb(250, 236, 200);
    t->raycastTarget = false;
}

}  // namespace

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
                         auto p = hub::PanelStats::instance;
                         return p && p->Panel && p->Panel->activeSelf();
                     },
                 .close =
                     [] {
                         if (auto p = hub::PanelStats::instance) p->ClosePanel();
                     },
                 .order = 25});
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
    HubButton(canvas, "BagButton", "Bag", {1, 1}, {-320, -72}, [] {
        if (items::InventoryOpen())
            items::CloseInventory();
        else
            items::OpenInventory();
    });
}

}  // namespace scenes
