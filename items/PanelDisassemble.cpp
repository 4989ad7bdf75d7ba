/*
 * Shows the confirmation before a piece is taken apart and animates its entrance. OpenPanel copies
 * the yield and rarity out of InventoryShop, so those fields have to be set before it is called.
 * ClosePanel shrinks the panel as it hides it, which is what lets Update grow it from 0.01 on the
 * next opening.
 */
#include "items/PanelDisassemble.h"

#include <algorithm>

#include "items/InventoryShop.h"
#include "items/PanelParts.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace items {

platform::Ref<PanelDisassemble> PanelDisassemble::instance;

namespace {
const platform::ClassState::Registrar kReset("items::PanelDisassemble",
                                             [] { PanelDisassemble::instance = nullptr; });
}  // namespace

void PanelDisassemble::Awake() {
    instance = platform::Ref<PanelDisassemble>(this);
    ClosePanel();
}

void PanelDisassemble::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

bool PanelDisassemble::isShown() const {
    return Panel && Panel->activeInHierarchy();
}

void PanelDisassemble::OpenPanel(std::shared_ptr<platform::Sprite> icon) {
    if (imageIcon) imageIcon->sprite = std::move(icon);
    // Without a shop the panel still opens, with its yield texts left as they were.
    if (auto shop = InventoryShop::internal) {
        if (textParts) textParts->text = std::to_string(shop->sparePartsNum);
        const bool legendary = shop->rarityItem == "Legendary";
        if (essenceRow) essenceRow->SetActive(legendary);
        if (textEssence) textEssence->text = std::to_string(InventoryShop::kLegendaryEssence);
        if (imageFrame)
            imageFrame->color = panel::RarityColor(panel::RarityIndexOf(shop->itemToDisassemble));
    }
    if (background) background->SetActive(true);
    if (Panel) Panel->SetActive(true);
}

void PanelDisassemble::ClosePanel() {
    if (background) background->SetActive(false);
    if (!Panel) return;
    Panel->SetActive(false);
    Panel->transform().localScale = {0.01f, 0.01f};
}

void PanelDisassemble::Update() {
    if (!isShown()) return;
    auto& s = Panel->transform().localScale;
    // x drives both axes. From 0.01 the 15th step would reach 1.01, so the cap ends the growth at
    // exactly 1. It counts frames, not time.
    if (s.x < 1) s.x = s.y = std::min(1.0f, s.x + kPopStep);
}

}  // namespace items
