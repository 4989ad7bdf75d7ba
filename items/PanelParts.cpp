/*
 * Builds the shared widgets of the item panels on top of platform::ui, turns an item key into a
 * rarity index and that index into a colour, and empties a container so it can be filled again.
 * The functions keep no state of their own; the rarity lookup only reads ItemCatalogue and
 * ItemContent.
 */
#include "items/PanelParts.h"

#include <algorithm>

#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "items/ItemWords.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"

namespace items::panel {

using namespace platform;

Color RarityColor(int index) {
    switch (index) {
        case 0:
            return Color::Rgb(86, 196, 96);
        case 1:
            return Color::Rgb(71, 150, 255);
        case 2:
            return Color::Rgb(248, 72, 255);
        case 3:
            return Color::Rgb(255, 160, 13);
    }
    // Reached by any index outside 0 to 3, not only by -1.
    return Color::Rgb(140, 134, 156);
}

// The record serves only to supply the level that BaseId needs with the key; the rarity itself
// comes from ItemContent as a word and is translated to its index. The catalogue's own record wins
// over a store's, and among stores the first one holding the key.
int RarityIndexOf(const std::string& key) {
    const StoreItem* r = ItemCatalogue::Record(key);
    // A merchant's ware may have no record in the catalogue yet.
    for (size_t i = 0; !r && i < ItemCatalogue::stores.size(); ++i)
        if (int k = ItemCatalogue::stores[i].Find(key); k >= 0)
            r = &ItemCatalogue::stores[i].at(static_cast<size_t>(k));
    if (!r) return -1;
    auto info = RarityByWord(ItemContent::RarityOf(BaseId(key, r->lvl)));
    // A rarity word that RarityByWord does not know gives -1, the same as a missing record.
    return info ? info->index : -1;
}

Button* MakeButton(GameObject* parent, const char* name, const std::string& text, Vec2 anchor,
                   Vec2 pos, Vec2 size, std::function<void()> onClick) {
    return ui::TextButton(parent, name, text, {"UI/Button", 24, Color::Rgb(250, 236, 200)}, anchor,
                          pos, size, std::move(onClick));
}

Slider* MakeSlider(GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, float width) {
    Slider* s = ui::MakeSlider(parent, name,
                               {.track = "UI/SliderTrack",
                                .fill = "UI/SliderFill",
                                .handle = "UI/SliderHandle",
                                .fillInset = 6,
                                .handleInset = 14,
                                .handleSize = {24, 10}},
                               anchor, pos, {width, 30});
    s->fillRect->pivot = {0, 0};
    s->handleRect->GetComponent<UIImage>()->raycastTarget = false;
    s->wholeNumbers = true;
    // The range starts as the single value 1, so the caller has to raise maxValue before there is
    // anything to choose.
    s->minValue = 1;
    s->maxValue = 1;
    return s;
}

void Clear(GameObject* g) {
    if (!g) return;
    auto kids = g->transform().children();
    for (Transform* t : kids) {
        // Gone from the tree at once, freed at the end of the frame.
        t->gameObject()->SetActive(false);
        // Detaching at once lets a caller refill the parent in the same frame without the old
        // children among the new ones.
        t->SetParent(nullptr, false);
        Destroy(t->gameObject());
    }
}

}  // namespace items::panel
