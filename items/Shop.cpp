/*
 * Runs the shop panel: every frame it counts down the free-chest wait and, while the panel shows,
 * sets balances and buttons from the current gems; each purchase then checks the balance again
 * before it takes gems, grants goods and reports them. Paid chests and the rewarded video meet in
 * OpenChest, which tests no balance itself, so its callers must have settled that. The wait lives
 * in timeAdChest and passes from one shop to the next through the value stored under kTimeKey. The
 * statics outlive a single shop: afterAd marks a pending free chest, and the chest amounts hand
 * the last result to the pop-up.
 */
#include "items/Shop.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/RunReport.h"
#include "core/TimeManager.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/PanelNewItem.h"
#include "items/ProbabilityArmor.h"
#include "items/SpriteCollector.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/SoundManager.h"
#include "presentation/UIScript.h"
#include "presentation/VT.h"
#include "sdk/AdType.h"
#include "sdk/RewardAd.h"

namespace items {

using core::Currency;
using platform::Random;
using presentation::Sound;
using presentation::SoundManager;
using presentation::UIScript;

platform::Ref<Shop> Shop::instance;
int Shop::goldChest = 0;
int Shop::hpChest = 0;
int Shop::runeChest = 0;
bool Shop::afterAd = false;
bool Shop::isFirstEnter = true;

namespace {

// Class-wide rather than a member, so the placement survives one shop being replaced by the next.
std::unique_ptr<sdk::RewardAd>& AdSlot() {
    static std::unique_ptr<sdk::RewardAd> ad;
    return ad;
}

// Puts the statics back to their defined values. Dropping the placement makes the next ChestAd
// call build a new one and attach its listener again.
const platform::ClassState::Registrar kReset("items::Shop", [] {
    Shop::instance = nullptr;
    Shop::goldChest = Shop::hpChest = Shop::runeChest = 0;
    Shop::afterAd = false;
    Shop::isFirstEnter = true;
    AdSlot().reset();
});

void SetInteractable(const platform::Ref<platform::Button>& b, bool on) {
    if (b && b->interactable != on) b->interactable = on;
}

void SetText(const platform::Ref<platform::Text>& t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

// Chests and runes both have three entries, so one test serves both before an array is indexed.
bool ValidIndex(int id, const char* what) {
    if (id >= 0 && id < 3) return true;
    platform::log::Warn(std::string("Shop: no ") + what + " " + std::to_string(id));
    return false;
}

constexpr const char* kPotion = "HealthPotion";

}  // namespace

// ---------------- rules ----------------

float Shop::CooldownAtStart(float inMemory, float stored, bool firstStart, int timePassed,
                            float timeInBattle) {
    // With 200 stored, 50 away on the first start and 30 in battle, 120 remain. A finished wait is
    // stored as 0 and reads as none stored, which ends the same, since a new shop's timeAdChest
    // begins at 0.
    float t = stored != 0 ? stored : inMemory;
    if (firstStart) t -= static_cast<float>(std::max(timePassed, 0));
    if (timeInBattle > 0) t -= timeInBattle;
    if (!(t >= 0)) return 0;  // below 0, or no number at all
    return std::min(t, kAdCooldown);
}

std::string Shop::TimerText(float seconds) {
    // 125.9 becomes 125 whole seconds and reads "02:05". Minutes wrap at 60, which the 300-second
    // cap never reaches.
    const long total = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", (total / 60) % 60, total % 60);
    return buf;
}

std::string Shop::ColoredName(const std::string& rarity, const std::string& name) {
    // Each string carries the bracket that ends the opening tag, so a new colour needs it too. Any
    // other rarity, "Common" included, is green.
    const char* c = rarity == "Rare"        ? "#4796FF>"
                    : rarity == "Epic"      ? "#F848FF>"
                    : rarity == "Legendary" ? "#FFA00D>"
                                            : "green>";
    return std::string("<color=") + c + name + "</color>";
}

sdk::RewardAd& Shop::ChestAd() {
    auto& ad = AdSlot();
    if (!ad) {
        ad = std::make_unique<sdk::RewardAd>(kAdName, kAdPosition);
        // A video closed without its reward ends the wait too.
        ad->AddAdListener(sdk::AdAction([](int, sdk::AdType type) {
            // The placement can outlive a shop, so the listener captures none and looks up the
            // current instance when the event comes.
            if (type == sdk::AdType::AdClose)
                if (Shop* shop = Shop::instance.get()) shop->adWaiting_ = false;
        }));
    }
    return *ad;
}

bool Shop::CanBuyGold(int pack) const {
    if (pack < 0 || pack >= static_cast<int>(kGoldPacks.size())) return false;
    // Strictly greater, so a gold pack never empties the balance.
    return Currency::gems > kGoldPacks[static_cast<size_t>(pack)].price;
}

bool Shop::CanBuyRune(int id) const {
    return id >= 0 && id < 3 &&
           Currency::CanAfford(Currency::Kind::Gems, priceGemRunes[static_cast<size_t>(id)]);
}

bool Shop::CanBuyChest(int id) const {
    if (id < 0 || id >= 3) return false;
    // A pending free chest passes without a balance test, for chest 0 only; OpenChest applies the
    // same condition when it works out the price.
    if (id == 0 && afterAd) return true;
    return Currency::CanAfford(Currency::Kind::Gems, priceGem[static_cast<size_t>(id)]);
}

// ---------------- life ----------------

void Shop::Awake() {
    instance = platform::Ref<Shop>(this);
}

void Shop::OnDestroy() {
    // Only the registered shop clears the pointer; if a newer one has already awakened, it must
    // stay registered.
    if (instance.get() == this) instance = nullptr;
    // The cool-down as the scene leaves: a stay shorter than the 5 s save would
    // otherwise leave the stored value where it was, and the next shop would
    // start from it again (a player quick between runs would wait forever).
    SaveTimeAd();
}

void Shop::Start() {
    const float stored = core::GameGPS::GetFloat(kTimeKey, 0);
    auto* clock = core::TimeManager::instance.get();
    timeAdChest = CooldownAtStart(timeAdChest, stored, isFirstEnter, clock ? clock->timePassed : 0,
                                  clock ? clock->timeInBattle : 0);
    // Cleared after use, so timePassed is taken off once in a run; a later shop would otherwise
    // subtract the same absence again.
    isFirstEnter = false;
    ts = timeAdChest;
    if (Panel) Panel->SetActive(false);
    if (PanelAbout) PanelAbout->SetActive(false);
    InvokeRepeating(
        "SaveTimeAd", [this] { SaveTimeAd(); }, 5, 5);
}

void Shop::SaveTimeAd() {
    core::GameGPS::SetFloat(kTimeKey, timeAdChest);
}

bool Shop::PageShown(int page) const {
    const auto& p = TypeCurrency[static_cast<size_t>(page)];
    return p && p->activeSelf();
}

void Shop::Update() {
    // Unscaled time, so a paused or slowed game does not hold up the wait. This part comes before
    // the panel test below, so the wait also shrinks while the panel is closed.
    const float dt = platform::Time::unscaledDeltaTime();
    if (timeAdChest > 0) {
        // The text shows the time before this frame's step, and the button stays off on the frame
        // that reaches 0. The next frame takes the other branch and frees it, unless a video is
        // still awaited.
        ts = timeAdChest;
        SetText(textTimerAd, TimerText(ts));
        timeAdChest = std::max(0.0f, timeAdChest - dt);
        SetInteractable(btnAdChest, false);
    } else {
        ts = 0;
        SetInteractable(btnAdChest, !adWaiting_);
        SetText(textTimerAd, "");
    }
    if (!Panel || !Panel->activeSelf()) return;
    SetText(vaultGem, std::to_string(Currency::gems));
    SetText(vaultGold, presentation::VT::StringTransformation(Currency::gold));
    if (PageShown(kChestPage))
        for (int i = 0; i < 3; ++i)
            SetInteractable(btnChest[static_cast<size_t>(i)], CanBuyChest(i));
    if (PageShown(kRunePage))
        for (int i = 0; i < 3; ++i)
            SetInteractable(btnRunes[static_cast<size_t>(i)], CanBuyRune(i));
    if (PageShown(kGoldPage))
        for (int i = 0; i < 3; ++i) SetInteractable(btnGold[static_cast<size_t>(i)], CanBuyGold(i));
}

// ---------------- pages ----------------

void Shop::OpenPanel() {
    SetCurr(kChestPage);
    if (Panel) Panel->SetActive(true);
    SoundManager::Play(Sound::SelectMenu);
}

void Shop::ClosePanel() {
    if (PanelAbout) PanelAbout->SetActive(false);
    Hide();
}

void Shop::Hide() {
    if (Panel) Panel->SetActive(false);
}

void Shop::SetCurr(int id) {
    if (id < 0 || id >= 4) return;
    for (size_t i = 0; i < 4; ++i) {
        const bool on = static_cast<int>(i) == id;
        if (TypeCurrency[i]) TypeCurrency[i]->SetActive(on);
        if (SelectCurr[i]) SelectCurr[i]->SetActive(on);
    }
}

void Shop::OpenAboutChest(int id) {
    if (!ValidIndex(id, "chest")) return;
    for (size_t i = 0; i < 3; ++i)
        if (AboutChest[i]) AboutChest[i]->SetActive(static_cast<int>(i) == id);
    if (PanelAbout) PanelAbout->SetActive(true);
}

void Shop::CloseAboutChest() {
    if (PanelAbout) PanelAbout->SetActive(false);
}

void Shop::FailPurchase() {
    UIScript::TextAllert(kPurchaseError);
}

// ---------------- purchases ----------------

void Shop::OnBuyGold(const std::string& id) {
    for (size_t i = 0; i < kGoldPacks.size(); ++i) {
        const GoldPack& p = kGoldPacks[i];
        if (id != p.id) continue;
        // The button's state dates from an earlier frame, so the balance is tested again. With 501
        // gems "1000gold" passes and leaves 1; with 500 nothing changes.
        if (!CanBuyGold(static_cast<int>(i))) return;
        Currency::MinusGems(p.price);
        Currency::PlusGold(static_cast<float>(p.gold));
        core::RunReport::Emit("shop_bought",
                              {{"offer", p.id}, {"gems", -p.price}, {"gold", p.gold}},
                              {{"shopPurchases", 1}});
        if (PanelNewItem* pop = PanelNewItem::instance.get())
            pop->OpenPanel(p.text, SpriteCollector::Hit(0));
        return;
    }
    platform::log::Warn("Shop: no gold pack " + platform::log::Escaped(id, 64));
}

void Shop::OnBuyRune(int id) {
    // ValidIndex comes first so that a bad id is logged; CanBuyRune alone would refuse it
    // silently.
    if (!ValidIndex(id, "rune") || !CanBuyRune(id)) return;
    Currency::MinusGems(priceGemRunes[static_cast<size_t>(id)]);
    if (PanelNewItem* pop = PanelNewItem::instance.get())
        pop->OpenPanel(kRuneNames[static_cast<size_t>(id)], SpriteCollector::Rune(id));
    Currency::PlusRune(id, 1, true);
    core::RunReport::Emit("shop_bought",
                          {{"offer", kRuneNames[static_cast<size_t>(id)]},
                           {"gems", -priceGemRunes[static_cast<size_t>(id)]},
                           {"rune", id},
                           {"runes", 1}},
                          {{"shopPurchases", 1}});
    SoundManager::Play(Sound::OpenChest);
    Hide();
}

void Shop::OnBuyChest(int id) {
    if (!ValidIndex(id, "chest") || !CanBuyChest(id)) return;
    OpenChest(id);
}

void Shop::OpenChest(int id) {
    struct Piece {
        std::shared_ptr<platform::Sprite> sprite;
        std::string name;
    };
    std::vector<std::string> keys;  // what reached the bag, for the run report
    // GetArmorChest leaves its result in ItemCatalogue's statics. They are emptied before each
    // roll, so a roll that yields nothing cannot show the previous piece as its own. Range(0, 2)
    // gives 0 or 1, so both rarities are equally likely, and chest 2 holds two "Legendary" pieces
    // one time in four.
    auto roll = [&keys](const char* a, const char* b) {
        const std::string rarity = Random::Range(0, 2) == 0 ? a : b;
        ItemCatalogue::nameItem.clear();
        ItemCatalogue::spriteItem.reset();
        ItemCatalogue::keyItem.clear();
        ProbabilityArmor::GetArmorChest(rarity);
        if (!ItemCatalogue::keyItem.empty()) keys.push_back(ItemCatalogue::keyItem);
        return Piece{ItemCatalogue::spriteItem, ColoredName(rarity, ItemCatalogue::nameItem)};
    };
    Piece first, second;
    if (id == 0) {
        first = roll("Rare", "Common");
        goldChest = Random::Range(30, 71);
        hpChest = Random::Range(1, 4);
        // Set rather than left alone, or the pop-up could read the upgrades of an earlier chest.
        runeChest = 0;
    } else if (id == 1) {
        first = roll("Epic", "Rare");
        goldChest = Random::Range(150, 201);
        hpChest = Random::Range(3, 6);
        runeChest = Random::Range(100, 121);
    } else {
        first = roll("Legendary", "Epic");
        second = roll("Legendary", "Epic");
        goldChest = Random::Range(450, 601);
        hpChest = Random::Range(7, 11);
        runeChest = Random::Range(200, 251);
    }
    Currency::PlusGold(static_cast<float>(goldChest));
    Inventory::AddItem(kPotion, hpChest);
    if (id > 0) Currency::PlusRuneUpgrade(runeChest);
    // Worked out before afterAd is cleared below. Buying chest 1 or 2 while the flag is set takes
    // the full price and leaves it pending.
    const bool free = id == 0 && afterAd;
    const int gems = free ? 0 : priceGem[static_cast<size_t>(id)];
    if (gems > 0) Currency::MinusGems(gems);
    if (id == 0) afterAd = false;
    core::RunReport::Emit(
        "shop_bought",
        {{"offer", kChestNames[static_cast<size_t>(id)]},
         {"free", free},
         {"gems", -gems},
         {"items", keys},
         {"gold", goldChest},
         {"potions", hpChest},
         {"runeUpgrades", id > 0 ? runeChest : 0}},
        {{"shopPurchases", 1}, {"itemsBought", static_cast<double>(keys.size())}});
    SoundManager::Play(Sound::OpenChest);
    UIScript::isNotifInventory = true;
    // For chests 0 and 1 the second piece was not rolled, so its sprite is null and its name
    // empty.
    if (PanelNewItem* pop = PanelNewItem::instance.get())
        pop->OpenPanel(id, first.sprite, second.sprite, first.name, second.name);
    Hide();
}

// ---------------- the free chest ----------------

void Shop::WatchAdChest() {
    if (timeAdChest > 0 || adWaiting_) return;
    sdk::RewardAd& ad = ChestAd();
    // Set before the request: an action run inside ShowRewardAd clears the flag, and setting it
    // afterwards would leave the button off.
    adWaiting_ = true;
    // The actions test this Ref first, since the video can end after the shop is gone.
    platform::Ref<Shop> self(this);
    ad.ShowRewardAd(
        [self] {
            if (!self) return;
            self->adWaiting_ = false;
            self->AdChest();
        },
        [self] {
            if (!self) return;
            self->adWaiting_ = false;
            self->FailPurchase();
        });
    // A request the SDK refused keeps neither action: nothing will call back.
    if (!ad.canCallBack()) {
        adWaiting_ = false;
        FailPurchase();
    }
}

void Shop::AdChest() {
    timeAdChest = kAdCooldown;
    ts = kAdCooldown;
    // At once, so that quitting now does not hand out the next chest too.
    SaveTimeAd();
    core::GameGPS::Save();
    // Must come before OpenChest, which reads and clears it; otherwise chest 0 would take its gems
    // without a balance test.
    afterAd = true;
    OpenChest(0);
}

}  // namespace items
