/*
 * Keeps the hero's four equipment slots in step with the bag, the save store, the hero's look and
 * the combat stats, and drives the item card and the merchant's deal. Start dresses the hero, with
 * the first gear or from the stored slots. Later a click on a bag item or a worn piece puts its
 * key in `storeItem` and fills the card, and Equip or EquipOff acts on that key. Trading goes
 * through `merchant`, whose pending deal ShowDeal turns into `shopCard`. Changes to the slots or
 * cards end in `redraw`, the panel's callback, which may be unset.
 */
#include "items/InventoryShop.h"

#include "combat/ActiveSpellManager.h"
#include "combat/CharacterRig.h"
#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/RunReport.h"
#include "core/SceneNames.h"
#include "items/GearUpgrade.h"
#include "items/Inventory.h"
#include "items/InventoryTemplate.h"
#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "items/ItemText.h"
#include "items/ItemWords.h"
#include "items/PanelDisassemble.h"
#include "items/ProgressEffects.h"
#include "items/SpriteCollector.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UIImage.h"
#include "presentation/SoundManager.h"

namespace items {

using combat::ActiveSpellManager;
using combat::WornPart;
using core::GameGPS;

platform::Ref<InventoryShop> InventoryShop::internal;
bool InventoryShop::isFirstEnter = true;
bool InventoryShop::Active = false;
bool InventoryShop::isShop = false;
std::vector<std::function<void()>> InventoryShop::onCreatedInBattle;

namespace {

// Puts the class's statics back to the values they are defined with above. The two lists must
// agree, and a new static needs a line here or it would carry its old value through a reset.
const platform::ClassState::Registrar kReset("items::InventoryShop", [] {
    InventoryShop::internal = nullptr;
    InventoryShop::isFirstEnter = true;
    InventoryShop::Active = false;
    InventoryShop::isShop = false;
    InventoryShop::onCreatedInBattle.clear();
});

// Running total of the four gear stats. It serves both as a full sum (FirstEquip, StartEquip) and
// as a difference between what goes on and what comes off (Equip, EquipOff).
struct Stats {
    float damage = 0, def = 0, agility = 0, intellect = 0;
    // With sign -1 the piece is subtracted: putting on damage 8 in place of damage 5 adds 8, then
    // -5, and leaves +3 in the total.
    void Add(const StoreItem& r, float sign = 1) {
        damage += sign * r.damage;
        def += sign * r.def;
        agility += sign * r.agility;
        intellect += sign * r.intellect;
    }
    // Hands the totals over as they stand. StartEquip clears the old stats with ResetStats before
    // it passes a full sum, while Equip and EquipOff pass just the change.
    void Apply() const { ActiveSpellManager::SetLoadStats(damage, def, agility, intellect); }
};

constexpr const char* kHealthPotion = "HealthPotion";

// True in the battle scene alone, which is narrower than the scene test in Awake.
bool InBattle() {
    return platform::SceneManager::GetActiveSceneName() == core::kBattleScene;
}

// The weapon comes last so that its class is the one that stays: dressing a shield sets the
// warrior class, and a weapon dressed after it has the final word.
constexpr Slot kRestoreOrder[] = {Slot::Helmet, Slot::Armor, Slot::Shield, Slot::Weapon};

// Indexed by the enum's value, so the words must stay in Slot order. SlotOf compares record types
// with these same words, so they are more than log text.
const char* TypeWord(Slot s) {
    static const char* kWords[] = {"Helmet", "Armor", "Shield", "Weapon"};
    return kWords[static_cast<int>(s)];
}

}  // namespace

// The three key tables below are in Slot order too. Their strings are names in the save store:
// after a rename, StartEquip would no longer find the slots of existing saves.
const char* InventoryShop::FlagKey(Slot s) {
    static const char* k[] = {"isHelmetEquip", "isArmorEquip", "isShieldEquip", "isWeaponEquip"};
    return k[static_cast<int>(s)];
}
const char* InventoryShop::NameKey(Slot s) {
    static const char* k[] = {"helmetName", "armorName", "shieldName", "weaponName"};
    return k[static_cast<int>(s)];
}
const char* InventoryShop::PosKey(Slot s) {
    static const char* k[] = {"HelmetEquip", "ArmorEquip", "ShieldEquip", "WeaponEquip"};
    return k[static_cast<int>(s)];
}

// On false `out` is left as it was, so callers with an uninitialised Slot must test the result
// before they use it.
bool InventoryShop::SlotOf(std::string_view type, Slot& out) {
    for (int i = 0; i < kSlots; ++i)
        if (type == TypeWord(static_cast<Slot>(i))) {
            out = static_cast<Slot>(i);
            return true;
        }
    return false;
}

void InventoryShop::Awake() {
    // Set before the hooks below run, so a hook can already reach this panel through `internal`.
    internal = platform::Ref<InventoryShop>(this);
    ItemCatalogue::Ensure();
    const std::string scene = platform::SceneManager::GetActiveSceneName();
    if (scene != core::kHubScene && scene != core::kInitScene)
        for (const auto& hook : std::vector(onCreatedInBattle))
            if (hook) hook();
}

void InventoryShop::OnDestroy() {
    // A newer panel may already have taken over `internal` in its Awake. The old one then leaves
    // the shared statics alone, or it would wipe the state of its successor.
    if (internal.get() != this) return;
    internal = nullptr;
    Active = false;
    isShop = false;
}

void InventoryShop::Update() {
    // The card and the merchant belong to the bag: they go when it goes.
    if (Inventory::Active) return;
    if (card.shown) CloseCard();
    if (Active) Hide();
}

void InventoryShop::Start() {
    FindHero();
    Inventory::EnsureLoaded();
    // A store without this key counts as a first start. The flag is written as false right after
    // the starting gear is given, so later starts go to StartEquip and grant nothing.
    isFirstEnter = GameGPS::GetBool(kFirstEnterKey, true);
    if (isFirstEnter) {
        FirstEquip();
        isFirstEnter = false;
        GameGPS::SetBool(kFirstEnterKey, false);
        GameGPS::Save();
    } else {
        StartEquip();
    }
}

void InventoryShop::FindHero() {
    // Looks the hero up once and keeps the reference. With no object tagged "Player", Character
    // stays empty and the slots still work, just without a visible change on the rig.
    if (Character) return;
    if (auto* hero = platform::GameObject::FindWithTag("Player"))
        Character = hero->GetComponent<combat::CharacterRig>();
}

// Reads the slot state in memory, not the save store. The result is nullptr for an empty slot and
// also when the key names no record.
const StoreItem* InventoryShop::WornRecord(Slot s) const {
    const EquipIcon& e = slots[static_cast<int>(s)];
    return e.isEquip ? ItemCatalogue::Record(e.nameIcon) : nullptr;
}

// Call after the slots are final: it redraws all four pictures from them, then lets the panel
// redraw the rest.
void InventoryShop::Changed() {
    for (int i = 0; i < kSlots; ++i)
        ShowSlot(static_cast<Slot>(i), WornRecord(static_cast<Slot>(i)));
    if (redraw) redraw();
}

void InventoryShop::ShowSlot(Slot s, const StoreItem* r) {
    auto& img = slotImages[static_cast<int>(s)];
    if (!img) return;
    if (r && r->template_ && r->template_->icon) {
        img->sprite = r->template_->icon;
        img->color = platform::Color::White();
    } else {
        // An empty slot, or a piece without an icon, shows the slot's own placeholder at half
        // opacity.
        img->sprite = SpriteCollector::Equip(static_cast<int>(s));
        img->color = platform::Color{1, 1, 1, 0.5f};
    }
}

// Fills the slot, changes the hero's look and sets his class. Stats and stored keys are left to
// the callers, because StartEquip must dress the hero without writing to the store.
void InventoryShop::Dress(Slot s, const StoreItem& r, int rigPos) {
    EquipIcon& e = slots[static_cast<int>(s)];
    e.nameIcon = r.name;
    e.lvl = r.lvl;
    e.isEquip = true;
    if (s == Slot::Weapon || s == Slot::Shield) e.subtype = r.subtype;
    const RigItem* rig = ItemContent::RigAt(rigPos);
    // Without a hero or a rig entry for `rigPos` just the look is skipped; the slot and the class
    // still change. Helmet and armour are worn by `id`, shield and weapon by `spriteId`.
    if (Character && rig) {
        switch (s) {
            case Slot::Helmet:
                Character->Equip(WornPart::Helmet, rig->id);
                break;
            case Slot::Armor:
                Character->Equip(WornPart::Armor, rig->id);
                break;
            case Slot::Shield:
                Character->Equip(WornPart::Shield, rig->spriteId);
                break;
            case Slot::Weapon:
                Character->Equip(r.subtype == "Bow" ? WornPart::Bow : WornPart::Weapon,
                                 rig->spriteId);
                break;
        }
    }
    // A bow makes an archer, other weapons a warrior. A shield also means warrior, since it is
    // never worn with a bow.
    if (s == Slot::Weapon)
        ActiveSpellManager::heroClass = r.subtype == "Bow" ? combat::kArcher : combat::kWarrior;
    if (s == Slot::Shield) ActiveSpellManager::heroClass = combat::kWarrior;
}

void InventoryShop::Undress(Slot s) {
    if (!Character) return;
    switch (s) {
        case Slot::Helmet:
            Character->UnEquip(WornPart::Helmet);
            break;
        case Slot::Armor:
            Character->UnEquip(WornPart::Armor);
            break;
        case Slot::Shield:
            Character->UnEquip(WornPart::Shield);
            break;
        case Slot::Weapon:
            // Both weapon parts are removed because ClearSlot has already emptied the slot, so its
            // subtype can no longer tell a bow from a sword.
            Character->UnEquip(WornPart::Bow);
            Character->UnEquip(WornPart::Weapon);
            break;
    }
}

// Empties the slot in memory and on the rig. The stored flag is untouched, so a caller that really
// takes a piece off must clear it as well.
void InventoryShop::ClearSlot(Slot s) {
    slots[static_cast<int>(s)] = EquipIcon{};
    Undress(s);
}

// Returns a piece through the catalogue by base id and level, the two parts that BaseId separates
// from the record's key.
void InventoryShop::GiveBack(const StoreItem& r) {
    ItemCatalogue::GetEquip(BaseId(r.name, r.lvl), r.lvl, r.type, r.subtype);
}

void InventoryShop::FirstEquip() {
    FindHero();
    Inventory::AddItem("HealthPotion", 1);
    Stats sum;
    // Pairs of rig position and slot, with the weapon last so that it settles the class, as in the
    // restore order.
    const std::pair<int, Slot> order[] = {
        {3, Slot::Helmet}, {2, Slot::Armor}, {1, Slot::Shield}, {0, Slot::Weapon}};
    for (auto [pos, slot] : order) {
        const RigItem* rig = ItemContent::RigAt(pos);
        // The starting pieces are the level 1 records of the rig entries. They go straight into
        // the slots and never pass through the bag.
        const StoreItem* r = rig ? ItemCatalogue::Record(ItemKey(rig->id, 1)) : nullptr;
        if (!r) {
            platform::log::Error("Equipment: no starting record at rig position " +
                                 std::to_string(pos));
            continue;
        }
        sum.Add(*r);
        Dress(slot, *r, pos);
        GameGPS::SetString(NameKey(slot), r->name);
        GameGPS::SetInt(PosKey(slot), pos);
        GameGPS::SetBool(FlagKey(slot), true);
    }
    sum.Apply();
    Changed();
}

void InventoryShop::StartEquip() {
    FindHero();
    // The sum below covers everything worn, so the old stats must go first or the gear would count
    // twice.
    ActiveSpellManager::ResetStats();
    Stats sum;
    for (Slot s : kRestoreOrder) {
        // Cleared before the flag is read, so a slot that is not worn or cannot be restored ends
        // up empty on the rig too.
        ClearSlot(s);
        if (!GameGPS::GetBool(FlagKey(s))) continue;
        const std::string key = GameGPS::GetString(NameKey(s));
        const StoreItem* r = ItemCatalogue::Record(key);
        int pos = GameGPS::GetInt(PosKey(s), -1);
        const RigItem* rig = ItemContent::RigAt(pos);
        if (!r) {
            platform::log::Error(std::string("Equipment: the worn ") + TypeWord(s) + " \"" +
                                 key.substr(0, 64) + "\" names no record; the slot shows empty");
            continue;
        }
        const std::string base = BaseId(r->name, r->lvl);
        // The position is trusted only if its rig entry has the record's base id. If position 5 is
        // stored but the id now sits at 7, RigIndex gives 7 and the piece is dressed with that
        // look; the stored 5 stays until the next Equip.
        if (!rig || rig->id != base) {
            // The key is the truth; the position only says which look to wear.
            int found = ItemContent::RigIndex(base);
            platform::log::Error(std::string("Equipment: the stored position of the worn ") +
                                 TypeWord(s) + " does not match " + base);
            // With no look to be found the piece is skipped before the sum, so it adds no stats
            // either.
            if (found < 0) continue;
            pos = found;
        }
        sum.Add(*r);
        Dress(s, *r, pos);
    }
    // A bow and a shield from an older save: the bow makes the class.
    if (slots[static_cast<int>(Slot::Weapon)].isEquip)
        ActiveSpellManager::heroClass = slots[static_cast<int>(Slot::Weapon)].subtype == "Bow"
                                            ? combat::kArcher
                                            : combat::kWarrior;
    sum.Apply();
    Changed();
}

void InventoryShop::Equip() {
    const StoreItem* found = ItemCatalogue::Record(storeItem);
    Slot s;
    // The selected key may be out of date: it must still name a piece of gear and still be in the
    // bag.
    if (!found || !SlotOf(found->type, s) || !Inventory::CheckItem(storeItem)) return;
    Inventory::SaveBatch batch;  // the bag, the slots and the stats in one save
    // A copy, because the steps below change the bag and grant items through the catalogue while
    // `r` is still needed.
    const StoreItem r = *found;
    Stats delta;
    // Out of the bag first, so an exchange in a full bag has room for the old piece.
    Inventory::UseItem(r.name, 1);
    delta.Add(r);
    if (const StoreItem* worn = WornRecord(s)) {
        const StoreItem old = *worn;
        oldStoreItem = old.name;
        GiveBack(old);
        delta.Add(old, -1);
    }
    const int pos = ItemContent::RigIndex(BaseId(r.name, r.lvl));
    // Moves the piece in another slot back to the bag and out of the stats. Only the flag is
    // cleared in the store: StartEquip reads the key and position of a slot only when its flag is
    // set.
    auto takeOff = [&](Slot other) {
        if (const StoreItem* w = WornRecord(other)) {
            const StoreItem old = *w;
            GiveBack(old);
            delta.Add(old, -1);
        }
        ClearSlot(other);
        GameGPS::SetBool(FlagKey(other), false);
    };
    // Bow and shield exclude each other in both directions: a shield sends a worn bow back to the
    // bag, and a bow sends back a worn shield. A sword stays on beside a shield.
    if (s == Slot::Shield) {
        const EquipIcon& w = slots[static_cast<int>(Slot::Weapon)];
        if (w.isEquip && w.subtype == "Bow") takeOff(Slot::Weapon);
    }
    if (s == Slot::Weapon && r.subtype == "Bow" && slots[static_cast<int>(Slot::Shield)].isEquip)
        takeOff(Slot::Shield);
    Dress(s, r, pos);
    GameGPS::SetString(NameKey(s), r.name);
    GameGPS::SetInt(PosKey(s), pos);
    GameGPS::SetBool(FlagKey(s), true);
    presentation::SoundManager::Play(presentation::Sound::Appoint);
    delta.Apply();
    CloseCard();
    Changed();
}

void InventoryShop::EquipOff() {
    const StoreItem* found = ItemCatalogue::Record(storeItem);
    Slot s;
    if (!found || !SlotOf(found->type, s)) return;
    Inventory::SaveBatch batch;
    // The selected key may belong to a bag item of the same type, so the slot must hold exactly
    // this key before anything is taken off.
    if (slots[static_cast<int>(s)].nameIcon != storeItem || !slots[static_cast<int>(s)].isEquip)
        return;
    const StoreItem r = *found;
    ClearSlot(s);
    GameGPS::SetBool(FlagKey(s), false);
    GiveBack(r);
    Stats delta;
    delta.Add(r, -1);
    delta.Apply();
    CloseCard();
    Changed();
}

void InventoryShop::Click(std::string_view type) {
    Slot s;
    if (!SlotOf(type, s)) return;
    const StoreItem* r = WornRecord(s);
    if (!r) return;
    // Selects the worn piece, which is what EquipOff works on.
    storeItem = r->name;
    const std::string rarity = ItemContent::RarityOf(BaseId(r->name, r->lvl));
    card = ItemCard{};
    card.shown = true;
    card.title = r->namepublic;
    card.body = GearBody(*r, rarity, nullptr, false);
    // Counts units of the same key in the bag; the worn one is not among them, so the count is
    // often blank.
    int n = Inventory::CountItem(r->name);
    card.count = n > 0 ? std::to_string(n) : "";
    card.picture = r->template_ ? r->template_->icon : nullptr;
    card.rarityIndex = RarityByWord(rarity) ? RarityByWord(rarity)->index : -1;
    card.equipOffButton = true;
    card.buttonsInteractable = true;
    if (redraw) redraw();
}

void InventoryShop::ItemInfo(std::string_view key) {
    const StoreItem* r = ItemCatalogue::Record(key);
    if (!r) return;
    // While the upgrade panel is open a piece of gear goes to it instead.
    if (GearUpgrade::isOpen && r->name != kHealthPotion) {
        Slot s;
        if (!SlotOf(r->type, s)) return;
        auto info = RarityByWord(ItemContent::RarityOf(BaseId(r->name, r->lvl)));
        auto t = Inventory::TemplateOf(key);
        if (card.shown) CloseCard();
        GearUpgrade::Appoint(info ? info->index : 0,
                             r->template_ ? r->template_->icon
                             : t          ? t->icon
                                          : nullptr,
                             *r);
        return;
    }
    // Selects the item for Equip. The record's own name is stored, and that is the key the bag is
    // asked about later.
    storeItem = r->name;
    card = ItemCard{};
    card.shown = true;
    card.title = r->namepublic;
    card.picture = r->template_                 ? r->template_->icon
                   : Inventory::TemplateOf(key) ? Inventory::TemplateOf(key)->icon
                                                : nullptr;
    int n = Inventory::CountItem(r->name);
    card.count = n > 0 ? std::to_string(n) : "";
    Slot s;
    if (!SlotOf(r->type, s)) {  // the health potion and other consumables
        card.body = r->description;
        if (redraw) redraw();
        return;
    }
    const std::string rarity = ItemContent::RarityOf(BaseId(r->name, r->lvl));
    // The piece worn in the same slot goes along for the comparison; it is nullptr when the slot
    // is empty.
    card.body = GearBody(*r, rarity, WornRecord(s), true);
    card.rarityIndex = RarityByWord(rarity) ? RarityByWord(rarity)->index : -1;
    card.equipButton = true;
    card.buttonsInteractable = true;
    ItemCatalogue::spriteItem = card.picture;
    // These three fields are what Disassemble works from. They live outside the card, so closing
    // the card does not lose them.
    itemToDisassemble = r->name;
    rarityItem = rarity;
    sparePartsNum = RarityByWord(rarity) ? RarityByWord(rarity)->spareParts : 0;
    if (!InBattle()) {
        // Exactly one of the two buttons is offered, and the parts go into the text field that
        // belongs to it.
        const bool legendary = rarity == "Legendary";
        card.disassembleButton = !legendary;
        card.disassembleButtonLeg = legendary;
        (legendary ? card.textPartsLeg : card.textParts) = std::to_string(sparePartsNum);
        if (legendary) card.textEssence = std::to_string(kLegendaryEssence);
    }
    if (redraw) redraw();
}

void InventoryShop::OpenPanelDisassemble() {
    // Only opens the question; nothing is taken from the bag until Disassemble runs.
    if (InBattle() || itemToDisassemble.empty()) return;
    if (auto p = PanelDisassemble::instance) p->OpenPanel(ItemCatalogue::spriteItem);
    presentation::SoundManager::Play(presentation::Sound::SelectMenu);
}

void InventoryShop::Disassemble() {
    const std::string key = itemToDisassemble;
    const StoreItem* r = ItemCatalogue::Record(key);
    Slot s;
    // Only a piece of gear that is still in the bag, and never in a battle.
    if (InBattle() || !r || !SlotOf(r->type, s) || !Inventory::CheckItem(key) ||
        sparePartsNum <= 0) {
        if (auto p = PanelDisassemble::instance) p->ClosePanel();
        return;
    }
    // Holds the removal and the rewards together in one save.
    Inventory::SaveBatch batch;
    if (rarityItem == "Legendary") core::Currency::PlusEssence(kLegendaryEssence);
    Inventory::UseItem(key, 1);
    CloseCard();
    core::Currency::PlusSpare(sparePartsNum);
    core::RunReport::Emit("gear_disassembled",
                          {{"item", key},
                           {"spareParts", sparePartsNum},
                           {"legEssence", rarityItem == "Legendary" ? kLegendaryEssence : 0}},
                          {{"disassemblies", 1}});
    // A yield of zero also fails the check at the top, until ItemInfo selects a piece again.
    sparePartsNum = 0;
    // A second press of the same button takes nothing more apart.
    itemToDisassemble.clear();
    if (auto p = PanelDisassemble::instance) p->ClosePanel();
    effects::CountForQuests(effects::QuestCounter::Disassemble);
    GameGPS::Save();
    presentation::SoundManager::Play(presentation::Sound::DissSound);
}

void InventoryShop::CloseCard() {
    // Resets what is shown, not the selection: `storeItem` keeps its key.
    card = ItemCard{};
    if (redraw) redraw();
}

// ---- the merchant grid ----

void InventoryShop::Open(std::string_view storeName) {
    CloseCard();
    // If the stock list cannot be opened, the merchant state here stays as it was; only the item
    // card has been closed.
    if (!merchant.Open(storeName)) return;
    Active = true;
    isShop = false;
    shopCard = ShopCard{};
    if (Inventory::internal) Inventory::internal->Show(false);
    if (redraw) redraw();
}

void InventoryShop::ShopBegin(std::string_view key, bool fromBag) {
    if (!Active) return;
    CloseCard();
    // The item card is closed first, so it does not stand beside the deal's own card.
    isShop = merchant.Begin(key, fromBag);
    ShowDeal();
}

void InventoryShop::ShopSlider(int count) {
    merchant.SetCount(count);
    // Redrawn from the deal as the merchant now holds it, not from the slider's raw number.
    ShowDeal();
}

void InventoryShop::ShopApply() {
    const Merchant::Result r = merchant.Apply();
    // A refusal shows its reason and redraws the deal, which stays open for another count. Success
    // falls through to ShopCancel, which clears the finished deal.
    if (r != Merchant::Result::Done) {
        Inventory::Alert(Merchant::Message(r));
        ShowDeal();
        return;
    }
    ShopCancel();
}

void InventoryShop::ShopCancel() {
    merchant.Cancel();
    isShop = false;
    shopCard = ShopCard{};
    if (redraw) redraw();
}

void InventoryShop::Sort() {
    merchant.Sort();
    if (redraw) redraw();
}

void InventoryShop::Hide() {
    merchant.Hide();
    Active = false;
    isShop = false;
    shopCard = ShopCard{};
    if (redraw) redraw();
}

// Rebuilds the card from defaults on every call, so without a pending deal, or without a record
// for it, the card comes out hidden.
void InventoryShop::ShowDeal() {
    const Merchant::Deal& d = merchant.deal();
    shopCard = ShopCard{};
    isShop = d.pending;
    const StoreItem* r = d.pending ? ItemCatalogue::Record(d.item) : nullptr;
    // An item the catalogue does not know by this key is looked up in the merchant's own stock
    // list.
    if (d.pending && !r) {
        if (StoreData* s = ItemCatalogue::Store(merchant.storeName())) {
            int i = s->Find(d.item);
            if (i >= 0) r = &s->at(static_cast<size_t>(i));
        }
    }
    if (r) {
        shopCard.shown = true;
        shopCard.title = r->namepublic;
        Slot s;
        if (SlotOf(r->type, s)) {
            const std::string rarity = ItemContent::RarityOf(BaseId(r->name, r->lvl));
            shopCard.body = GearBody(*r, rarity, WornRecord(s), true);
            shopCard.rarityIndex = RarityByWord(rarity) ? RarityByWord(rarity)->index : -1;
        } else {
            shopCard.body = r->description;
        }
        auto t = Inventory::TemplateOf(d.item);
        shopCard.picture = r->template_ ? r->template_->icon : t ? t->icon : nullptr;
        shopCard.countLabel = "Количество: " + std::to_string(d.count);
        shopCard.priceLabel = (d.fromBag ? "You get: " : "Price: ") + std::to_string(d.total());
        shopCard.applyLabel = d.fromBag ? "Sell" : "Buy";
        const long long money = Inventory::Money;
        // Selling needs room under the money limit, buying needs the full price. With 50 in the
        // purse a total of 50 can be bought and 51 cannot.
        shopCard.canApply =
            d.fromBag ? money + d.total() <= Inventory::MoneyLimit : money >= d.total();
    }
    if (redraw) redraw();
}

}  // namespace items
