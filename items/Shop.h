#pragma once
// The game shop, where gems are spent: gold packs, runes and three chests of gear,
// and a free chest every five minutes behind a rewarded video.
//
// Pages (TypeCurrency, with their tab highlights SelectCurr): 0 chests, 1 gold
// packs, 2 gems (the way to the gem shop of the pay layer), 3 runes.
//
// Prices and what they buy:
//   gold packs  "400gold" 200 gems -> 400 gold, "1000gold" 500 -> 1000, "4000gold"
//               2000 -> 4000; bought only with MORE gems than the price (200 gems
//               do not buy the first pack, 201 do and leave 1).
//   runes       0 "Rare Rune" 30, 1 "Epic Rune" 50, 2 "Legendary Rune" 100.
//   chests      0: 100 gems, one piece "Rare" or "Common", gold [30, 71), potions
//               [1, 4); 1: 300, one "Epic" or "Rare", gold [150, 201), potions
//               [3, 6), rune upgrades [100, 121); 2: 600, two pieces each
//               "Legendary" or "Epic", gold [450, 601), potions [7, 11), rune
//               upgrades [200, 251). Gear comes at lvlMax + 1.
// Every spend checks the balance first and changes nothing when it is short;
// each page's buttons take presses only when the balance suffices.
//
// The free chest: the ad-chest button shows a rewarded video through the SDK's
// reward placement ("chest", position kAdPosition); its reward runs AdChest(),
// which starts a cool-down of kAdCooldown seconds and opens chest 0 without
// taking gems. The remaining time is kept as seconds (never as a date, so a
// device clock set back or forward cannot stretch or skip it): written to
// "timeToSave" every 5 s and at once after a free chest, and at the panel's start
// reduced by the time the game was not running (TimeManager::timePassed, on the
// first start of the process) and the time spent in battle, then held within
// [0, kAdCooldown]. While it runs the button is off and shows "mm:ss".
// One per hub (instance). Main thread only.

#include <array>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace sdk {
class RewardAd;
}

namespace items {

class Shop : public platform::Component {
  public:
    Shop() = default;
    Shop(const Shop&) = default;

    static constexpr float kAdCooldown = 300;  // seconds between free chests
    static constexpr const char* kTimeKey = "timeToSave";
    static constexpr int kAdPosition = 3;
    static constexpr const char* kAdName = "chest";
    static constexpr const char* kPurchaseError = "Purchase Error";
    static constexpr int kChestPage = 0, kGoldPage = 1, kGemPage = 2, kRunePage = 3;

    struct GoldPack {
        const char* id;
        int price;  // gems
        int gold;
        const char* text;  // the pop-up's text
    };
    static constexpr std::array<GoldPack, 3> kGoldPacks = {{{"400gold", 200, 400, "X400"},
                                                            {"1000gold", 500, 1000, "X1000"},
                                                            {"4000gold", 2000, 4000, "X4000"}}};
    static constexpr std::array<const char*, 3> kRuneNames = {"Rare Rune", "Epic Rune",
                                                              "Legendary Rune"};
    static constexpr std::array<const char*, 3> kChestNames = {"Common Chest", "Rare Chest",
                                                               "Legendary Chest"};

    // ---- class-wide ----
    static platform::Ref<Shop> instance;
    static int goldChest;  // what the last chest gave, read by the pop-up
    static int hpChest;
    static int runeChest;
    static bool afterAd;       // the next chest 0 is free
    static bool isFirstEnter;  // the first shop start of this run of the game

    // The cool-down at the panel's start: the stored remainder (0: none stored, the
    // value in memory stays), less the time away on the first start and the time in
    // battle, within [0, kAdCooldown]; no number counts as 0.
    static float CooldownAtStart(float inMemory, float stored, bool firstStart, int timePassed,
                                 float timeInBattle);
    // "mm:ss" of a remaining time (whole seconds, rounded down).
    static std::string TimerText(float seconds);
    // The chest names as the pop-up shows them: the rarity's colour tag and the name.
    static std::string ColoredName(const std::string& rarity, const std::string& name);
    // The reward placement of the free chest (made on first use).
    static sdk::RewardAd& ChestAd();

    // ---- the panel ----
    platform::Ref<platform::GameObject> Panel;
    platform::Ref<platform::Text> vaultGem;
    platform::Ref<platform::Text> vaultGold;
    std::array<platform::Ref<platform::GameObject>, 4> TypeCurrency;
    std::array<platform::Ref<platform::GameObject>, 4> SelectCurr;
    platform::Ref<platform::GameObject> PanelAbout;
    std::array<platform::Ref<platform::GameObject>, 3> AboutChest;
    std::array<platform::Ref<platform::Button>, 3> btnChest;
    std::array<platform::Ref<platform::Button>, 3> btnRunes;
    std::array<platform::Ref<platform::Button>, 3> btnGold;
    platform::Ref<platform::Button> btnAdChest;
    platform::Ref<platform::Text> textTimerAd;
    std::array<int, 3> priceGem = {100, 300, 600};
    std::array<int, 3> priceGemRunes = {30, 50, 100};
    float timeAdChest = 0;  // seconds until the free chest is there again
    float ts = 0;           // the remaining time shown

    void OpenPanel();
    void ClosePanel();
    void SetCurr(int id);
    void OpenAboutChest(int id);
    void CloseAboutChest();
    void OnBuyGold(const std::string& id);
    void OnBuyRune(int id);
    void OnBuyChest(int id);
    // The ad-chest button: the rewarded video, then AdChest on its reward.
    void WatchAdChest();
    void AdChest();
    void FailPurchase();
    void SaveTimeAd();

    bool CanBuyGold(int pack) const;
    bool CanBuyRune(int id) const;
    bool CanBuyChest(int id) const;
    bool adWaiting() const { return adWaiting_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OpenChest(int id);
    void Hide();
    bool PageShown(int page) const;
    platform::NotCopied<bool> adWaiting_;
};

}  // namespace items
