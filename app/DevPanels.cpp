#include "app/DevPanels.h"

#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/ItemList.h"
#include "core/SDialogManager.h"
#include "hub/PanelStats.h"
#include "items/Inventory.h"
#include "items/InventoryPanel.h"
#include "items/InventoryShop.h"
#include "items/ItemCatalogue.h"
#include "items/ItemWords.h"
#include "items/ProbabilityArmor.h"
#include "pay/OpenMail.h"
#include "pay/RewardView.h"
#include "pay/ShopButton.h"
#include "pay/WebPayManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "presentation/GuideView.h"
#include "presentation/SettingsScript.h"

namespace app {

namespace {

const char* const kPanels[] = {"bag",   "card", "stats", "merchant", "settings",
                               "guide", "shop", "mail",  "payment",  "reward",
                               "win",   "lose", "exit",  "loot"};
const char* const kKits[] = {"bag", "helmets", "legendary", "run"};

template <size_t N>
bool In(const char* const (&names)[N], const std::string& n) {
    for (const char* x : names)
        if (n == x) return true;
    return false;
}

void Wear(const char* base, int lvl, const char* type, const char* sub) {
    auto shop = items::InventoryShop::internal;
    if (!shop || !items::ItemCatalogue::GetEquip(base, lvl, type, sub)) return;
    shop->storeItem = items::ItemKey(base, lvl);
    shop->Equip();
}

void ApplyKit(const std::string& kit) {
    using items::ItemCatalogue;
    items::Inventory::SaveBatch batch;
    if (kit == "bag") {
        // One of every shape, every rarity among them.
        ItemCatalogue::GetEquip("Sunplate", 8, "Armor", "");          // 2x3 legendary
        ItemCatalogue::GetEquip("Arbalest", 6, "Weapon", "Bow");      // 3x2 epic
        ItemCatalogue::GetEquip("WingedHelm", 4, "Helmet", "");       // 2x2 rare
        ItemCatalogue::GetEquip("Runeblade", 7, "Weapon", "Sword");   // 1x3 epic
        ItemCatalogue::GetEquip("Scimitar", 3, "Weapon", "Sword");    // 3x1 rare
        ItemCatalogue::GetEquip("DragonCrown", 9, "Helmet", "");      // 2x1 legendary
        ItemCatalogue::GetEquip("IronDagger", 2, "Weapon", "Sword");  // 1x2 common
        items::Inventory::AddItem("HealthPotion", 5);                 // 1x1
    } else if (kit == "helmets") {
        Wear("SteelSallet", 6, "Helmet", "");
        ItemCatalogue::GetEquip("HornedHelm", 6, "Helmet", "");
        if (auto shop = items::InventoryShop::internal) shop->ItemInfo("HornedHelm[6]");
    } else if (kit == "legendary") {
        Wear("SunHelm", 10, "Helmet", "");
        Wear("Sunplate", 10, "Armor", "");
        Wear("SunShield", 10, "Shield", "");
        Wear("Dawnbringer", 10, "Weapon", "Sword");
    } else if (kit == "run") {
        // What a cleared level leaves: kills roll rewards, the run's end pays them
        // out at the stored dungeon level.
        core::GameManager::lvlGeneral = core::GameGPS::GetInt("lvlGeneral", 1);
        for (int i = 0; i < 6; ++i)
            items::ProbabilityArmor::AddItemInList(core::GameManager::lvlGeneral, true);
        for (size_t i = 0; i < core::ItemList::Count(); ++i)
            items::ProbabilityArmor::ArmorAsReward(core::ItemList::itemType[i],
                                                   core::ItemList::itemRarity[i], false);
        core::ItemList::Clear();
    }
    // Written now, as the save tool writes: the store does not save before the
    // hub tutorial is over, and a kit is an explicit edit of the save.
    items::Inventory::SaveInternal();
    core::GameGPS::WriteProfile();
    platform::log::Info("Dev kit \"" + kit + "\" applied and the profile written");
}

}  // namespace

bool ValidPanel(const std::string& name) {
    return In(kPanels, name);
}
bool ValidKit(const std::string& name) {
    return In(kKits, name);
}

void ArmDevPanels(const std::string& panel, const std::string& kit) {
    if (panel.empty() && kit.empty()) return;
    struct State {
        int frames = 0;
        bool done = false;
        platform::Engine::HookId id{};
    };
    auto st = std::make_shared<State>();
    st->id = platform::Engine::AddFrameHook(platform::FramePhase::BeforeUpdate, [st, panel, kit] {
        if (st->done) return;
        // Wait until the panel has started (its first-start gear is on).
        if (!items::InventoryShop::internal || !items::Inventory::internal) return;
        if (++st->frames < 3) return;
        st->done = true;
        // A kit writes the profile: only over a table that was loaded from it.
        if (!kit.empty() && !core::GameGPS::isInit)
            platform::log::Error("No kit without the save loaded: start at the Init scene");
        else if (!kit.empty())
            ApplyKit(kit);
        if (panel == "bag" || panel == "card") items::OpenInventory();
        if (panel == "merchant") items::OpenMerchant();
        if (panel == "stats")
            if (auto p = hub::PanelStats::instance) p->OpenPanel();
        // The pay screens (the mailbox and the payment ask for a logged-in account).
        if (panel == "shop") pay::ShopButton::Open();
        if (panel == "mail") pay::OpenMail::Open();
        if (panel == "payment") pay::WebPayManager::instance().RequestPay(1, nullptr);
        if (panel == "reward") pay::RewardView::Show(6100, "ima/Gem2");
        if (panel == "settings")
            if (auto* s = platform::GameObject::FindObjectOfType<presentation::SettingsScript>())
                s->OpenPanel();
        if (panel == "guide")
            core::SDialogManager::instance().OpenDialog<presentation::GuideView>();
        OpenBattlePanel(panel);
    });
}

}  // namespace app
