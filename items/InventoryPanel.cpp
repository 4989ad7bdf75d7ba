/*
 * Builds the inventory screen as one tree of UI objects and keeps it in step with the bag, the
 * shop and the ground. BuildInventoryPanel makes the widgets, adds the Inventory and InventoryShop
 * components to the same root and hands references to BagView. Button and slider handlers pass
 * input to those components; their redraw callback marks the view, whose next LateUpdate writes
 * the model's state into the widgets. The view holds no item state, just references, icon pools
 * and the mark. The open and close functions at the end skip a component whose internal pointer is
 * null.
 */
#include "items/InventoryPanel.h"

#include <algorithm>
#include <map>
#include <string>

#include "combat/ActiveSpellManager.h"
#include "core/ControlNames.h"
#include "items/BagIconView.h"
#include "items/Inventory.h"
#include "items/InventoryDrop.h"
#include "items/InventoryShop.h"
#include "items/InventoryTemplate.h"
#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "items/ItemText.h"
#include "items/ItemWords.h"
#include "items/PanelParts.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/VT.h"

namespace items {

using namespace platform;
using presentation::VT;
using namespace items::panel;

namespace {

// Draws the bag, the ground, the figure, the card, the merchant and the drop
// dialog from the model. A change only marks it; it redraws in LateUpdate, so
// an icon whose handler caused the change is never destroyed under its feet.
class BagView : public Component {
  public:
    BagView() = default;
    BagView(const BagView&) = default;
    // The two models. Both are null until BuildInventoryPanel binds them, so the drawing code
    // tests them, like the widgets below, before use.
    Ref<Inventory> inv;
    Ref<InventoryShop> shop;
    // gridRect is the bag's field, handLayer the full-screen node for what is dragged; IconObject
    // passes both to the icons of all three layers.
    Ref<RectTransform> gridRect, handLayer;
    // iconLayer and groundLayer are the parents under which Sync makes and removes icons.
    // DrawFigure instead empties figure and refills it, so nothing lasting may be parented there.
    Ref<GameObject> iconLayer, groundLayer, groundLabel, cardRoot, figure, figurePanel;
    Ref<GameObject> merchantPanel, merchantIcons, dealRoot, dropRoot;
    Ref<Text> money, stats, cardTitle, cardBody, cardCount;
    Ref<Text> dealTitle, dealBody, dealCount, dealPrice, dealApplyLabel;
    Ref<Text> dropTitle, dropCount;
    Ref<UIImage> cardPicture, cardBand, cardFrame, dealPicture, dealBand, dealFrame, dropPicture;
    // These two buttons occupy the same spot on the card; DrawCard switches them by separate
    // flags.
    Ref<GameObject> equipButton, equipOffButton;
    // The offer to take the piece apart: its button and the yield beside it.
    Ref<GameObject> disassembleButton, disassembleYield, yieldEssence;
    Ref<Text> yieldParts;
    // Turned off, not hidden, when the deal cannot be made, so the price in red stays beside a
    // visible button.
    Ref<Button> dealApply;
    // Their handlers write the count into the model, and the model's count is written back here
    // without notifying, which keeps the two from calling each other in a loop.
    Ref<Slider> dealSlider, dropSlider;

    // Cheap to call repeatedly: several changes before one LateUpdate cost a single rebuild.
    void Redraw() { dirty_ = true; }
    void LateUpdate() override {
        if (!dirty_) return;
        // Cleared before the rebuild, so a Redraw() called while rebuilding is kept for the next
        // LateUpdate and not lost.
        dirty_ = false;
        Rebuild();
    }

  private:
    // Starts set, so the first LateUpdate replaces the builder's placeholder texts and visibility
    // with the model's state.
    bool dirty_ = true;

    // Writes the whole screen from the model in one pass. Panels are switched first, then the
    // parts are drawn; the parts do not depend on each other's order, since each reads the model
    // directly.
    void Rebuild() {
        const bool merchant = InventoryShop::Active;
        if (merchantPanel) merchantPanel->SetActive(Inventory::Active && merchant);
        // The figure and the merchant share the left half, so one gives way to the other. With
        // neither the bag nor the merchant active, the figure's state is left as it is.
        if (figurePanel && merchant) figurePanel->SetActive(false);
        if (figurePanel && !merchant && Inventory::Active) figurePanel->SetActive(true);
        // A dragged icon lives outside its grid's layer, where Sync will not destroy it, so
        // leftovers are cleared here. During a drag this must be skipped, or the icon would vanish
        // from the hand.
        if (handLayer && inv && !inv->dragging()) Clear(handLayer->gameObject());
        DrawBag();
        DrawGround();
        DrawFigure();
        DrawCard();
        DrawMerchant();
        DrawDeal();
        DrawDrop();
        if (money) money->text = "Деньги: " + std::to_string(Inventory::Money);
        if (stats) {
            using A = combat::ActiveSpellManager;
            // The values are read from static combat fields that nobody here watches: a change to
            // them shows at the next Redraw(). The colour tags are part of the text.
            stats->text =
                "<color=#FF3E88>Strength " + VT::StringTransformation(A::mainDamage) +
                "</color>   <color=#4BB0FD>Defense " + VT::StringTransformation(A::mainDef) +
                "</color>\n<color=#00FF3D>Agility " + VT::StringTransformation(A::mainAgility) +
                "</color>   <color=#426EFF>Intelligence " +
                VT::StringTransformation(A::mainIntellect) + "</color>";
        }
    }

    // One icon to draw: a stack of a grid, or a unit on the ground tray.
    struct Entry {
        // Must be unique within one layer: two entries with the same id would end up sharing one
        // object, or the first one's object would drop out of the pool.
        std::string id;  // what keeps its object from one redraw to the next
        std::string key;
        int counter = 0;
        // Measured from the layer's top-left corner with y pointing up, so rows further down have
        // a more negative y.
        Vec2 topLeft, size;
        BagIconView::Kind kind = BagIconView::Kind::Bag;
        // Stays 0 for the ground tray, whose entries are told apart by key.
        uint64_t iconId = 0;
    };
    using Pool = std::map<std::string, Ref<GameObject>>;
    // One pool per layer. Bag and merchant ids come from two separate grids, so a shared map could
    // take one grid's icon for the other's.
    Pool bagPool_, groundPool_, merchantPool_;

    // An icon of a stack: a frame in the rarity's colour, the picture, the count.
    GameObject* IconObject(GameObject* layer, const Entry& e) {
        // Makes just the fixed parts. What can change between redraws (picture, count, colour,
        // place) is left to Update, which Sync runs right after for new and kept icons alike.
        auto* frame = Picture(layer, "Icon", "UI/ItemFrame");
        RT(frame->gameObject())->pivot = {0, 1};
        // Update finds this child and "Count" by name and uses the result unchecked, so a renamed
        // child must be renamed there too.
        auto* pic = Picture(frame->gameObject(), "Sprite", "");
        pic->preserveAspect = true;
        // Lets a press pass through the picture to the frame, which carries the BagIconView.
        pic->raycastTarget = false;
        RT(pic->gameObject())->Stretch();
        // Chosen once, from the size at creation. A 64 x 64 tray icon has a shorter side over 60
        // and gets 6, leaving 52 x 52 for the picture; a side of 60 or less gets 5.
        const float pad = std::min(e.size.x, e.size.y) > 60 ? 6 : 5;
        RT(pic->gameObject())->SetOffsetMin({pad, pad});
        RT(pic->gameObject())->SetOffsetMax({-pad, -pad});
        auto* c = Label(frame->gameObject(), "Count", "", 20, kParchment, TextAnchor::LowerRight);
        c->bold = true;
        RT(c->gameObject())->Stretch();
        RT(c->gameObject())->SetOffsetMax({-7, 0});
        RT(c->gameObject())->SetOffsetMin({0, 3});
        auto* v = frame->gameObject()->AddComponent<BagIconView>();
        v->grid = gridRect;
        v->handLayer = handLayer;
        return frame->gameObject();
    }

    // Brings an icon, new or kept, up to its entry. It must set everything that depends on the
    // entry, because a kept object still carries the values of the previous redraw.
    void Update(GameObject* g, const Entry& e) {
        RT(g)->Place({0, 1}, e.topLeft, e.size);
        RT(g)->pivot = {0, 1};
        g->GetComponent<UIImage>()->color = RarityColor(RarityIndexOf(e.key));
        // A key without a template gets no picture, and its handSize below keeps its earlier
        // value.
        auto t = Inventory::TemplateOf(e.key);
        g->transform().Find("Sprite")->gameObject()->GetComponent<UIImage>()->sprite =
            t ? t->icon : nullptr;
        // A single unit shows no number: a counter of 3 gives "3", a counter of 1 an empty label.
        g->transform().Find("Count")->gameObject()->GetComponent<Text>()->text =
            e.counter > 1 ? std::to_string(e.counter) : "";
        auto* v = g->GetComponent<BagIconView>();
        v->kind = e.kind;
        v->iconId = e.iconId;
        v->item = e.key;
        if (t) {
            // The size in the hand comes from the item's shape, not from the entry's size: a tray
            // icon is 64 x 64, but an item two cells wide is carried at 2 * kCell - 6, the width
            // it takes in the grid.
            ShapeSize s = ShapeOf(t->size);
            v->handSize = {s.w * kCell - 6, s.h * kCell - 6};
        }
    }

    // Keeps one object per entry: an icon that stays keeps its object, so a
    // press on it survives a redraw (a drag starts a few frames after the press).
    void Sync(Pool& pool, GameObject* layer, const std::vector<Entry>& entries) {
        // Collects the objects in use after this pass. What is in pool but not in here at the end
        // has lost its entry.
        Pool kept;
        for (const Entry& e : entries) {
            auto it = pool.find(e.id);
            // An object is reused only if it is still alive and still under this layer. One that
            // was moved to another parent, such as the hand, is left alone and a new icon is made
            // for the entry.
            GameObject* g = it != pool.end() && it->second &&
                                    it->second->transform().parent() == &layer->transform()
                                ? it->second.get()
                                : IconObject(layer, e);
            Update(g, e);
            kept[e.id] = Ref<GameObject>(g);
        }
        // Removes icons whose entry is gone. The parent test spares an icon that has moved to
        // another layer; Rebuild clears the hand layer once no drag is on.
        for (auto& [id, g] : pool)
            if (g && !kept.count(id) && g->transform().parent() == &layer->transform()) {
                // Hidden first, so it is out of sight even if the object outlives this call.
                g->SetActive(false);
                Destroy(g.get());
            }
        // Icons that moved to another parent leave the pool here as well; from now on it refers
        // just to this pass's objects.
        pool = std::move(kept);
    }

    // Turns a grid's stacks into entries. Bag and merchant share it, so their icons get the same
    // layout; kind tells the icon's handler which side it belongs to.
    void DrawGrid(Pool& pool, GameObject* layer, const std::vector<InventoryIcon>& icons,
                  BagIconView::Kind kind) {
        std::vector<Entry> entries;
        for (const InventoryIcon& icon : icons) {
            // A stack that is not inside the grid at the moment has no cell to be drawn in.
            if (!icon.isInside) continue;
            if (kind == BagIconView::Kind::Bag && inv && inv->isDrop && icon.id == inv->iconDrop)
                continue;  // the drop dialog holds it
            // Leaves a 3 unit margin on each side within the cells. A stack at cell (2, 1) that is
            // one cell wide starts at x = 2 * kCell + 3, y = -(kCell + 3) and is kCell - 6 wide,
            // so neighbours stand 6 apart.
            ShapeSize s = ShapeOf(icon.size);
            entries.push_back({std::to_string(icon.id),
                               icon.item,
                               icon.counter,
                               {icon.x * kCell + 3, -(icon.y * kCell + 3)},
                               {s.w * kCell - 6, s.h * kCell - 6},
                               kind,
                               icon.id});
        }
        Sync(pool, layer, entries);
    }

    void DrawBag() {
        if (iconLayer)
            DrawGrid(bagPool_, iconLayer.get(), Inventory::pIcon(), BagIconView::Kind::Bag);
    }

    void DrawGround() {
        if (!groundLayer) return;
        // These are positions in InventoryDrop::ground, good only until that list changes, so they
        // are fetched anew for each redraw.
        const auto here = InventoryDrop::IndexesHere();
        if (groundLabel)
            groundLabel->GetComponent<Text>()->text =
                here.empty() ? "Nothing lies on the ground" : "On the ground";
        std::vector<Entry> entries;
        // The tray is 504 wide and a place takes 72 (64 for the icon, 8 for the gap), so seven
        // fit, the last from 432 to 496. The list is oldest first, so later entries appear as
        // older ones leave.
        for (size_t n = 0; n < here.size() && n < 7; ++n) {
            const auto& u = InventoryDrop::ground[here[n]];
            // The key can serve as the id because the ground has one entry per key and scene, and
            // just this scene's are drawn. A changed count therefore keeps the same object.
            entries.push_back(
                {u.item, u.item, u.count, {n * 72.0f, 0}, {64, 64}, BagIconView::Kind::Ground, 0});
        }
        Sync(groundPool_, groundLayer.get(), entries);
    }

    // Rebuilt from nothing at each redraw, unlike the icons: its pictures take no presses, so no
    // press can be lost with them. The order of creation is the order of layers, from the light at
    // the back to the weapon in front.
    void DrawFigure() {
        if (!figure || !shop) return;
        Clear(figure.get());
        // The offsets below are fractions of this size, so the figure scales as a whole. At 224 x
        // 224 the light grows to 358.4 x 358.4, reaching further above the body than below.
        const Vec2 size = RT(figure.get())->sizeDelta;
        // A warm light behind him and his shadow at his feet.
        auto* light = Picture(figure.get(), "Light", "Items/FigureLight");
        light->raycastTarget = false;
        RT(light->gameObject())->Stretch();
        RT(light->gameObject())->SetOffsetMin({-size.x * 0.3f, -size.y * 0.25f});
        RT(light->gameObject())->SetOffsetMax({size.x * 0.3f, size.y * 0.35f});
        auto* shadow = Picture(figure.get(), "Shadow", "Objects/Shadow");
        shadow->raycastTarget = false;
        RT(shadow->gameObject())
            ->Place({0.5f, 0}, {0, size.y * 0.02f}, {size.x * 0.7f, size.y * 0.2f});
        auto* body = Picture(figure.get(), "Body", "Hero/DownIdle0");
        RT(body->gameObject())->Stretch();
        body->raycastTarget = false;
        // Looks in the rig's drawing order: armour, helmet, shield, the hand.
        const Slot order[] = {Slot::Armor, Slot::Helmet, Slot::Shield, Slot::Weapon};
        for (Slot s : order) {
            // An empty slot has no record, and a worn item without a rig entry has no look; either
            // is skipped and the body shows there.
            const StoreItem* r = shop->WornRecord(s);
            if (!r) continue;
            const RigItem* rig = ItemContent::RigAt(ItemContent::RigIndex(BaseId(r->name, r->lvl)));
            if (!rig) continue;
            auto* look = Picture(figure.get(), "Look", "Gear/" + rig->spriteId + "/Down");
            look->raycastTarget = false;
            // Looks are 24 texels wide around the 16 of the body.
            RT(look->gameObject())->Stretch();
            // A quarter of the body on every side makes the look 1.5 times as wide, which is 24 /
            // 16: for a body of 224 it is 224 + 2 * 56 = 336. The texels of both then have the
            // same size and line up.
            RT(look->gameObject())->SetOffsetMin({-size.x / 4, -size.y / 4});
            RT(look->gameObject())->SetOffsetMax({size.x / 4, size.y / 4});
        }
    }

    void DrawCard() {
        if (!cardRoot || !shop) return;
        // The card is a ready-made description kept by the shop; this code just copies it into
        // widgets.
        const ItemCard& c = shop->card;
        cardRoot->SetActive(c.shown);
        // A hidden card keeps its old texts, which is harmless because they are rewritten before
        // it is seen again.
        if (!c.shown) return;
        if (cardTitle) {
            cardTitle->text = c.title;
            cardTitle->color = c.rarityIndex >= 0 ? RarityColor(c.rarityIndex) : kParchment;
        }
        if (cardBody) cardBody->text = c.body;
        if (cardCount) cardCount->text = c.count.empty() ? "" : "In the bag: " + c.count;
        if (cardPicture) cardPicture->sprite = c.picture;
        if (cardBand) cardBand->color = RarityColor(c.rarityIndex);
        if (cardFrame) cardFrame->color = RarityColor(c.rarityIndex);
        if (equipButton) equipButton->SetActive(c.equipButton);
        if (equipOffButton) equipOffButton->SetActive(c.equipOffButton);
        // Either flag offers taking the piece apart. The second one also selects its own parts
        // text and shows the essence, so the parts amount must be chosen by that flag and not by
        // offer.
        const bool offer = c.disassembleButton || c.disassembleButtonLeg;
        if (disassembleButton) disassembleButton->SetActive(offer);
        if (disassembleYield) disassembleYield->SetActive(offer);
        if (yieldParts) yieldParts->text = c.disassembleButtonLeg ? c.textPartsLeg : c.textParts;
        if (yieldEssence) yieldEssence->SetActive(c.disassembleButtonLeg);
    }

    void DrawMerchant() {
        if (!merchantIcons || !shop) return;
        // The wares come from the merchant's own grid and are drawn even while his panel is
        // hidden; Rebuild decides whether it is seen.
        DrawGrid(merchantPool_, merchantIcons.get(), shop->merchant.grid.icons(),
                 BagIconView::Kind::Merchant);
    }

    void DrawDeal() {
        if (!dealRoot || !shop) return;
        const ShopCard& c = shop->shopCard;
        // Needs the shop open as well as a card, so a deal left over from a closed shop does not
        // show over the figure.
        dealRoot->SetActive(InventoryShop::Active && c.shown);
        if (!c.shown) return;
        if (dealTitle) {
            dealTitle->text = c.title;
            dealTitle->color = c.rarityIndex >= 0 ? RarityColor(c.rarityIndex) : kParchment;
        }
        if (dealBody) dealBody->text = c.body;
        if (dealCount) dealCount->text = c.countLabel;
        if (dealPrice) {
            dealPrice->text = c.priceLabel;
            // Red marks a deal that cannot be applied; the button below follows the same flag.
            dealPrice->color = c.canApply ? kGold : Color::Rgb(230, 90, 80);
        }
        if (dealApplyLabel) dealApplyLabel->text = c.applyLabel;
        if (dealApply) dealApply->interactable = c.canApply;
        if (dealPicture) dealPicture->sprite = c.picture;
        if (dealBand) dealBand->color = RarityColor(c.rarityIndex);
        if (dealFrame) dealFrame->color = RarityColor(c.rarityIndex);
        const Merchant::Deal& d = shop->merchant.deal();
        if (dealSlider) {
            // With one unit there is no amount to choose, so the slider goes away.
            dealSlider->gameObject()->SetActive(d.max > 1);
            // The range is written before the value, so the count is set against the current
            // maximum. The floor of 1 keeps the range usable when max is 0.
            dealSlider->maxValue = static_cast<float>(std::max(d.max, 1));
            dealSlider->SetValueWithoutNotify(static_cast<float>(d.count));
        }
    }

    void DrawDrop() {
        if (!dropRoot || !inv) return;
        dropRoot->SetActive(inv->isDrop);
        if (!inv->isDrop) return;
        // The dialog remembers the stack by id, because its index can shift when the bag changes.
        // A stack that is no longer found gives a negative index and an empty key instead of a
        // read outside the list.
        const int i = Inventory::bag().FindId(inv->iconDrop);
        const std::string key = i >= 0 ? Inventory::pIcon()[i].item : "";
        const StoreItem* r = ItemCatalogue::Record(key);
        if (dropTitle) {
            // Without a catalogue record the raw key stands in for the display name.
            dropTitle->text = r ? r->namepublic : key;
            dropTitle->color =
                RarityIndexOf(key) >= 0 ? RarityColor(RarityIndexOf(key)) : kParchment;
        }
        if (dropPicture) {
            auto t = Inventory::TemplateOf(key);
            dropPicture->sprite = t ? t->icon : nullptr;
        }
        if (dropCount) dropCount->text = std::to_string(inv->dropCount);
        if (dropSlider) {
            // Same order and floor as in DrawDeal. Setting the value silently keeps a redraw from
            // calling DropSlider.
            dropSlider->maxValue = static_cast<float>(std::max(inv->dropMax, 1));
            dropSlider->SetValueWithoutNotify(static_cast<float>(inv->dropCount));
        }
    }
};

// Makes the four equipment cells around the figure and registers their pictures with the shop. The
// shop must exist by now, which is why this runs late in BuildInventoryPanel, after the panel
// itself.
void BuildSlots(GameObject* fig, InventoryShop* shop) {
    struct SlotPlace {
        Slot slot;
        const char* type;
        Vec2 pos;
    };
    // Offsets from the panel's centre. A cell is 112 wide, so at x = 190 its inner edge is at 134,
    // clear of the 224 wide figure, whose edge is at 112.
    const SlotPlace places[] = {{Slot::Helmet, "Helmet", {-190, 130}},
                                {Slot::Armor, "Armor", {-190, -10}},
                                {Slot::Weapon, "Weapon", {190, 130}},
                                {Slot::Shield, "Shield", {190, -10}}};
    for (const SlotPlace& p : places) {
        auto* cell = Picture(fig, (std::string("Icon") + p.type).c_str(), "UI/BagCell");
        RT(cell->gameObject())->Place({0.5f, 0.5f}, p.pos, {112, 112});
        auto* img = Picture(cell->gameObject(), "Picture", "");
        img->preserveAspect = true;
        img->raycastTarget = false;
        RT(img->gameObject())->Stretch();
        RT(img->gameObject())->SetOffsetMin({10, 10});
        RT(img->gameObject())->SetOffsetMax({-10, -10});
        // Indexed by the slot's numeric value, so slotImages needs a place for each slot in the
        // table.
        shop->slotImages[static_cast<int>(p.slot)] = Ref<UIImage>(img);
        auto* b = cell->gameObject()->AddComponent<Button>();
        b->targetGraphic = Ref<Graphic>(cell);
        // The handler outlives this loop, so it holds its own reference and a copy of the name.
        // The reference is tested on each click in case the shop has been destroyed.
        Ref<InventoryShop> s(shop);
        std::string type = p.type;
        b->onClick.AddListener([s, type] {
            if (s) s->Click(type);
        });
        // The caption alone is respelled for "Armor"; Click still receives the name from the
        // table.
        auto* cap = Label(cell->gameObject(), "caption",
                          p.type == std::string("Armor") ? "Armour" : p.type, 18, kMuted);
        RT(cap->gameObject())->Place({0.5f, 0}, {0, -16}, {140, 24});
    }
}

// A 7 x 5 field of empty cells, top-left first.
GameObject* BuildCells(GameObject* parent, Vec2 pos) {
    // The returned node has exactly the size of the cells. Callers stretch an "icons" node over
    // it, so DrawGrid's positions, counted from the top-left corner, fall on the cells.
    auto* grid = Node(parent, "grid");
    RT(grid)->Place({0.5f, 0.5f}, pos, {kCell * BagGrid::kWidth, kCell * BagGrid::kHeight});
    auto* cells = Node(grid, "cells");
    RT(cells)->Stretch();
    for (int y = 0; y < BagGrid::kHeight; ++y)
        for (int x = 0; x < BagGrid::kWidth; ++x) {
            auto* c = Picture(cells, "cell", "UI/BagCell");
            // Rows run downwards, hence the minus: cell (2, 1) has its top-left corner at (2 *
            // kCell, -kCell).
            RT(c->gameObject())->Place({0, 1}, {x * kCell, -y * kCell}, {kCell, kCell});
            RT(c->gameObject())->pivot = {0, 1};
            // The cells are background and take no presses.
            c->raycastTarget = false;
        }
    return grid;
}

// The card-like frame the item card and the merchant's deal share.
struct CardParts {
    // Borrowed pointers for wiring up during the build; the objects belong to the UI tree, and the
    // view keeps its own Refs to them.
    UIImage* root;
    UIImage* band;
    Text* title;
    UIImage* frame;
    UIImage* picture;
    Text* body;
};
// Makes the shared layout with default places. Both callers then move the picture and the text to
// make room for their own rows, so a change to those two places here has no effect on either.
CardParts BuildCardFrame(GameObject* parent, const char* name) {
    CardParts c{};
    c.root = Picture(parent, name, "UI/DialogFrame");
    RT(c.root->gameObject())->Place({0.5f, 0.5f}, {-318, 0}, {500, 600});
    c.root->gameObject()->AddComponent<PopIn>();
    c.band = Picture(c.root->gameObject(), "band", "", Color::White());
    RT(c.band->gameObject())->Place({0.5f, 1}, {0, -28}, {420, 6});
    c.title = Label(c.root->gameObject(), "title", "-- // --", 32, kParchment);
    c.title->bold = true;
    RT(c.title->gameObject())->Place({0.5f, 1}, {0, -70}, {440, 48});
    c.frame = Picture(c.root->gameObject(), "avatarBG", "UI/ItemFrame");
    RT(c.frame->gameObject())->Place({0.5f, 1}, {-120, -210}, {170, 210});
    c.picture = Picture(c.frame->gameObject(), "avatar", "");
    c.picture->preserveAspect = true;
    RT(c.picture->gameObject())->Stretch();
    RT(c.picture->gameObject())->SetOffsetMin({14, 14});
    RT(c.picture->gameObject())->SetOffsetMax({-14, -14});
    c.body = Label(c.root->gameObject(), "body", "-- // --", 22, kParchment, TextAnchor::UpperLeft);
    c.body->lineSpacing = 1.15f;
    RT(c.body->gameObject())->Place({0.5f, 1}, {95, -240}, {250, 230});
    return c;
}

}  // namespace

// Works from back to front, as later children of the root lie over earlier ones, then adds the
// models and binds the view last. The figure, merchant, card and deal share the left half, centred
// at x = -318, and the bag has the right half: a 560 wide panel spans -598 to -38, the bag 0 to
// 600.
GameObject* BuildInventoryPanel() {
    auto* root = GameObject::Create("Inventory_Parent");
    root->AddComponent<Canvas>()->sortingOrder = 20;
    root->AddComponent<RectTransform>()->Stretch();
    auto* view = root->AddComponent<BagView>();

    auto* dim = Picture(root, "overlapBG", "", Color::Rgb(8, 6, 12, 225));
    RT(dim->gameObject())->Stretch();

    // ---- the equipment figure ----
    auto* pers = Picture(root, "PersEquip", "UI/PanelStone");
    RT(pers->gameObject())->Place({0.5f, 0.5f}, {-318, 0}, {560, 650});
    pers->gameObject()->AddComponent<PopIn>();
    auto* ptitle = Label(pers->gameObject(), "title", "Equipment", 34, kGold);
    ptitle->bold = true;
    RT(ptitle->gameObject())->Place({0.5f, 1}, {0, -40}, {400, 50});
    auto* figure = Node(pers->gameObject(), "Figure");
    RT(figure)->Place({0.5f, 0.5f}, {0, 40}, {224, 224});
    auto* statsText = Label(pers->gameObject(), "stats", "", 21, kParchment);
    RT(statsText->gameObject())->Place({0.5f, 0}, {0, 92}, {500, 70});

    // ---- the merchant ----
    auto* merchant = Picture(root, "Merchant", "UI/PanelStone");
    RT(merchant->gameObject())->Place({0.5f, 0.5f}, {-318, 0}, {560, 650});
    merchant->gameObject()->AddComponent<PopIn>();
    auto* mtitle = Label(merchant->gameObject(), "title", "Merchant", 34, kGold);
    mtitle->bold = true;
    RT(mtitle->gameObject())->Place({0.5f, 1}, {0, -40}, {400, 50});
    auto* mgrid = BuildCells(merchant->gameObject(), {0, 40});
    auto* mIcons = Node(mgrid, "icons");
    RT(mIcons)->Stretch();
    auto* mhint = Label(merchant->gameObject(), "hint",
                        "Tap his wares to buy, or yours in the bag to sell", 19, kMuted);
    RT(mhint->gameObject())->Place({0.5f, 0}, {0, 150}, {500, 30});
    // The handlers look up the internal pointer when pressed, because the shop component does not
    // exist yet at this point of the build.
    MakeButton(merchant->gameObject(), "sort", "Sort", {0.5f, 0}, {-110, 72}, {190, 64}, [] {
        if (InventoryShop::internal) InventoryShop::internal->Sort();
    });
    // Leaving the merchant closes the bag along with him.
    MakeButton(merchant->gameObject(), "exit", "Leave", {0.5f, 0}, {110, 72}, {190, 64},
               [] { CloseInventory(); });
    // Stays hidden until a Rebuild finds both the bag and the shop active.
    merchant->gameObject()->SetActive(false);

    // ---- the bag ----
    auto* bagPanel = Picture(root, "Bag", "UI/PanelStone");
    RT(bagPanel->gameObject())->Place({0.5f, 0.5f}, {300, 0}, {600, 650});
    bagPanel->gameObject()->AddComponent<PopIn>();
    auto* btitle = Label(bagPanel->gameObject(), "title", "Bag", 34, kGold);
    btitle->bold = true;
    RT(btitle->gameObject())->Place({0.5f, 1}, {0, -40}, {400, 50});
    auto* grid = BuildCells(bagPanel->gameObject(), {0, 40});
    // Added after the cells, so the icons lie over them.
    auto* icons = Node(grid, "icons");
    RT(icons)->Stretch();
    auto* moneyText = Label(bagPanel->gameObject(), "money", "", 24, kGold, TextAnchor::MiddleLeft);
    RT(moneyText->gameObject())->Place({0, 0}, {48, 150}, {300, 34});
    RT(moneyText->gameObject())->pivot = {0, 0.5f};
    auto* groundLabel = Label(bagPanel->gameObject(), "groundLabel", "On the ground", 20, kMuted,
                              TextAnchor::MiddleLeft);
    RT(groundLabel->gameObject())->Place({0, 0}, {48, 116}, {400, 26});
    RT(groundLabel->gameObject())->pivot = {0, 0.5f};
    auto* ground = Node(bagPanel->gameObject(), "ground");
    // 504 is seven places of 72, the number DrawGround draws; change them together. The top-left
    // pivot matches the icons' positions.
    RT(ground)->Place({0, 0}, {48, 100}, {504, 64});
    RT(ground)->pivot = {0, 1};
    auto* close = Picture(bagPanel->gameObject(), "close", "UI/CloseButton");
    RT(close->gameObject())->Place({1, 1}, {-34, -34}, {56, 56});
    close->gameObject()->AddComponent<Button>()->onClick.AddListener([] { CloseInventory(); });

    // ---- the item card ----
    CardParts card = BuildCardFrame(root, "Card");
    // The count under the title, the picture and the text under it, clear of
    // the buttons at the bottom.
    auto* count = Label(card.root->gameObject(), "count", "", 20, kMuted);
    RT(count->gameObject())->Place({0.5f, 1}, {0, -124}, {400, 28});
    RT(card.frame->gameObject())->Place({0.5f, 1}, {-120, -166}, {170, 200});
    RT(card.body->gameObject())->Place({0.5f, 1}, {95, -176}, {250, 220});
    // Outside a battle a bag piece can be taken apart: the button under the
    // picture, what it yields beside it.
    auto* disassemble = MakeButton(card.root->gameObject(), core::controls::kDisassemble,
                                   "Disassemble", {0.5f, 0}, {-105, 136}, {190, 56}, [] {
                                       if (InventoryShop::internal)
                                           InventoryShop::internal->OpenPanelDisassemble();
                                   });
    if (auto* l = disassemble->gameObject()->GetComponentInChildren<Text>()) l->fontSize = 22;
    // A node of its own, so the amounts can be hidden together with the button.
    auto* yield = Node(card.root->gameObject(), "yield");
    RT(yield)->Place({0.5f, 0}, {105, 136}, {190, 56});
    // Makes one icon with an amount and returns the label, since that is what changes. The row
    // itself is reached as the label's parent. The icon takes 36 of the width and the text starts
    // at 40.
    auto yieldAmount = [&](GameObject* parent, const char* name, const char* icon, float x) {
        auto* row = Node(parent, name);
        RT(row)->Place({0, 0.5f}, {x, 0}, {96, 40});
        auto* pic = Picture(row, "icon", icon);
        pic->preserveAspect = true;
        pic->raycastTarget = false;
        RT(pic->gameObject())->Place({0, 0.5f}, {0, 0}, {36, 36});
        auto* t = Label(row, "amount", "", 24, kGold, TextAnchor::MiddleLeft);
        t->bold = true;
        RT(t->gameObject())->Place({0, 0.5f}, {40, 0}, {56, 40});
        return t;
    };
    auto* yieldParts = yieldAmount(yield, "parts", "Items/SpareParts", 4);
    auto* essence = yieldAmount(yield, "essence", "Items/Essence", 104);
    // A constant, so it is written once here; DrawCard just shows or hides it.
    essence->text = std::to_string(InventoryShop::kLegendaryEssence);
    auto* equip =
        MakeButton(card.root->gameObject(), "equip", "Equip", {0.5f, 0}, {-105, 62}, {190, 64}, [] {
            if (InventoryShop::internal) InventoryShop::internal->Equip();
        });
    // Lies exactly over "Equip", so the card reads properly as long as at most one of its two
    // button flags is set.
    auto* off = MakeButton(card.root->gameObject(), "equipOff", "Take off", {0.5f, 0}, {-105, 62},
                           {190, 64}, [] {
                               if (InventoryShop::internal) InventoryShop::internal->EquipOff();
                           });
    MakeButton(card.root->gameObject(), "close", "Close", {0.5f, 0}, {105, 62}, {190, 64}, [] {
        if (InventoryShop::internal) InventoryShop::internal->CloseCard();
    });
    card.root->gameObject()->SetActive(false);

    // ---- the merchant's deal ----
    CardParts deal = BuildCardFrame(root, "Deal");
    // Above the price, the slider and the buttons: the picture and the text sit higher.
    RT(deal.frame->gameObject())->Place({0.5f, 1}, {-120, -125}, {150, 180});
    RT(deal.body->gameObject())->Place({0.5f, 1}, {95, -130}, {250, 190});
    auto* price = Label(deal.root->gameObject(), "price", "", 26, kGold);
    price->bold = true;
    RT(price->gameObject())->Place({0.5f, 0}, {0, 244}, {420, 34});
    auto* dealCount = Label(deal.root->gameObject(), "count", "", 20, kParchment);
    RT(dealCount->gameObject())->Place({0.5f, 0}, {0, 208}, {420, 28});
    Slider* dealSlider = MakeSlider(deal.root->gameObject(), "slider", {0.5f, 0}, {0, 158}, 360);
    // The cast cuts off the fraction: a slider at 2.9 asks for 2.
    dealSlider->onValueChanged.AddListener([](float v) {
        if (InventoryShop::internal) InventoryShop::internal->ShopSlider(static_cast<int>(v));
    });
    auto* apply =
        MakeButton(deal.root->gameObject(), "apply", "Buy", {0.5f, 0}, {-105, 62}, {190, 64}, [] {
            if (InventoryShop::internal) InventoryShop::internal->ShopApply();
        });
    MakeButton(deal.root->gameObject(), "cancel", "Cancel", {0.5f, 0}, {105, 62}, {190, 64}, [] {
        if (InventoryShop::internal) InventoryShop::internal->ShopCancel();
    });
    deal.root->gameObject()->SetActive(false);

    // ---- the drop dialog ----
    auto* dropRoot = Picture(root, "DropDialog", "", Color::Rgb(8, 6, 12, 170));
    RT(dropRoot->gameObject())->Stretch();
    auto* dropFrame = Picture(dropRoot->gameObject(), "frame", "UI/DialogFrame");
    RT(dropFrame->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {480, 380});
    // On the frame and not on the backdrop, so the effect applies to the dialog alone.
    dropFrame->gameObject()->AddComponent<PopIn>();
    auto* dropHead = Label(dropFrame->gameObject(), "head", "Drop on the ground", 28, kGold);
    dropHead->bold = true;
    RT(dropHead->gameObject())->Place({0.5f, 1}, {0, -50}, {420, 40});
    auto* dropPicFrame = Picture(dropFrame->gameObject(), "avatarBG", "UI/ItemFrame");
    RT(dropPicFrame->gameObject())->Place({0.5f, 1}, {-150, -96}, {96, 96});
    auto* dropPic = Picture(dropPicFrame->gameObject(), "avatar", "");
    dropPic->preserveAspect = true;
    RT(dropPic->gameObject())->Stretch();
    RT(dropPic->gameObject())->SetOffsetMin({10, 10});
    RT(dropPic->gameObject())->SetOffsetMax({-10, -10});
    auto* dropTitle =
        Label(dropFrame->gameObject(), "title", "", 26, kParchment, TextAnchor::MiddleLeft);
    dropTitle->bold = true;
    RT(dropTitle->gameObject())->Place({0.5f, 1}, {60, -100}, {280, 40});
    auto* dropCount = Label(dropFrame->gameObject(), "textDrop", "1", 40, kParchment);
    dropCount->bold = true;
    RT(dropCount->gameObject())->Place({0.5f, 1}, {60, -142}, {280, 50});
    Slider* dropSlider =
        MakeSlider(dropFrame->gameObject(), "sliderDrop", {0.5f, 0}, {0, 140}, 380);
    dropSlider->onValueChanged.AddListener([](float v) {
        if (Inventory::internal) Inventory::internal->DropSlider(static_cast<int>(v));
    });
    MakeButton(dropFrame->gameObject(), "applyDrop", "Drop", {0.5f, 0}, {-105, 62}, {190, 64}, [] {
        if (Inventory::internal) Inventory::internal->DropApply();
    });
    MakeButton(dropFrame->gameObject(), "cancelDrop", "Cancel", {0.5f, 0}, {105, 62}, {190, 64},
               [] {
                   if (Inventory::internal) Inventory::internal->DropCancel();
               });
    dropRoot->gameObject()->SetActive(false);

    // ---- the hand: what is dragged follows the pointer over everything ----
    auto* hand = Node(root, "overlap");
    RT(hand)->Stretch();

    // The models sit on the same root as the view, so they live and end with the panel.
    auto* inv = root->AddComponent<Inventory>();
    auto* shop = root->AddComponent<InventoryShop>();
    inv->inventory = Ref<GameObject>(bagPanel->gameObject());
    inv->PersEquip = Ref<GameObject>(pers->gameObject());
    inv->overlapBG = Ref<GameObject>(dim->gameObject());
    dim->gameObject()->SetActive(false);
    // Has to wait for the shop created above, whose slotImages it fills.
    BuildSlots(pers->gameObject(), shop);

    view->inv = Ref<Inventory>(inv);
    view->shop = Ref<InventoryShop>(shop);
    view->gridRect = Ref<RectTransform>(RT(grid));
    view->handLayer = Ref<RectTransform>(RT(hand));
    view->iconLayer = Ref<GameObject>(icons);
    view->groundLayer = Ref<GameObject>(ground);
    view->groundLabel = Ref<GameObject>(groundLabel->gameObject());
    view->cardRoot = Ref<GameObject>(card.root->gameObject());
    view->figure = Ref<GameObject>(figure);
    view->figurePanel = Ref<GameObject>(pers->gameObject());
    view->merchantPanel = Ref<GameObject>(merchant->gameObject());
    view->merchantIcons = Ref<GameObject>(mIcons);
    view->dealRoot = Ref<GameObject>(deal.root->gameObject());
    view->dropRoot = Ref<GameObject>(dropRoot->gameObject());
    view->money = Ref<Text>(moneyText);
    view->stats = Ref<Text>(statsText);
    view->cardTitle = Ref<Text>(card.title);
    view->cardBody = Ref<Text>(card.body);
    view->cardCount = Ref<Text>(count);
    view->cardPicture = Ref<UIImage>(card.picture);
    view->cardBand = Ref<UIImage>(card.band);
    view->cardFrame = Ref<UIImage>(card.frame);
    view->dealTitle = Ref<Text>(deal.title);
    view->dealBody = Ref<Text>(deal.body);
    view->dealCount = Ref<Text>(dealCount);
    view->dealPrice = Ref<Text>(price);
    // The label is a child of the button; it is kept separately because its text changes with the
    // deal.
    view->dealApplyLabel = Ref<Text>(apply->gameObject()->GetComponentInChildren<Text>());
    view->dealApply = Ref<Button>(apply);
    view->dealPicture = Ref<UIImage>(deal.picture);
    view->dealBand = Ref<UIImage>(deal.band);
    view->dealFrame = Ref<UIImage>(deal.frame);
    view->dealSlider = Ref<Slider>(dealSlider);
    view->dropTitle = Ref<Text>(dropTitle);
    view->dropCount = Ref<Text>(dropCount);
    view->dropPicture = Ref<UIImage>(dropPic);
    view->dropSlider = Ref<Slider>(dropSlider);
    view->equipButton = Ref<GameObject>(equip->gameObject());
    view->equipOffButton = Ref<GameObject>(off->gameObject());
    view->disassembleButton = Ref<GameObject>(disassemble->gameObject());
    view->disassembleYield = Ref<GameObject>(yield);
    view->yieldParts = Ref<Text>(yieldParts);
    // The whole row, so the essence icon and its number disappear together while the parts amount
    // stays.
    view->yieldEssence = Ref<GameObject>(essence->transform().parent()->gameObject());
    Ref<BagView> v(view);
    // Holds a Ref and tests it, so a model that changes while the view is already gone calls
    // nothing.
    inv->redraw = [v] {
        if (v) v->Redraw();
    };
    // Both models mark the same view: a purchase that changes the bag and the shop leads to one
    // rebuild.
    shop->redraw = inv->redraw;
    return root;
}

void OpenInventory() {
    if (!Inventory::internal) return;
    Inventory::internal->Show(false);
}

void OpenMerchant() {
    if (InventoryShop::internal) InventoryShop::internal->Open(InventoryShop::kMerchantStore);
}

// Closes from the inside out: the item card, the merchant if he is open, the drop dialog, then the
// bag. Both the bag's close button and the merchant's "Leave" come here.
void CloseInventory() {
    if (InventoryShop::internal) {
        InventoryShop::internal->CloseCard();
        if (InventoryShop::Active) InventoryShop::internal->Hide();
    }
    if (Inventory::internal) {
        // An open dialog is cancelled before the bag hides, because DrawGrid leaves its stack out
        // of the grid for as long as isDrop is set.
        if (Inventory::internal->isDrop) Inventory::internal->DropCancel();
        Inventory::internal->Hide();
    }
}

bool InventoryOpen() {
    // True with the merchant as well, since his panel is shown just while this flag is set.
    return Inventory::Active;
}

}  // namespace items
