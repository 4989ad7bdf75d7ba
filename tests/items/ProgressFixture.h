/*
 * Provides the fixture and the value type for tests that spend and earn currencies through the
 * hub's panels. A test sets the balances, calls a panel through one of the fixture's pointers, and
 * compares Now with the Balances it expects. The balances are static state of core::Currency, so
 * the panels and the helpers here work on the same numbers.
 */
#pragma once
// The bag, the equipment panel and the upgrade, crafting, disassembly and rune
// panels on one object, as a hub has them, without their widgets; and the
// balances set as a player's would be.

#include <string>

#include "core/Currency.h"
#include "core/GameGPS.h"
#include "core/GameManager.h"
#include "items/GearUpgrade.h"
#include "items/Inventory.h"
#include "items/InventoryShop.h"
#include "items/PanelCraft.h"
#include "items/PanelDisassemble.h"
#include "items/PanelModifiers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "tests/items/ItemsTestSupport.h"

namespace itemstest {

struct Balances {
    float gold = 0;
    int spareParts = 0, runeUpgrade = 0, legEssence = 0;
};

class ProgressTest : public ItemsTest {
  protected:
    void SetUp() override {
        ItemsTest::SetUp();
        platform::Engine::Teardown();
        core::GameGPS::SetBool(items::InventoryShop::kFirstEnterKey, false);  // no starting gear
        auto* root = platform::GameObject::Create("Hub panels");
        root->SetActive(false);  // woken once every part is set, as a built scene is
        // Makes an empty child object to stand as a component's Panel. Each one must be assigned
        // before the root is activated, so that no component wakes without it.
        auto panel = [root](const char* name) {
            return platform::Ref<platform::GameObject>(
                platform::GameObject::Create(name, &root->transform()));
        };
        inv = root->AddComponent<items::Inventory>();
        shop = root->AddComponent<items::InventoryShop>();
        upgrade = root->AddComponent<items::GearUpgrade>();
        upgrade->Panel = panel("upgrade");
        craft = root->AddComponent<items::PanelCraft>();
        craft->Panel = panel("craft");
        disassemble = root->AddComponent<items::PanelDisassemble>();
        disassemble->Panel = panel("disassemble");
        runes = root->AddComponent<items::PanelModifiers>();
        runes->Panel = panel("runes");
        root->SetActive(true);
        Frame();
    }
    void TearDown() override {
        platform::Engine::Teardown();
        ItemsTest::TearDown();
    }
    static void Frame() { platform::Engine::Step(1.0f / 60); }
    // Replaces all four balances. A field left out of the braces takes its default, so Set({100})
    // also puts parts, runes and essence at 0.
    static void Set(const Balances& b) {
        core::Currency::gold = b.gold;
        core::Currency::spareParts = b.spareParts;
        core::Currency::runeUpgrade = b.runeUpgrade;
        core::Currency::legEssence = b.legEssence;
    }
    static Balances Now() {
        // The values are matched by position, so their order must follow the fields of Balances;
        // two swapped ints would still compile.
        return {core::Currency::gold, core::Currency::spareParts, core::Currency::runeUpgrade,
                core::Currency::legEssence};
    }
    static int Counter(const char* key) { return core::GameGPS::GetInt(key); }

    // The engine's objects own these components. The pointers are good only until Teardown, and
    // SetUp fills them anew for each test.
    items::Inventory* inv = nullptr;
    items::InventoryShop* shop = nullptr;
    items::GearUpgrade* upgrade = nullptr;
    items::PanelCraft* craft = nullptr;
    items::PanelDisassemble* disassemble = nullptr;
    items::PanelModifiers* runes = nullptr;
};

// Gold is compared exactly, without a tolerance, so expected amounts must be computed to the same
// float.
inline bool operator==(const Balances& a, const Balances& b) {
    return a.gold == b.gold && a.spareParts == b.spareParts && a.runeUpgrade == b.runeUpgrade &&
           a.legEssence == b.legEssence;
}
// Lets a failed comparison print the amounts by name; it must stay in this namespace for
// GoogleTest to find it.
inline std::ostream& operator<<(std::ostream& o, const Balances& b) {
    return o << "{gold " << b.gold << ", parts " << b.spareParts << ", runes " << b.runeUpgrade
             << ", essence " << b.legEssence << "}";
}

}  // namespace itemstest
