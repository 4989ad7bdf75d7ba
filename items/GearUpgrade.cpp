/*
 * Raises one appointed piece of gear by a level, for a price and at a chance that both follow from
 * its level. Appoint stores the piece in class-wide state, and Refresh derives the chance, prices,
 * texts and button state from it and the balances. Upgrade acts on the values Refresh left in the
 * fields, so it refreshes first, then rolls, swaps the piece, pays and reports. Refresh also drops
 * the appointment once the piece's key is no longer in the bag.
 */
#include "items/GearUpgrade.h"

#include <algorithm>

#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/RunReport.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ItemText.h"
#include "items/ItemWords.h"
#include "items/PanelParts.h"
#include "items/ProgressEffects.h"
#include "items/SpriteCollector.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/SoundManager.h"
#include "presentation/VT.h"

namespace items {

using core::Currency;
using presentation::Sound;
using presentation::SoundManager;

platform::Ref<GearUpgrade> GearUpgrade::instance;
bool GearUpgrade::isOpen = false;
bool GearUpgrade::isAppoint = false;
std::shared_ptr<platform::Sprite> GearUpgrade::imageArmor;
StoreItem GearUpgrade::item;
int GearUpgrade::rarity = 0;

namespace {

// Returns each static above to its starting value; a static added to the class needs a line here
// too.
const platform::ClassState::Registrar kReset("items::GearUpgrade", [] {
    GearUpgrade::instance = nullptr;
    GearUpgrade::isOpen = false;
    GearUpgrade::isAppoint = false;
    GearUpgrade::imageArmor.reset();
    GearUpgrade::item = StoreItem{};
    GearUpgrade::rarity = 0;
});

// The three tables share one index, the rarity 0..3, so their order must match.
constexpr const char* kRarityWords[] = {"Common", "Rare", "Epic", "Legendary"};
// Per rarity index: rune upgrades and gold grow by these per level.
constexpr int kRunesPerLevel[] = {2, 3, 4, 6};
constexpr int kGoldPerLevel[] = {4, 8, 12, 20};
constexpr int kBaseRunes = 30, kBaseGold = 70;
constexpr int kSureUpTo = 10, kLeastChance = 7;

// Keeps table lookups in range: -1 is read as Common and 7 as Legendary.
int Clamped(int rarityIndex) {
    return std::clamp(rarityIndex, 0, 3);
}

std::string Gain(float value, float gain) {
    return presentation::VT::StringTransformation(value) + "<color=green> +" +
           presentation::VT::StringTransformation(gain) + "</color>";
}

}  // namespace

int GearUpgrade::Chance(int lvl) {
    if (lvl <= kSureUpTo) return 100;
    // The chance drops from 100 at level 10 to 89 at level 11, then by one per level until it
    // stays at 7 from level 93 on.
    return std::max(100 - lvl, kLeastChance);
}

int GearUpgrade::PriceRunes(int rarityIndex, int lvl) {
    // An Epic piece at level 5 costs 4 * 5 + 30 = 50 runes, and by the same form 12 * 5 + 70 = 130
    // gold.
    return kRunesPerLevel[Clamped(rarityIndex)] * lvl + kBaseRunes;
}

int GearUpgrade::PriceGold(int rarityIndex, int lvl) {
    return kGoldPerLevel[Clamped(rarityIndex)] * lvl + kBaseGold;
}

std::array<float, 4> GearUpgrade::Gains(const StoreItem& r) {
    // The same factors as the catalogue's level scaling, in single precision.
    return {r.damage * 1.2f - r.damage, r.def * 1.2f - r.def, r.agility * 1.13f - r.agility,
            r.intellect * 1.13f - r.intellect};
}

// Shows current values with their gains beside them; the chance is the one for leaving the current
// level.
std::string GearUpgrade::InfoText(const StoreItem& r, int rarityIndex) {
    const auto g = Gains(r);
    return RarityLabel(kRarityWords[Clamped(rarityIndex)]) + "\nLevel: " + std::to_string(r.lvl) +
           "<color=green> +1</color>\nDamage: " + Gain(r.damage, g[0]) +
           "\nDefense: " + Gain(r.def, g[1]) + "\nAgility: " + Gain(r.agility, g[2]) +
           "\nIntelligence: " + Gain(r.intellect, g[3]) +
           "\nUpgrade Chance: " + std::to_string(Chance(r.lvl)) + "%";
}

void GearUpgrade::Appoint(int rarityIndex, std::shared_ptr<platform::Sprite> icon,
                          const StoreItem& record) {
    rarity = Clamped(rarityIndex);
    imageArmor = std::move(icon);
    item = record;
    isAppoint = true;
    // The statics are complete before this call, because Refresh reads all of them. Without an
    // instance they are simply kept.
    if (instance) instance->Refresh();
}

void GearUpgrade::Awake() {
    instance = platform::Ref<GearUpgrade>(this);
    if (Panel) Panel->SetActive(false);
    isOpen = false;
}

void GearUpgrade::OnDestroy() {
    // A component that is no longer the current instance must not clear its successor's state.
    if (instance.get() != this) return;
    instance = nullptr;
    isOpen = false;
}

void GearUpgrade::Update() {
    // Read back from the panel object, so a panel hidden without Close is noticed too.
    isOpen = Panel && Panel->activeSelf();
    if (isOpen) Refresh();
}

void GearUpgrade::Open() {
    // Close leaves the appointment in place, so it is cleared here before the panel shows again.
    isAppoint = false;
    if (Panel) Panel->SetActive(true);
    isOpen = true;
    SoundManager::Play(Sound::SelectMenu);
    if (Inventory::internal) Inventory::internal->Show(true);
    Refresh();
}

void GearUpgrade::Close() {
    if (Panel) Panel->SetActive(false);
    isOpen = false;
}

void GearUpgrade::Refresh() {
    // A piece that left the bag (dropped, upgraded) is no longer appointed.
    if (isAppoint && !Inventory::CheckItem(item.name)) isAppoint = false;
    if (isAppoint) {
        const int lvl = item.lvl;
        // These fields are what Upgrade later rolls against and charges, so the player pays the
        // price on display.
        chanceToUpgrade = Chance(lvl);
        price = PriceRunes(rarity, lvl);
        priceGold = PriceGold(rarity, lvl);
        rar = RarityLabel(kRarityWords[rarity]);
        plusStat = Gains(item);
        info = InfoText(item, rarity);
        canUpgrade = Currency::CanAfford(Currency::Kind::Gold, priceGold) &&
                     Currency::CanAfford(Currency::Kind::RuneUpgrade, price);
    } else {
        // Everything is zeroed so that no value of the previous piece stays behind.
        chanceToUpgrade = price = priceGold = 0;
        rar.clear();
        plusStat = {};
        info = kSelectText;
        canUpgrade = false;
    }
    // Each widget is checked on its own, so the values above are worked out even when none is set.
    if (iconArmor) {
        iconArmor->sprite = isAppoint ? imageArmor : SpriteCollector::Plus();
        iconArmor->color = platform::Color::White();
    }
    // Index -1 stands for no piece.
    if (iconFrame) iconFrame->color = panel::RarityColor(isAppoint ? rarity : -1);
    if (textInfo) textInfo->text = info;
    if (textPrice)
        textPrice->text = isAppoint ? presentation::VT::StringTransformation(price) : "0";
    if (textPriceGold)
        textPriceGold->text = isAppoint ? presentation::VT::StringTransformation(priceGold) : "0";
    if (btnUpgrade) btnUpgrade->interactable = canUpgrade;
    if (textGold) textGold->text = presentation::VT::StringTransformation(Currency::gold);
    if (textRuneUpgrade)
        textRuneUpgrade->text = presentation::VT::StringTransformation(Currency::runeUpgrade);
}

void GearUpgrade::Upgrade() {
    // Balances and the bag may have changed since the last frame, so the price, chance and
    // canUpgrade are renewed before they are trusted.
    Refresh();
    if (!isAppoint || !canUpgrade) return;
    // A copy, so the steps below keep working on the same record even if item is reassigned on the
    // way.
    const StoreItem r = item;
    const int next = r.lvl + 1;
    // The next key is this base id with the level raised by one. A free catalogue slot matters
    // only when that key has no record yet.
    const std::string base = BaseId(r.name, r.lvl);
    // No room for the next level's record: the piece stays and nothing is paid.
    if (!ItemCatalogue::Record(ItemKey(base, next)) && ItemCatalogue::Active().FirstFree() < 0) {
        effects::Alert(ItemCatalogue::kFullAlert);
        return;
    }
    Inventory::SaveBatch batch;  // the piece, the prices and the counter in one save
    // A roll equal to the chance still succeeds: at 89, a roll of 89 passes and 90 fails.
    const bool success = platform::Random::Range(1, 101) <= chanceToUpgrade;
    if (success) {
        // The old piece leaves first, so a full bag has room for the new one.
        Inventory::UseItem(r.name, 1);
        if (!ItemCatalogue::GetEquip(base, next, r.type, r.subtype)) {
            // The old piece was already taken out, so it is put back, and returning here skips the
            // payment, the report and the quest count.
            Inventory::AddItem(r.name, 1);
            return;
        }
        effects::ShowNewItem("Upgrade Successfully! \nLevel: " + std::to_string(next), imageArmor);
        if (Inventory::internal) Inventory::internal->Hide();
        Close();
        SoundManager::Play(Sound::Upgrade);
    } else {
        effects::Alert(kFailedText);
    }
    // Success and failure both arrive here.
    Currency::MinusGold(static_cast<float>(priceGold));
    Currency::MinusRuneUpgrade(price);
    // The level reported is the one before the attempt, and the amounts spent are negative.
    core::RunReport::Emit("gear_upgraded",
                          {{"item", r.name},
                           {"level", r.lvl},
                           {"success", success},
                           {"gold", -priceGold},
                           {"runeUpgrades", -price}},
                          {{"upgrades", 1}, {"upgradesSucceeded", success ? 1 : 0}});
    effects::CountForQuests(effects::QuestCounter::Upgrade);
    core::GameGPS::Save();
    // Has to follow the payment and the report: after a success the old key is gone unless the bag
    // holds another such piece, and Refresh then sets both prices to 0.
    Refresh();
}

}  // namespace items
