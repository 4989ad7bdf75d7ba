// What autoplay does with the gear screens between runs, as a player would: a
// look in the bag to put on better pieces and take the spare ones apart, an
// upgrade of the highest worn piece when affordable, a craft when the offer is, and a rune put
// into the run when one is owned. Each spend leaves its report line (the
// screens write them), so the report adds up to the balances.

#include <algorithm>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "core/ControlNames.h"
#include "core/Currency.h"
#include "items/BagIconView.h"
#include "items/GearUpgrade.h"
#include "items/InventoryShop.h"
#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "items/ItemWords.h"
#include "platform/engine/GameObject.h"

namespace app {
namespace {

namespace controls = core::controls;
using platform::KeyCode;

// Frames a panel takes to pop in before its buttons take a press, and a short
// wait for a card or a pop-up to show.
constexpr int kPanelFrames = 20;
constexpr int kShort = 8;
// Pieces of gear kept in the bag; more are taken apart, lowest level first.
constexpr size_t kKeep = 4;
// At most this many pieces taken apart in one visit.
constexpr int kTakeApart = 4;

const char* const kBagButton = "HubCanvas/BagButton";
const char* const kUpgradeButton = "HubCanvas/UpgradeButton";
const char* const kCraftButton = "HubCanvas/CraftButton";
const char* const kNewItemClose = "NewItemCanvas/dim";
const char* const kCardEquip = "Inventory_Parent/Card/equip";
const char* const kCardTakeOff = "Inventory_Parent/Card/equipOff";
// What shows once a button opened its panel (a tap can be lost while a pop-up
// goes: the action taps again).
const char* const kCraftPanel = "PanelCraft/Panel";
const char* const kUpgradePanel = "GearUpgrade/Panel";
const char* const kBagPanel = "Inventory_Parent/Bag";
const char* const kLevelPanel = "PanelSelectDiff/Panel";

// The bag's pieces of gear as shown, lowest level first.
std::vector<items::BagIconView*> BagGear() {
    std::vector<std::pair<int, items::BagIconView*>> found;
    for (auto* v : platform::GameObject::FindObjectsOfType<items::BagIconView>()) {
        if (v->kind != items::BagIconView::Kind::Bag || !v->gameObject()->activeInHierarchy())
            continue;
        const items::StoreItem* r = items::ItemCatalogue::Record(v->item);
        items::Slot slot;
        if (!r || !items::InventoryShop::SlotOf(r->type, slot)) continue;  // the potion
        found.push_back({r->lvl, v});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<items::BagIconView*> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

// A bag piece above what is worn in its slot (a weapon only of the kind worn:
// autoplay fights the same way all along); nullptr when none is.
items::BagIconView* Better(const std::vector<items::BagIconView*>& gear) {
    auto shop = items::InventoryShop::internal;
    if (!shop) return nullptr;
    for (auto it = gear.rbegin(); it != gear.rend(); ++it) {
        const items::StoreItem* r = items::ItemCatalogue::Record((*it)->item);
        items::Slot slot;
        if (!r || !items::InventoryShop::SlotOf(r->type, slot)) continue;
        const items::StoreItem* worn = shop->WornRecord(slot);
        if (worn && slot == items::Slot::Weapon && worn->subtype != r->subtype) continue;
        if (!worn || r->lvl > worn->lvl) return *it;
    }
    return nullptr;
}

// The pop-up of what was obtained closes with a tap beside its frame (on the
// dim around it).
void ClosePopUp() {
    autoplay::PressAt(platform::GameObject::Find(kNewItemClose), {0.04f, 0.5f});
}

// A pop-up of what was obtained still shows (a success's, or a quest's): it
// takes the next tap wherever it lands, so it is closed first.
bool PopUpInTheWay() {
    if (!autoplay::Shown(kNewItemClose)) return false;
    ClosePopUp();
    return true;
}

std::string Numbered(const char* name, int i) {
    return name + std::to_string(i);
}

// The steps every gear action repeats.
//
// A hub button was tapped to open `panel`: true once the panel has had its
// frames to pop in and shows; a tap that was lost (a pop-up going) goes back
// to `openPhase`, which taps again.
bool PanelUp(HubTurn& t, const char* panel, int openPhase) {
    if (t.InPhase() < kPanelFrames) return false;
    if (autoplay::Shown(panel)) return true;
    t.Next(openPhase);
    return false;
}

// Leaves the panel with Escape for `done`.
void Leave(HubTurn& t, int done) {
    autoplay::Tap(KeyCode::Escape);
    t.Next(done);
}

// After a short wait for the card or the panel, presses `button` and goes on to
// `next` (true); when it cannot be pressed, leaves with Escape for `done`.
bool PressOrLeave(HubTurn& t, const char* button, int next, int done) {
    if (t.InPhase() < kShort) return false;
    if (autoplay::Press(button)) {
        t.Next(next);
        return true;
    }
    Leave(t, done);
    return false;
}

// The bag opened, the lowest spare pieces taken apart through the card's
// Disassemble and the question's confirmation.
int g_takenApart = 0;  // pieces taken apart in this visit
int g_equipped = 0;    // pieces put on in this visit

// The bag opened and every piece above the one worn in its slot put on through
// its card's Equip.
bool EquipBetter(HubTurn& t) {
    enum { kOpen, kPick, kEquip, kDone };
    constexpr int kMost = 4;
    if (t.frames == 0) g_equipped = 0;
    if (PopUpInTheWay()) return false;
    switch (t.phase) {
        case kOpen:
            if (autoplay::Press(kBagButton)) t.Next(kPick);
            return false;
        case kPick: {
            if (!PanelUp(t, kBagPanel, kOpen)) return false;
            items::BagIconView* better = g_equipped < kMost ? Better(BagGear()) : nullptr;
            if (!better)
                Leave(t, kDone);
            else if (autoplay::PressAt(better->gameObject()))
                t.Next(kEquip);
            return false;
        }
        case kEquip:
            if (PressOrLeave(t, kCardEquip, kPick, kDone)) ++g_equipped;
            return false;
        default:
            return t.InPhase() >= kShort;
    }
}

bool TakeApart(HubTurn& t) {
    enum { kOpen, kPick, kCard, kConfirm, kDone };
    int& taken = g_takenApart;
    if (t.frames == 0) taken = 0;
    if (PopUpInTheWay()) return false;
    switch (t.phase) {
        case kOpen:
            if (autoplay::Press(kBagButton)) t.Next(kPick);
            return false;
        case kPick: {
            if (!PanelUp(t, kBagPanel, kOpen)) return false;
            const auto gear = BagGear();
            if (gear.size() <= kKeep || taken >= kTakeApart)
                Leave(t, kDone);
            else if (autoplay::PressAt(gear.front()->gameObject()))
                t.Next(kCard);
            return false;
        }
        case kCard:
            PressOrLeave(t, controls::kDisassemble, kConfirm, kDone);
            return false;
        case kConfirm:
            if (t.InPhase() < kPanelFrames) return false;
            if (autoplay::Press(controls::kDisassembleConfirm)) ++taken;
            t.Next(kPick);
            return false;
        default:
            return t.InPhase() >= kShort;
    }
}

// The highest worn piece (helmet, armour or shield: the weapon stays, so
// autoplay fights the same way; the highest is the one worn longest) when the
// balances pay for it: taken off
// through its card, chosen in the upgrade panel and tried; the pop-up of a
// success closed, the panel of a failure left with Escape. "put on better
// pieces" after it wears it again.
std::string g_upgrading;  // the key of the piece taken off for it

bool UpgradeWorn(HubTurn& t) {
    enum { kChoose, kBag, kSlot, kTakeOff, kClose, kOpen, kPick, kTry, kAfter, kDone };
    if (PopUpInTheWay()) return false;
    switch (t.phase) {
        case kChoose: {
            auto shop = items::InventoryShop::internal;
            if (!shop) return true;
            const items::StoreItem* best = nullptr;
            int index = 0;
            for (items::Slot slot :
                 {items::Slot::Helmet, items::Slot::Armor, items::Slot::Shield}) {
                const items::StoreItem* r = shop->WornRecord(slot);
                if (r && (!best || r->lvl > best->lvl)) best = r;
            }
            if (!best) return true;
            if (const auto info = items::RarityByWord(
                    items::ItemContent::RarityOf(items::BaseId(best->name, best->lvl))))
                index = info->index;
            if (core::Currency::gold < items::GearUpgrade::PriceGold(index, best->lvl) ||
                core::Currency::runeUpgrade < items::GearUpgrade::PriceRunes(index, best->lvl))
                return true;  // not affordable: it stays on
            g_upgrading = best->name;
            t.Next(kBag);
            return false;
        }
        case kBag:
            if (autoplay::Press(kBagButton)) t.Next(kSlot);
            return false;
        case kSlot: {
            if (!PanelUp(t, kBagPanel, kBag)) return false;
            const items::StoreItem* r = items::ItemCatalogue::Record(g_upgrading);
            const std::string cell = std::string("Icon") + (r ? r->type : "");
            if (autoplay::Press(cell.c_str())) t.Next(kTakeOff);
            return false;
        }
        case kTakeOff:
            PressOrLeave(t, kCardTakeOff, kClose, kDone);
            return false;
        case kClose:
            if (t.InPhase() >= kShort) Leave(t, kOpen);
            return false;
        case kOpen:
            if (t.InPhase() < kShort) return false;
            if (autoplay::Press(kUpgradeButton)) t.Next(kPick);
            return false;
        case kPick: {
            if (!PanelUp(t, kUpgradePanel, kOpen)) return false;
            for (items::BagIconView* v : BagGear())
                if (v->item == g_upgrading && autoplay::PressAt(v->gameObject())) {
                    t.Next(kTry);
                    return false;
                }
            Leave(t, kDone);  // not in the bag after all
            return false;
        }
        case kTry:
            PressOrLeave(t, controls::kUpgradeTry, kAfter, kDone);
            return false;
        case kAfter:
            if (t.InPhase() < kPanelFrames) return false;
            if (autoplay::Shown(kNewItemClose)) {
                ClosePopUp();
                t.Next(kDone);
            } else {
                Leave(t, kDone);
            }
            return false;
        default:
            return t.InPhase() >= kShort;
    }
}

// The crafting slot of the lowest worn piece (what a craft near the highest level
// reached replaces best; the weapon of the kind worn), or the helmet.
int CraftSlotFor() {
    auto shop = items::InventoryShop::internal;
    if (!shop) return 0;
    struct Worn {
        items::Slot slot;
        int craftSlot;  // the crafting panel's: 0 helmet, 1 armour, 2 sword, 3 bow, 4 shield
    };
    const Worn worn[] = {{items::Slot::Helmet, 0},
                         {items::Slot::Armor, 1},
                         {items::Slot::Shield, 4},
                         {items::Slot::Weapon, 2}};
    int best = 0, lowest = 0;
    bool any = false;
    for (const Worn& w : worn) {
        const items::StoreItem* r = shop->WornRecord(w.slot);
        const int lvl = r ? r->lvl : 0;
        int craftSlot = w.craftSlot;
        if (r && w.slot == items::Slot::Weapon && r->subtype == "Bow") craftSlot = 3;
        if (!any || lvl < lowest) {
            any = true;
            lowest = lvl;
            best = craftSlot;
        }
    }
    return best;
}

// The crafting panel opened, the slot of the lowest worn piece chosen, a common
// piece made when the offer is affordable (the cheapest, so it comes early); the
// pop-up closed. The next visit's "put on better pieces" wears it.
bool CraftOne(HubTurn& t) {
    enum { kOpen, kSlot, kPlate, kTry, kAfter, kDone };
    if (PopUpInTheWay()) return false;
    switch (t.phase) {
        case kOpen:
            if (autoplay::Press(kCraftButton)) t.Next(kSlot);
            return false;
        case kSlot:
            if (!PanelUp(t, kCraftPanel, kOpen)) return false;
            if (autoplay::Press(Numbered(controls::kCraftSlot, CraftSlotFor()).c_str()))
                t.Next(kPlate);
            return false;
        case kPlate:
            if (t.InPhase() < kShort) return false;
            if (autoplay::Press(Numbered(controls::kCraftRarity, 0).c_str())) t.Next(kTry);
            return false;
        case kTry:
            PressOrLeave(t, controls::kCraft, kAfter, kDone);
            return false;
        case kAfter:
            if (t.InPhase() < kPanelFrames) return false;
            ClosePopUp();
            t.Next(kDone);
            return false;
        default:
            return t.InPhase() >= kShort;
    }
}

// With a rune owned: the level select opened, its rune socket tapped and the
// best rune owned put in; the level select closed again (the run's start opens
// it).
bool PutRuneIn(HubTurn& t) {
    enum { kOpen, kSocket, kChoose, kClose, kDone };
    if (PopUpInTheWay()) return false;
    switch (t.phase) {
        case kOpen: {
            bool any = false;
            for (int n : core::Currency::Rune) any = any || n > 0;
            if (!any) return true;
            if (autoplay::Press(controls::kLevelSelect)) t.Next(kSocket);
            return false;
        }
        case kSocket:
            if (!PanelUp(t, kLevelPanel, kOpen)) return false;
            if (autoplay::Press(controls::kRuneSocket)) t.Next(kChoose);
            return false;
        case kChoose:
            if (t.InPhase() < kPanelFrames) return false;
            for (int i = 2; i >= 0; --i)
                if (autoplay::Press(Numbered(controls::kRuneUse, i).c_str())) break;
            t.Next(kClose);
            return false;
        case kClose:
            if (t.InPhase() >= kShort) Leave(t, kDone);
            return false;
        default:
            return t.InPhase() >= kShort;
    }
}

}  // namespace

std::vector<HubAction> GearHubActions() {
    return {
        {"put on better pieces", EquipBetter}, {"take spare pieces apart", TakeApart},
        {"upgrade a worn piece", UpgradeWorn}, {"put the pieces on again", EquipBetter},
        {"craft a piece", CraftOne},           {"put a rune in", PutRuneIn},
    };
}

}  // namespace app
