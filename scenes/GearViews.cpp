/*
 * Builds the hub's four gear screens as object trees and hands the widgets that change later to
 * the component on each screen's root, which runs the screen from then on. A builder makes an
 * overlay, fills its frame, stores the pictures, texts and buttons in the component's fields, and
 * gives the buttons callbacks that look up or test their target before calling it. BuildHubGear
 * runs the four builders and then registers the screens with AddHubPanel, so the hub's buttons and
 * its Escape key reach them through callbacks alone. That has to happen after BuildHubScreen has
 * emptied the panel list and before FinishHub turns the list into buttons.
 */
#include "scenes/GearViews.h"

#include <functional>
#include <string>

#include "core/ControlNames.h"
#include "hub/PanelSelectDiff.h"
#include "items/GearUpgrade.h"
#include "items/InventoryPanel.h"
#include "items/InventoryShop.h"
#include "items/PanelCraft.h"
#include "items/PanelDisassemble.h"
#include "items/PanelModifiers.h"
#include "items/PanelParts.h"
#include "items/SpriteCollector.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/FitText.h"
#include "scenes/HubScene.h"

namespace scenes {

using namespace platform;
using namespace items::panel;

namespace {

// The fourth number is opacity out of 255: at 190 about a quarter of the hub still shows through
// the dim.
const Color kDim = Color::Rgb(8, 6, 12, 190);
const Color kInk = Color::Rgb(30, 24, 34, 200);

// A canvas of its own with a full-screen dim (the panel, shown and hidden) and a
// frame on it that pops in.
struct Overlay {
    // The root carries the canvas and the screen's component; what gets shown and hidden is the
    // panel or the frame below it. Hiding a child leaves the component on the root active, so it
    // can open the screen again.
    GameObject* root;
    GameObject* panel;
    GameObject* frame;
};
// Without the dim the panel has no graphic of its own, so only the frame covers what lies beneath
// and the rest of the hub stays visible and open to taps. The default position is the middle of
// the screen.
Overlay MakeOverlay(const char* name, int order, Vec2 size, bool dim = true, Vec2 pos = {0, 0},
                    const char* frameSprite = "UI/DialogFrame") {
    Overlay o{};
    o.root = GameObject::Create(name);
    o.root->AddComponent<Canvas>()->sortingOrder = order;
    o.root->AddComponent<RectTransform>()->Stretch();
    o.panel = Node(o.root, "Panel");
    RT(o.panel)->Stretch();
    if (dim) o.panel->AddComponent<UIImage>()->color = kDim;
    // The frame is a child of the panel, so hiding the panel takes the frame and the dim with it,
    // while a pop-in on the frame scales the frame and leaves the dim at full size.
    UIImage* frame = Picture(o.panel, "frame", frameSprite);
    RT(frame->gameObject())->Place({0.5f, 0.5f}, pos, size);
    o.frame = frame->gameObject();
    return o;
}

Text* Title(GameObject* frame, const std::string& text, float y = -34) {
    Text* t = Label(frame, "title", text, 36, kGold);
    t->bold = true;
    RT(t->gameObject())->Place({0.5f, 1}, {0, y}, {520, 50});
    return t;
}

// What the cross does is left to the caller: the upgrade screen closes the whole inventory, the
// craft and rune screens close just themselves.
Button* CloseButton(GameObject* frame, std::function<void()> onClick) {
    UIImage* x = Picture(frame, "close", "UI/CloseButton");
    RT(x->gameObject())->Place({1, 1}, {-26, -26}, {58, 58});
    auto* b = x->gameObject()->AddComponent<Button>();
    b->targetGraphic = Ref<Graphic>(x);
    b->onClick.AddListener(std::move(onClick));
    return b;
}

// An amount with its icon: [icon] 1.2K, left-aligned from the icon.
Text* Amount(GameObject* parent, const char* name, const std::string& icon, Vec2 anchor, Vec2 pos,
             int size = 28, Color color = kParchment) {
    // The returned text is a child of this row, and callers count on that: BuildUpgradePanel
    // resizes the row through the text's parent, and BuildDisassemblePanel hands the row over so
    // that icon and number can be hidden together.
    GameObject* row = Node(parent, name);
    RT(row)->Place(anchor, pos, {180, 44});
    UIImage* pic = Picture(row, "icon", "");
    pic->sprite = Resources::Load<Sprite>(icon);
    pic->preserveAspect = true;
    pic->raycastTarget = false;
    RT(pic->gameObject())->Place({0, 0.5f}, {0, 0}, {40, 40});
    Text* t = Label(row, "amount", "0", size, color, TextAnchor::MiddleLeft);
    t->bold = true;
    // The number starts 8 past the 40-wide icon and fills the rest of the row: 48 + 132 = 180.
    RT(t->gameObject())->Place({0, 0.5f}, {48, 0}, {132, 44});
    return t;
}

Button* BigButton(GameObject* parent, const char* name, const std::string& text, Vec2 anchor,
                  Vec2 pos, Vec2 size, std::function<void()> onClick) {
    Button* b = MakeButton(parent, name, text, anchor, pos, size, std::move(onClick));
    // MakeButton creates the label itself, so the larger font is set by looking the label up among
    // the button's children; a button without one is left as it is.
    if (auto* l = b->gameObject()->GetComponentInChildren<Text>()) l->fontSize = 30;
    return b;
}

// A dark inset for text and pictures.
UIImage* Inset(GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    UIImage* box = Picture(parent, name, "UI/ItemFrame", kInk);
    RT(box->gameObject())->Place(anchor, pos, size);
    box->raycastTarget = false;
    return box;
}

}  // namespace

// ---- upgrade: beside the bag, in the place of the equipment figure ----

GameObject* BuildUpgradePanel() {
    // No dim, and the frame is moved 318 to the left, so the bag beside it stays in view and can
    // still be tapped to choose a piece.
    Overlay o =
        MakeOverlay("GearUpgrade", kUpgradeOrder, {560, 650}, false, {-318, 0}, "UI/PanelStone");
    o.frame->AddComponent<PopIn>();
    auto* up = o.root->AddComponent<items::GearUpgrade>();
    up->Panel = o.panel;
    Title(o.frame, "Upgrade");
    // The cross makes the same CloseInventory call that BuildHubGear registers for Escape, so both
    // ways out take one path and the bag is not left behind on its own terms.
    CloseButton(o.frame, [] { items::CloseInventory(); });

    // The piece: its picture in a frame, the socket while none is chosen.
    UIImage* socket = Picture(o.frame, "avatarBG", "UI/ItemFrame", Color::Rgb(140, 134, 156));
    RT(socket->gameObject())->Place({0, 1}, {44, -104}, {168, 196});
    socket->raycastTarget = false;
    UIImage* icon = Picture(socket->gameObject(), "iconArmor", "");
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    // Stretched to the socket first and then pulled in by 18 on each side, which leaves the
    // picture 132 by 160 of the socket's 168 by 196.
    RT(icon->gameObject())->Stretch();
    RT(icon->gameObject())->SetOffsetMin({18, 18});
    RT(icon->gameObject())->SetOffsetMax({-18, -18});
    up->iconArmor = icon;
    up->iconFrame = socket;

    // Starts with the component's own prompt, so the text already reads right before a piece has
    // been chosen.
    Text* info = Label(o.frame, "textInfo", items::GearUpgrade::kSelectText, 23, kParchment,
                       TextAnchor::UpperLeft);
    info->lineSpacing = 1.2f;
    RT(info->gameObject())->Place({0, 1}, {236, -104}, {290, 250});
    up->textInfo = info;
    Text* hint = Label(o.frame, "hint", "Tap a piece in the bag to choose it", 19, kMuted);
    RT(hint->gameObject())->Place({0.5f, 1}, {0, -370}, {480, 28});

    // The price, with what the player has beneath it.
    UIImage* priceBox = Inset(o.frame, "price", {0.5f, 0}, {0, 146}, {472, 104});
    Text* priceHead = Label(priceBox->gameObject(), "head", "Price", 22, kGold);
    RT(priceHead->gameObject())->Place({0.5f, 1}, {0, -6}, {200, 30});
    // The two prices stand 110 to either side of the middle of the box, the runes on the left and
    // the gold on the right.
    up->textPrice =
        Amount(priceBox->gameObject(), "textPrice", "Items/RuneUpgrade", {0.5f, 0.5f}, {-110, -12});
    up->textPriceGold =
        Amount(priceBox->gameObject(), "textPriceGold", "Hits/Coin", {0.5f, 0.5f}, {110, -12});
    Text* have = Label(o.frame, "have", "You have", 19, kMuted, TextAnchor::MiddleLeft);
    RT(have->gameObject())->Place({0, 0}, {48, 120}, {110, 26});
    up->textRuneUpgrade =
        Amount(o.frame, "haveRunes", "Items/RuneUpgrade", {0, 0}, {160, 120}, 20, kMuted);
    up->textGold = Amount(o.frame, "haveGold", "Hits/Coin", {0, 0}, {320, 120}, 20, kMuted);
    // Amount lays its row out for a large font, so these two are scaled down afterwards: a 26-wide
    // icon, the number from 32, and 32 + 118 = 150 for the row. Both fields must be set before
    // this loop. Find depends on the name "icon" that Amount gives the picture; a new name there
    // has to be repeated here.
    for (Text* t : {up->textRuneUpgrade.get(), up->textGold.get()}) {
        auto* row = t->transform().parent();
        RT(row->gameObject())->sizeDelta = {150, 30};
        RT(row->Find("icon")->gameObject())->sizeDelta = {26, 26};
        RT(t->gameObject())->Place({0, 0.5f}, {32, 0}, {118, 30});
    }

    // The button keeps a Ref and tests it on each tap, so a tap that finds the component gone does
    // nothing.
    Ref<items::GearUpgrade> self(up);
    up->btnUpgrade = BigButton(o.frame, core::controls::kUpgradeTry, "Upgrade", {0.5f, 0}, {0, 36},
                               {280, 74}, [self] {
                                   if (self) self->Upgrade();
                               });
    return o.root;
}

// ---- crafting ----

GameObject* BuildCraftPanel() {
    Overlay o = MakeOverlay("PanelCraft", kCraftOrder, {980, 640});
    o.frame->AddComponent<PopIn>();
    auto* craft = o.root->AddComponent<items::PanelCraft>();
    craft->Panel = o.panel;
    // Taken once and copied into the callbacks of the cross, the slots, the rarities and both
    // craft buttons below.
    Ref<items::PanelCraft> self(craft);
    Title(o.frame, "Crafting");
    CloseButton(o.frame, [self] {
        if (self) self->ClosePanel();
    });

    // What the player has of the crafting currencies.
    craft->textCountParts =
        Amount(o.frame, "textCountParts", "Items/SpareParts", {0, 1}, {40, -30}, 26);
    craft->textCountEssence =
        Amount(o.frame, "textCountEssence", "Items/Essence", {0, 1}, {190, -30}, 26);

    // The slots: a picture each, ticked when chosen.
    Text* typeHead = Label(o.frame, "typeHead", "Type", 24, kGold, TextAnchor::MiddleLeft);
    RT(typeHead->gameObject())->Place({0, 1}, {60, -96}, {300, 30});
    // Icons and names are matched by position, and the same position is the number given to
    // ChooseArmor and the index into buttonArmor and checkMark. Reordering one list alone would
    // show one piece and choose another, and kSlots may not exceed the five entries here.
    const char* slotIcons[] = {"Items/IronHelm", "Items/ChainShirt", "Items/Broadsword",
                               "Items/YewLongbow", "Items/OakShield"};
    const char* slotNames[] = {"Helmet", "Armour", "Sword", "Bow", "Shield"};
    for (int i = 0; i < items::PanelCraft::kSlots; ++i) {
        const std::string slotName = core::controls::kCraftSlot + std::to_string(i);
        UIImage* cell = Picture(o.frame, slotName.c_str(), "UI/BagCell");
        // Five cells stand at -336, -168, 0, 168 and 336, centred on the frame, with 168 - 124 =
        // 44 between neighbours.
        RT(cell->gameObject())->Place({0.5f, 1}, {-336.0f + 168 * i, -132}, {124, 124});
        auto* b = cell->gameObject()->AddComponent<Button>();
        b->targetGraphic = Ref<Graphic>(cell);
        // The index is captured by value: the loop variable is gone by the time a tap arrives, and
        // each cell needs its own number.
        b->onClick.AddListener([self, i] {
            if (self) self->ChooseArmor(i);
        });
        craft->buttonArmor[i] = b;
        UIImage* pic = Picture(cell->gameObject(), "icon", slotIcons[i]);
        pic->preserveAspect = true;
        pic->raycastTarget = false;
        RT(pic->gameObject())->Stretch();
        // The wider margin at the bottom, 30 against 10 at the top, keeps the picture clear of the
        // name, which is 24 high and stands 6 above the cell's edge.
        RT(pic->gameObject())->SetOffsetMin({16, 30});
        RT(pic->gameObject())->SetOffsetMax({-16, -10});
        Text* name = Label(cell->gameObject(), "name", slotNames[i], 19, kParchment);
        RT(name->gameObject())->Place({0.5f, 0}, {0, 6}, {120, 24});
        UIImage* mark = Picture(cell->gameObject(), "checkMark", "UI/CraftCheck");
        mark->raycastTarget = false;
        RT(mark->gameObject())->Place({1, 1}, {10, 10}, {40, 40});
        // Ticks start hidden, so nothing looks chosen until the component shows one through
        // checkMark.
        mark->gameObject()->SetActive(false);
        craft->checkMark[i] = mark->gameObject();
    }

    // The rarities: a tinted plate each, a glow around the chosen one.
    Text* rarityHead = Label(o.frame, "rarityHead", "Rarity", 24, kGold, TextAnchor::MiddleLeft);
    RT(rarityHead->gameObject())->Place({0, 1}, {60, -282}, {300, 30});
    for (int i = 0; i < items::PanelCraft::kRarities; ++i) {
        // The first four plates stand at -318, -106, 106 and 318, evenly about the middle.
        const Vec2 pos{-318.0f + 212 * i, -320};
        // Made before the plate so that it lies behind it. It is 20 wider and 20 higher than the
        // plate and raised by 10, so 10 of it shows on each side; at 212 wide it matches the step,
        // and neighbouring glows meet without overlapping.
        UIImage* glow = Picture(o.frame, "frameRarity", "UI/CraftGlow", RarityColor(i));
        glow->raycastTarget = false;
        RT(glow->gameObject())->Place({0.5f, 1}, {pos.x, pos.y + 10}, {212, 84});
        glow->gameObject()->SetActive(false);
        craft->frameRarity[i] = glow->gameObject();
        const std::string rarityName = core::controls::kCraftRarity + std::to_string(i);
        UIImage* plate = Picture(o.frame, rarityName.c_str(), "UI/Button");
        RT(plate->gameObject())->Place({0.5f, 1}, pos, {192, 64});
        auto* b = plate->gameObject()->AddComponent<Button>();
        b->targetGraphic = Ref<Graphic>(plate);
        b->onClick.AddListener([self, i] {
            if (self) self->ChooseRarity(i);
        });
        craft->buttonRarity[i] = b;
        // The word and its colour use the same index that the button passes to ChooseRarity, so
        // the three have to keep one order.
        Text* word = Label(plate->gameObject(), "label", items::PanelCraft::kRarityWords[i], 26,
                           RarityColor(i));
        word->bold = true;
        RT(word->gameObject())->Stretch();
    }

    // The offer: what it makes, what it costs, and the button.
    UIImage* descrBox = Inset(o.frame, "descr", {0, 0}, {56, 40}, {470, 196});
    // With the pivot in the lower left corner, 56 and 40 are the distances from the frame's corner
    // to the box's own.
    RT(descrBox->gameObject())->pivot = {0, 0};
    Text* descr =
        Label(descrBox->gameObject(), "textDescr", "", 24, kParchment, TextAnchor::MiddleLeft);
    descr->lineSpacing = 1.25f;
    RT(descr->gameObject())->Stretch();
    RT(descr->gameObject())->SetOffsetMin({24, 12});
    RT(descr->gameObject())->SetOffsetMax({-16, -12});
    craft->textDescr = descr;

    // The ordinary and the legendary button lie on exactly the same spot, so the component has to
    // show one of them at a time. Both call Craft(), which takes no argument: what gets made
    // depends on the slot and rarity the component already holds, not on the button pressed.
    craft->btnCraft =
        BigButton(o.frame, core::controls::kCraft, "Craft", {1, 0}, {-76, 60}, {320, 80}, [self] {
            if (self) self->Craft();
        });
    craft->btnLegCraft = BigButton(o.frame, core::controls::kCraftLegendary, "Craft Legendary",
                                   {1, 0}, {-76, 60}, {320, 80}, [self] {
                                       if (self) self->Craft();
                                   });
    craft->btnLegCraft->GetComponent<UIImage>()->color = Color::Rgb(255, 196, 120);
    // Each price sits above its button and comes and goes with it.
    GameObject* normal = Node(craft->btnCraft->gameObject(), "price");
    RT(normal)->Place({0.5f, 1}, {0, 72}, {360, 50});
    craft->textPrice = Amount(normal, "textPrice", "Items/SpareParts", {0, 0.5f}, {20, 0});
    craft->textGold = Amount(normal, "textGold", "Hits/Coin", {0, 0.5f}, {196, 0});
    GameObject* leg = Node(craft->btnLegCraft->gameObject(), "price");
    RT(leg)->Place({0.5f, 1}, {0, 72}, {360, 50});
    // Three amounts share the 360 that holds two on the ordinary button, so they start 132 apart
    // instead of 176. That leaves 84 for each of the first two numbers before the next icon
    // begins.
    craft->textLegPriceParts =
        Amount(leg, "textLegPriceParts", "Items/SpareParts", {0, 0.5f}, {0, 0});
    craft->textGoldLeg = Amount(leg, "textGoldLeg", "Hits/Coin", {0, 0.5f}, {132, 0});
    craft->textLegPriceEssence =
        Amount(leg, "textLegPriceEssence", "Items/Essence", {0, 0.5f}, {264, 0});
    return o.root;
}

// ---- the question before a piece is taken apart ----

GameObject* BuildDisassemblePanel() {
    Overlay o = MakeOverlay("PanelDisassemble", kDisassembleOrder, {560, 420});
    auto* dis = o.root->AddComponent<items::PanelDisassemble>();
    // The frame pops in (from 0.01, a fifteenth a frame); the dim comes with it.
    dis->Panel = o.frame;
    dis->background = o.panel;
    Title(o.frame, "Disassemble?");
    UIImage* pictureBox = Picture(o.frame, "imageBG", "UI/ItemFrame", Color::Rgb(140, 134, 156));
    RT(pictureBox->gameObject())->Place({0.5f, 1}, {-150, -100}, {132, 150});
    UIImage* pic = Picture(pictureBox->gameObject(), "imageIcon", "");
    pic->preserveAspect = true;
    RT(pic->gameObject())->Stretch();
    RT(pic->gameObject())->SetOffsetMin({14, 14});
    RT(pic->gameObject())->SetOffsetMax({-14, -14});
    dis->imageIcon = pic;
    UIImage* arrow = Picture(o.frame, "arrow", "UI/CraftArrow");
    RT(arrow->gameObject())->Place({0.5f, 1}, {-10, -152}, {64, 48});
    dis->textParts =
        Amount(o.frame, "textParts", "Items/SpareParts", {0.5f, 1}, {120, -126}, 32, kGold);
    Text* ess = Amount(o.frame, "textEssence", "Items/Essence", {0.5f, 1}, {120, -180}, 32, kGold);
    dis->textEssence = ess;
    // The whole row is handed over, since hiding the number alone would leave its icon standing
    // there.
    dis->essenceRow = ess->transform().parent()->gameObject();
    Text* warn = Label(o.frame, "warn", "The piece is gone for good", 21, kMuted);
    RT(warn->gameObject())->Place({0.5f, 0}, {0, 126}, {460, 30});
    // Confirming goes to the shop and not to this panel. The shop is looked up at the moment of
    // the tap, so it need not exist when the screen is built; with no shop the tap does nothing.
    MakeButton(o.frame, core::controls::kDisassembleConfirm, "Disassemble", {0.5f, 0}, {-118, 44},
               {220, 70}, [] {
                   if (auto shop = items::InventoryShop::internal) shop->Disassemble();
               });
    Ref<items::PanelDisassemble> self(dis);
    // Cancel only closes the question and never reaches the shop, so the piece is kept.
    MakeButton(o.frame, "cancel", "Cancel", {0.5f, 0}, {118, 44}, {220, 70}, [self] {
        if (self) self->ClosePanel();
    });
    dis->imageFrame = pictureBox;
    return o.root;
}

// ---- the rune of the next run ----

GameObject* BuildRunesPanel() {
    Overlay o = MakeOverlay("PanelModifiers", kRunesOrder, {960, 580});
    o.frame->AddComponent<PopIn>();
    auto* runes = o.root->AddComponent<items::PanelModifiers>();
    runes->Panel = o.panel;
    Ref<items::PanelModifiers> self(runes);
    Title(o.frame, "Runes");
    CloseButton(o.frame, [self] {
        if (self) self->ClosePanel();
    });
    Text* sub = Label(o.frame, "subtitle", "Put one rune into your next run", 22, kMuted);
    RT(sub->gameObject())->Place({0.5f, 1}, {0, -82}, {600, 30});
    // Effects, rarities, names and sprites are matched by rune number, the same number SelectRune
    // receives. The two lists here hold three entries, so raising kRunes means extending both.
    const char* effects[] = {"More gear falls from enemies",
                             "More gear, and more of it rare or better",
                             "More gear, and the level's final chest holds a legendary piece"};
    // Used for the colour of the name only: rune 0 takes the colour of rarity 1, rune 2 that of
    // rarity 3.
    const int rarity[] = {1, 2, 3};
    for (int i = 0; i < items::PanelModifiers::kRunes; ++i) {
        UIImage* card = Picture(o.frame, "rune", "UI/ItemFrame", Color::Rgb(60, 54, 72, 230));
        // Three cards stand at -296, 0 and 296, with 296 - 272 = 24 between them.
        RT(card->gameObject())->Place({0.5f, 1}, {-296.0f + 296 * i, -126}, {272, 410});
        card->raycastTarget = false;
        GameObject* c = card->gameObject();
        UIImage* tablet = Picture(c, "tablet", "UI/CraftTablet");
        RT(tablet->gameObject())->Place({0.5f, 1}, {0, -18}, {110, 132});
        UIImage* rune = Picture(tablet->gameObject(), "icon", "");
        // The sprite comes from the collector by number instead of by path, so the card follows
        // whatever picture the collector holds for that rune.
        rune->sprite = items::SpriteCollector::Rune(i);
        RT(rune->gameObject())->Place({0.5f, 0.5f}, {0, -8}, {80, 80});
        Text* name =
            Label(c, "textModifier", items::PanelModifiers::kNames[i], 27, RarityColor(rarity[i]));
        name->bold = true;
        RT(name->gameObject())->Place({0.5f, 1}, {0, -160}, {250, 36});
        // One line on every screen: a narrow one takes a smaller font, never a
        // second line over the effect.
        name->wrap = false;
        // The name may shrink from 27 down to 18.
        name->gameObject()->AddComponent<presentation::FitText>()->minSize = 18;
        runes->textModifier[i] = name;
        Text* what = Label(c, "effect", effects[i], 20, kParchment);
        RT(what->gameObject())->Place({0.5f, 1}, {0, -200}, {236, 84});
        Text* count = Label(c, "countModifier", "0", 22, kMuted);
        RT(count->gameObject())->Place({0.5f, 0}, {0, 96}, {236, 30});
        // Shows 0 until the component writes the real count through this field.
        runes->countModifier[i] = count;
        const std::string buttonName = core::controls::kRuneUse + std::to_string(i);
        Button* b = MakeButton(c, buttonName.c_str(), items::PanelModifiers::kUse, {0.5f, 0},
                               {0, 22}, {220, 66}, [self, i] {
                                   if (self) self->SelectRune(i);
                               });
        runes->btnModifier[i] = b;
        // MakeButton returns only the button, so its label is looked up here and kept beside it;
        // the component can then change the word, which starts as kUse.
        runes->textButton[i] = b->gameObject()->GetComponentInChildren<Text>();
    }
    return o.root;
}

// ---- in the hub ----

void BuildHubGear() {
    // The returned roots are dropped on purpose of nothing below needing them: the callbacks find
    // each screen through its component's static instance when they run, and do nothing while that
    // is empty.
    BuildUpgradePanel();
    BuildCraftPanel();
    BuildDisassemblePanel();
    BuildRunesPanel();
    // The rune the level select shows is the one put in here.
    hub::PanelSelectDiff::chosenRune = [] { return items::PanelModifiers::idAppoint; };
    // The id has to match the "upgrade" row of the hub's button table, which supplies the button's
    // place, caption and icon. An id the table doesn't know would land under the right column
    // instead.
    AddHubPanel({.id = "upgrade",
                 .open =
                     [] {
                         if (auto up = items::GearUpgrade::instance) up->Open();
                     },
                 .isOpen = [] { return items::GearUpgrade::isOpen; },
                 .close = [] { items::CloseInventory(); },
                 .order = kUpgradeOrder});
    // With both an id and an open callback this entry gets a button. Its isOpen tests the instance
    // first, since the key handling may ask at a time when there is none.
    AddHubPanel(
        {.id = "craft",
         .open =
             [] {
                 if (auto c = items::PanelCraft::instance) c->OpenPanel();
             },
         .isOpen =
             [] { return items::PanelCraft::instance && items::PanelCraft::instance->isShown(); },
         .close =
             [] {
                 if (auto c = items::PanelCraft::instance) c->ClosePanel();
             },
         .order = kCraftOrder});
    // Opened from the level select's rune socket and from the item card: no buttons
    // of their own, Escape still closes them.
    AddHubPanel({.isOpen =
                     [] {
                         return items::PanelModifiers::instance &&
                                items::PanelModifiers::instance->isShown();
                     },
                 .close =
                     [] {
                         if (auto r = items::PanelModifiers::instance) r->ClosePanel();
                     },
                 .order = kRunesOrder});
    // Order 30 is the highest of the four, so while the question stands over another gear screen
    // Escape closes the question first and the screen beneath on the next press.
    AddHubPanel({.isOpen =
                     [] {
                         return items::PanelDisassemble::instance &&
                                items::PanelDisassemble::instance->isShown();
                     },
                 .close =
                     [] {
                         if (auto d = items::PanelDisassemble::instance) d->ClosePanel();
                     },
                 .order = kDisassembleOrder});
}

}  // namespace scenes
