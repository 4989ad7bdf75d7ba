#include "app/DevPanels.h"

#include <chrono>

#include "battle/BattleStarter.h"
#include "battle/ChestScript.h"
#include "combat/ActiveSpellManager.h"
#include "combat/Character.h"
#include "combat/SkillsPanel.h"
#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "core/ItemList.h"
#include "core/SDialogManager.h"
#include "hub/PanelAboutBoss.h"
#include "hub/PanelArena.h"
#include "hub/PanelSelectDiff.h"
#include "hub/PanelStats.h"
#include "items/Inventory.h"
#include "items/InventoryPanel.h"
#include "items/InventoryShop.h"
#include "items/ItemCatalogue.h"
#include "items/ItemWords.h"
#include "items/PanelNewItem.h"
#include "items/ProbabilityArmor.h"
#include "items/Quests.h"
#include "items/Shop.h"
#include "pay/OpenMail.h"
#include "pay/PayAccount.h"
#include "pay/RewardView.h"
#include "pay/ShopButton.h"
#include "pay/WebPayManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "presentation/GuideView.h"
#include "presentation/SettingsScript.h"
#include "presentation/UIScript.h"

namespace app {

namespace {

const char* const kPanels[] = {"bag",
                               "card",
                               "stats",
                               "merchant",
                               "settings",
                               "controls",
                               "guide",
                               "shop",
                               "mail",
                               "payment",
                               "reward",
                               "win",
                               "lose",
                               "exit",
                               "loot",
                               "skills",
                               "quests",
                               "marks",
                               "game-shop",
                               "game-shop-gold",
                               "game-shop-gems",
                               "game-shop-runes",
                               "game-shop-about",
                               "game-shop-chest",
                               "new-item",
                               "levels",
                               "boss",
                               "arena",
                               "chest",
                               "final",
                               "alert",
                               "upgrade",
                               "craft",
                               "craft-legendary",
                               "disassemble",
                               "runes"};
const char* const kKits[] = {"bag", "helmets", "legendary", "run", "progress", "forge"};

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

// A chest beside the hero in the battle scene, for looking at its opening: an
// ordinary one opened at once with every gain it can give, or the final chest
// dropped a little way off, opened once it has landed.
platform::Ref<battle::ChestScript> DropChest(bool final) {
    auto* hero = combat::Character::Hero();
    if (!hero) {
        platform::log::Error("No hero here to put a chest beside: use --scene SampleScene");
        return {};
    }
    const platform::Vec3 at = hero->transform().position() + platform::Vec3{2.2f, 0.4f, 0};
    platform::GameObject* g = nullptr;
    auto* starter = battle::BattleStarter::instance;
    if (final && starter) {
        // The way a cleared level drops it.
        battle::BattleStarter::finalChestCoord = {at.x, at.y, 0};
        starter->SpawnChest();
        g = starter->instancer.finalChest();
    } else if (!final) {
        platform::Transform* parent = nullptr;
        if (starter)
            if (auto* level = starter->instancer.levelRoot()) parent = &level->transform();
        g = platform::Resources::Instantiate(battle::ChestScript::kTemplate, parent);
        if (g) g->transform().SetPosition({at.x, at.y, g->transform().position().z});
    }
    return platform::Ref<battle::ChestScript>(g ? g->GetComponent<battle::ChestScript>() : nullptr);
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
    } else if (kit == "progress") {
        // A player some way in: level 12 reached, arena 5, a few of every count,
        // balances to spend and Stun on the second slot.
        using core::GameManager;
        GameManager::lvlMax = 12;
        GameManager::recordLvlArena = 5;
        core::GameGPS::SetInt("lvlMax", GameManager::lvlMax);
        core::GameGPS::SetInt("recordLvlArena", GameManager::recordLvlArena);
        combat::ActiveSpellManager::OpenSpell();  // the spells of level 12, as a start would
        core::GameGPS::SetInt("DeathCountMobs", 23);
        core::GameGPS::SetInt("CraftItemsCount", 3);
        core::GameGPS::SetInt("UpgradeItemsCount", 1);
        core::GameGPS::SetInt("DessItemsCount", 2);
        core::Currency::PlusGold(15230);
        core::Currency::PlusGems(2450);
        core::Currency::PlusRuneUpgrade(340);
        core::Currency::PlusEssence(4);
        core::Currency::PlusRune(0, 2, true);
        combat::ActiveSpellManager::skillId[2] = 3;
        for (int i = 0; i < combat::kButtonCount; ++i)
            core::GameGPS::SetInt(combat::ActiveSpellManager::SkillIdKey(i),
                                  combat::ActiveSpellManager::skillId[static_cast<size_t>(i)]);
        for (int id = 0; id <= 3; ++id)
            core::GameGPS::SetBool(combat::SkillsPanel::IsClickKey(id), true);
        if (auto q = items::Quests::instance) q->ClosePanel();  // the quest mark as it now is
    } else if (kit == "forge") {
        ApplyForgeKit();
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

// The hub's progression screens: a spell selected, a shop page, a chest bought.
void OpenProgressPanel(const std::string& panel) {
    if (panel == "skills")
        if (auto p = combat::SkillsPanel::instance) {
            p->OpenSkillPanel();
            // The third entry when it is open (Stun from level 2), else Explosion.
            for (size_t i : {size_t(2), size_t(1)}) {
                auto* e = i < p->SkillObj.size() && p->SkillObj[i]
                              ? p->SkillObj[i]->GetComponent<combat::SkillIdSet>()
                              : nullptr;
                if (e && e->btn && e->btn->interactable) {
                    e->SetIdSkill();
                    break;
                }
            }
        }
    if (panel == "quests")
        if (auto q = items::Quests::instance) q->OpenPanel();
    // The hub with its marks: a chest's piece in the bag raises the bag's; the
    // skills' and the quests' come from the save (the progress kit raises both).
    if (panel == "marks") items::ProbabilityArmor::GetArmorChest("Rare");
    if (panel == "alert") presentation::UIScript::TextAllert("Purchase Error");
    auto shop = items::Shop::instance;
    if (!shop || panel.rfind("game-shop", 0) != 0) return;
    shop->OpenPanel();
    if (panel == "game-shop-gold") shop->SetCurr(items::Shop::kGoldPage);
    if (panel == "game-shop-gems") shop->SetCurr(items::Shop::kGemPage);
    if (panel == "game-shop-runes") shop->SetCurr(items::Shop::kRunePage);
    if (panel == "game-shop-about") shop->OpenAboutChest(2);
    if (panel == "game-shop-chest") shop->OnBuyChest(2);
}

}  // namespace

bool ValidPanel(const std::string& name) {
    return In(kPanels, name);
}
bool ValidKit(const std::string& name) {
    return In(kKits, name);
}

namespace {
template <size_t N>
std::string Joined(const char* const (&names)[N]) {
    std::string out;
    for (const char* n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}
}  // namespace

std::string PanelNames() {
    return Joined(kPanels);
}
std::string KitNames() {
    return Joined(kKits);
}

void ArmDevPanels(const std::string& panel, const std::string& kit) {
    if (panel.empty() && kit.empty()) return;
    struct State {
        int frames = 0;
        bool done = false;
        std::chrono::steady_clock::time_point since;
        platform::Engine::HookId id{};
    };
    auto st = std::make_shared<State>();
    auto dropped = std::make_shared<platform::Ref<battle::ChestScript>>();
    st->id = platform::Engine::AddFrameHook(platform::FramePhase::BeforeUpdate, [st, dropped, panel,
                                                                                 kit] {
        if (st->done) return;
        // Wait until the panel has started (its first-start gear is on).
        if (!items::InventoryShop::internal || !items::Inventory::internal) return;
        if (++st->frames < 3) return;
        // The mailbox and the payment are for a logged-in player: give the quiet
        // re-login of the start its moment (a headless run's frames are not paced, so
        // the wait is real time: 10 s at most).
        const bool forPlayer = panel == "mail" || panel == "payment";
        if (st->frames == 3) st->since = std::chrono::steady_clock::now();
        if (forPlayer && !pay::PayAccount::IsLogin() &&
            std::chrono::steady_clock::now() - st->since < std::chrono::seconds(10))
            return;
        st->done = true;
        // A kit writes the profile: only over a table that was loaded from it.
        if (!kit.empty() && !core::GameGPS::isInit)
            platform::log::Error("No kit without the save loaded: start at the Init scene");
        else if (!kit.empty())
            ApplyKit(kit);
        if (panel == "bag" || panel == "card") items::OpenInventory();
        if (panel == "merchant") items::OpenMerchant();
        if (panel == "new-item")
            if (auto pop = items::PanelNewItem::instance) {
                items::ItemCatalogue::nameItem.clear();
                items::ProbabilityArmor::GetArmorChest("Legendary");
                pop->OpenPanel(
                    items::Shop::ColoredName("Legendary", items::ItemCatalogue::nameItem) +
                        "\nLegendary " + items::ProbabilityArmor::typeFotHits + "\nLevel " +
                        std::to_string(core::GameManager::lvlMax + 1),
                    items::ItemCatalogue::spriteItem);
            }
        if (panel == "stats")
            if (auto p = hub::PanelStats::instance) p->OpenPanel();
        // The pay screens.
        if (panel == "shop") pay::ShopButton::Open();
        if (panel == "mail") pay::OpenMail::Open();
        if (panel == "payment") pay::WebPayManager::instance().RequestPay(1, nullptr);
        if (panel == "reward") pay::RewardView::Show(6100, "ima/Gem2");
        if (panel == "settings")
            if (auto* s = platform::GameObject::FindObjectOfType<presentation::SettingsScript>())
                s->OpenPanel();
        if (panel == "controls" && presentation::SettingsScript::editControls)
            presentation::SettingsScript::editControls();
        if (panel == "guide")
            core::SDialogManager::instance().OpenDialog<presentation::GuideView>();
        OpenBattlePanel(panel);
        OpenProgressPanel(panel);
        OpenGearPanel(panel);
        if (panel == "levels" || panel == "boss")
            if (auto p = hub::PanelSelectDiff::instance) p->OpenPanel();
        if (panel == "boss")
            if (auto p = hub::PanelAboutBoss::instance) p->OpenPanel();
        if (panel == "arena")
            if (auto p = hub::PanelArena::instance) p->OpenPanel();
        if (panel == "chest" || panel == "final") *dropped = DropChest(panel == "final");
    });
    if (panel != "chest" && panel != "final") return;
    // The chest opens as soon as it may: the final one half a second after it
    // landed, so it is seen coming down; an ordinary one with every gain it has.
    auto grounded = std::make_shared<int>(0);
    platform::Engine::AddFrameHook(platform::FramePhase::BeforeUpdate, [dropped, grounded] {
        battle::ChestScript* c = dropped->get();
        if (!c || c->isOpen) return;
        if (c->finalChest) {
            if (!c->isGrounded || ++*grounded < 30) return;
        } else {
            if (++*grounded < 2) return;  // started: its own rolls are drawn
            c->chance = 12;               // a potion, spare parts and both kinds of rune upgrades
            c->chanceParts = 36;
        }
        c->ChestOpen();
    });
}

}  // namespace app
