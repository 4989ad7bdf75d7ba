/*
 * Shows the pop-up for what the player received, either one item with a text or the contents of a
 * chest. The panel holds named groups of children; an OpenPanel call fills in the content, leaves
 * only the matching group visible and then has Show bring the panel up. The chest amounts come
 * from Shop's static fields, which must hold the new values before the call. Update grows the
 * panel while it is active and keeps it small while it is hidden.
 */
#include "items/PanelNewItem.h"

#include <algorithm>

#include "items/Shop.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace items {

using platform::GameObject;

platform::Ref<PanelNewItem> PanelNewItem::instance;

namespace {
const platform::ClassState::Registrar kReset("items::PanelNewItem",
                                             [] { PanelNewItem::instance = nullptr; });

GameObject* Group(const platform::Ref<GameObject>& panel, const char* name) {
    if (!panel) return nullptr;
    platform::Transform* t = panel->transform().Find(name);
    return t ? t->gameObject() : nullptr;
}
}  // namespace

void PanelNewItem::Awake() {
    instance = platform::Ref<PanelNewItem>(this);
    if (PanelItem) {
        PanelItem->transform().localScale = {0.01f, 0.01f};
        PanelItem->SetActive(false);
    }
    if (background) background->SetActive(false);
}

void PanelNewItem::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

bool PanelNewItem::isOpen() const {
    return PanelItem && PanelItem->activeSelf();
}

void PanelNewItem::ShowOnly(const char* group) {
    // Compared as text, since comparing two char pointers would only compare addresses.
    for (const char* g : kGroups)
        if (GameObject* o = Group(PanelItem, g)) o->SetActive(std::string_view(g) == group);
}

void PanelNewItem::Show() {
    // A panel that is already open keeps its scale, so new content replaces the old without a
    // second pop. The scale is reset here as well as in Update because a close and reopen can
    // happen with no Update in between.
    if (PanelItem && !PanelItem->activeSelf()) {
        PanelItem->transform().localScale = {0.01f, 0.01f};
        PanelItem->SetActive(true);
    }
    if (background) background->SetActive(true);
}

void PanelNewItem::OpenPanel(const std::string& text, std::shared_ptr<platform::Sprite> sprite) {
    if (textItem) textItem->text = text;
    if (imageItem) imageItem->sprite = std::move(sprite);
    ShowOnly("Default");
    Show();
}

void PanelNewItem::Fill(GameObject* group, int picture, std::shared_ptr<platform::Sprite> sprite,
                        const std::string& text) {
    platform::Transform* p = group->transform().Find("Image" + std::to_string(picture));
    if (!p) {
        platform::log::Warn("PanelNewItem: " + group->name + " has no Image" +
                            std::to_string(picture));
        return;
    }
    // A null sprite keeps the picture the group already has; the rows that show only an amount
    // rely on this.
    if (sprite)
        if (auto* img = p->gameObject()->GetComponent<platform::UIImage>()) img->sprite = sprite;
    if (platform::Transform* l = p->Find("Text1"))
        if (auto* t = l->gameObject()->GetComponent<platform::Text>()) t->text = text;
}

void PanelNewItem::OpenPanel(int chestNum, std::shared_ptr<platform::Sprite> armor1,
                             std::shared_ptr<platform::Sprite> armor2, const std::string& name1,
                             const std::string& name2) {
    if (chestNum < 0 || chestNum > 2) {
        platform::log::Warn("PanelNewItem: no chest " + std::to_string(chestNum));
        return;
    }
    const char* name = kGroups[chestNum];
    ShowOnly(name);
    if (GameObject* g = Group(PanelItem, name)) {
        // Numbers the Image children in the order they are used. Chest 0 fills 1 armor, 2 gold and
        // 3 hp; chest 1 adds runes at 4; chest 2 has a second armor at 2, so gold, hp and runes
        // move to 3, 4 and 5.
        int n = 1;
        Fill(g, n++, std::move(armor1), name1);
        if (chestNum == 2) Fill(g, n++, std::move(armor2), name2);
        Fill(g, n++, nullptr, "X" + std::to_string(Shop::goldChest));
        Fill(g, n++, nullptr, "X" + std::to_string(Shop::hpChest));
        if (chestNum > 0) Fill(g, n++, nullptr, "X" + std::to_string(Shop::runeChest));
    }
    Show();
}

void PanelNewItem::ClosePanel() {
    if (PanelItem) PanelItem->SetActive(false);
    if (background) background->SetActive(false);
}

void PanelNewItem::Update() {
    if (!PanelItem) return;
    auto& s = PanelItem->transform().localScale;
    if (!PanelItem->activeSelf()) {
        s = {0.01f, 0.01f};
        return;
    }
    if (s.x < 1) {
        s.x = std::min(1.0f, s.x + kPopStep);
        s.y = std::min(1.0f, s.y + kPopStep);
    }
}

}  // namespace items
