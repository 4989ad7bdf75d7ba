/*
 * Turns a chosen slot and rarity into a priced offer and, on request, into a new piece. The
 * choices are class-wide ids; Refresh derives the price, level range, texts and button states from
 * them and the current balances, and Craft works from the fields Refresh has just filled. Update
 * repeats Refresh while the panel is shown, so a balance that changes elsewhere is picked up. The
 * order inside Craft matters: the piece is granted first, and the price is taken only if that
 * succeeded.
 */
#include "items/PanelCraft.h"

#include <algorithm>

#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/RunReport.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ItemText.h"
#include "items/ItemWords.h"
#include "items/ProbabilityArmor.h"
#include "items/ProgressEffects.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/SoundManager.h"
#include "presentation/VT.h"

namespace items {

using core::Currency;
using presentation::Sound;
using presentation::SoundManager;

platform::Ref<PanelCraft> PanelCraft::instance;
int PanelCraft::idArmor = PanelCraft::kNone;
int PanelCraft::idRarity = PanelCraft::kNone;
int PanelCraft::curLvl = 1;

namespace {

// Puts the statics back to their starting values; a static added to the class needs a line here
// too.
const platform::ClassState::Registrar kReset("items::PanelCraft", [] {
    PanelCraft::instance = nullptr;
    PanelCraft::idArmor = PanelCraft::kNone;
    PanelCraft::idRarity = PanelCraft::kNone;
    PanelCraft::curLvl = 1;
});

// The per-level amounts are multiplied by the highest level reached and added to the flat ones;
// the essence does not grow with the level.
struct Price {
    int partsPerLevel, parts, goldPerLevel, gold, essence;
};
// Per rarity index.
constexpr Price kPrices[] = {
    {5, 75, 6, 54, 0}, {6, 144, 7, 153, 0}, {7, 213, 9, 221, 0}, {9, 351, 12, 288, 3}};
constexpr int kLegendaryIndex = 3;

bool Chosen(int id, int count) {
    return id >= 0 && id < count;
}

}  // namespace

PanelCraft::Offer PanelCraft::OfferFor(int lvlMax, int rarityIndex) {
    // The clamp keeps any index inside the table, so kNone (999) would be priced as Legendary;
    // Refresh asks for an offer only once both choices are made.
    const Price& p = kPrices[std::clamp(rarityIndex, 0, kRarities - 1)];
    Offer o;
    o.minLvl = std::max(lvlMax - 2, 1);
    // maxLvl is exclusive. At lvlMax 10 the range is 8 to 11, so levels 8 to 10, and a Rare piece
    // costs 6 * 10 + 144 = 204 parts and 7 * 10 + 153 = 223 gold. At lvlMax 1 it is 1 to 2, which
    // leaves only level 1.
    o.maxLvl = std::max(lvlMax + 1, o.minLvl + 1);
    o.priceParts = p.partsPerLevel * lvlMax + p.parts;
    o.priceGold = p.goldPerLevel * lvlMax + p.gold;
    o.priceEssence = p.essence;
    return o;
}

bool PanelCraft::Affordable(const Offer& o) {
    using K = Currency::Kind;
    return Currency::CanAfford(K::SpareParts, o.priceParts) &&
           Currency::CanAfford(K::Gold, o.priceGold) &&
           Currency::CanAfford(K::LegEssence, o.priceEssence);
}

void PanelCraft::Awake() {
    instance = platform::Ref<PanelCraft>(this);
    for (auto& f : frameRarity)
        if (f) f->SetActive(false);
    if (Panel) Panel->SetActive(false);
}

void PanelCraft::OnDestroy() {
    // Another panel may have become the instance already, so only the current one clears it.
    if (instance.get() == this) instance = nullptr;
}

void PanelCraft::Update() {
    if (isShown()) Refresh();
}

bool PanelCraft::isShown() const {
    return Panel && Panel->activeSelf();
}

void PanelCraft::OpenPanel() {
    // The ids are static and ClosePanel leaves them alone, so the last visit's choices have to be
    // dropped here.
    idArmor = idRarity = kNone;
    for (auto& m : checkMark)
        if (m) m->SetActive(false);
    for (auto& f : frameRarity)
        if (f) f->SetActive(false);
    if (Panel) Panel->SetActive(true);
    SoundManager::Play(Sound::SelectMenu);
    Refresh();
}

void PanelCraft::ClosePanel() {
    if (Panel) Panel->SetActive(false);
}

void PanelCraft::ChooseArmor(int m) {
    // An index outside the buttons is ignored and the earlier choice stands.
    if (!Chosen(m, kSlots)) return;
    idArmor = m;
    for (int i = 0; i < kSlots; ++i)
        if (checkMark[i]) checkMark[i]->SetActive(i == m);
    Refresh();
}

void PanelCraft::ChooseRarity(int m) {
    if (!Chosen(m, kRarities)) return;
    idRarity = m;
    for (int i = 0; i < kRarities; ++i)
        if (frameRarity[i]) frameRarity[i]->SetActive(i == m);
    Refresh();
}

void PanelCraft::Refresh() {
    const bool slot = Chosen(idArmor, kSlots), rarity = Chosen(idRarity, kRarities);
    if (textCountParts) textCountParts->text = std::to_string(Currency::spareParts);
    if (textCountEssence) textCountEssence->text = std::to_string(Currency::legEssence);
    if (!slot || !rarity) {
        descr = !slot && !rarity ? kChooseBoth : !rarity ? kChooseRarity : kChooseSlot;
        armorType.clear();
        armorRarity.clear();
        minLvl = maxLvl = priceParts = priceGold = priceEssence = 0;
        canCraft = false;
        // Legendary picked without a slot already swaps in the legendary button, though it stays
        // disabled until there is an offer.
        legendary = rarity && idRarity == kLegendaryIndex;
    } else {
        const Offer o = OfferFor(core::GameManager::lvlMax, idRarity);
        minLvl = o.minLvl;
        maxLvl = o.maxLvl;
        priceParts = o.priceParts;
        priceGold = o.priceGold;
        priceEssence = o.priceEssence;
        armorType = kSlotWords[idArmor];
        armorRarity = RarityLabel(kRarityWords[idRarity]);
        legendary = idRarity == kLegendaryIndex;
        canCraft = Affordable(o);
        descr = "Armor Type: " + armorType + "\nArmor Rarity: " + armorRarity +
                "\nLevel: " + std::to_string(minLvl) + "-" + std::to_string(maxLvl - 1);
    }
    if (textDescr) textDescr->text = descr;
    const bool offer = slot && rarity;
    if (btnCraft) {
        btnCraft->gameObject()->SetActive(!legendary);
        btnCraft->interactable = offer && canCraft && !legendary;
    }
    if (btnLegCraft) {
        btnLegCraft->gameObject()->SetActive(legendary);
        btnLegCraft->interactable = offer && canCraft && legendary;
    }
    const std::string parts = offer ? presentation::VT::StringTransformation(priceParts) : "0";
    const std::string gold = offer ? presentation::VT::StringTransformation(priceGold) : "0";
    if (textPrice) textPrice->text = parts;
    if (textGold) textGold->text = gold;
    if (textLegPriceParts) textLegPriceParts->text = parts;
    if (textGoldLeg) textGoldLeg->text = gold;
    if (textLegPriceEssence)
        textLegPriceEssence->text = presentation::VT::StringTransformation(priceEssence);
}

void PanelCraft::Craft() {
    // Recomputes the price and canCraft from the balances as they are now, so the check below does
    // not rest on the last frame's values.
    Refresh();
    // Crafting grants nothing in the arena; nothing is charged for it either.
    if (!canCraft || core::GameManager::arena) return;
    const std::string slot = kSlotWords[idArmor];
    const std::string rarityWord = kRarityWords[idRarity];
    Inventory::SaveBatch batch;
    curLvl = platform::Random::Range(minLvl, maxLvl);
    // Set ahead of the grant, because the call below is given no level.
    ProbabilityArmor::curCraftLvl = curLvl;
    if (!ProbabilityArmor::ArmorAsReward(slot, rarityWord, true)) return;
    Currency::MinusSpare(priceParts);
    Currency::MinusGold(static_cast<float>(priceGold));
    if (legendary) Currency::MinusEssence(priceEssence);
    // Prices are reported as negative amounts: a Rare craft at lvlMax 10 gives gold -223 and
    // spareParts -204.
    core::RunReport::Emit("gear_crafted",
                          {{"item", ItemCatalogue::keyItem},
                           {"rarity", rarityWord},
                           {"level", curLvl},
                           {"gold", -priceGold},
                           {"spareParts", -priceParts},
                           {"legEssence", legendary ? -priceEssence : 0}},
                          {{"crafts", 1}});
    effects::ShowNewItem("<color=#3BFFE4>" + ItemCatalogue::nameItem + "</color>\n" + armorRarity +
                             " " + armorType + "\nLevel " + std::to_string(curLvl),
                         ItemCatalogue::spriteItem);
    ClosePanel();
    effects::NotifyInventory();
    effects::CountForQuests(effects::QuestCounter::Craft);
    // Saving waits until the grant, the charges and the quest count are done.
    core::GameGPS::Save();
    SoundManager::Play(Sound::Upgrade);
}

}  // namespace items
