// The gear screens as the hub builds them, reached with a player's taps: each hub
// button opens its panel and its close button hides it; an upgrade and a
// disassembly go through the buttons the player sees.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ControlNames.h"
#include "core/Currency.h"
#include "items/GearUpgrade.h"
#include "items/Inventory.h"
#include "items/InventoryShop.h"
#include "items/ItemCatalogue.h"
#include "items/ItemWords.h"
#include "items/PanelCraft.h"
#include "items/PanelDisassemble.h"
#include "items/PanelModifiers.h"
#include "platform/ui/Canvas.h"
#include "tests/scenes/GameRun.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;
using items::ItemCatalogue;
using items::ItemKey;

class GearViews : public testing::Test {
  protected:
    void SetUp() override {
        Canvas::SetScreenSize({1280, 720});
        gamerun::Start(dir.path());
        ASSERT_TRUE(gamerun::RunUntilScene(core::kHubScene));
        gamerun::Frames(2);
    }
    void TearDown() override {
        gamerun::Kill();
        Canvas::SetScreenSize({0, 0});
        Paths::SetDataDir({});
    }
    static void TapAt(const std::string& path) {
        const Vec2 p = gamerun::Point(path);
        ASSERT_GE(p.x, 0) << "no " << path;
        gamerun::Tap(p);
        gamerun::Frames(20);  // past the pop-in
    }
    testsupport::TempDir dir;
};

struct PanelCase {
    const char* name;
    std::vector<std::string> taps;  // what the player taps to open it
    const char* closeButton;        // the panel's own
    std::function<bool()> shown;
};

class GearPanelTest : public GearViews, public testing::WithParamInterface<PanelCase> {};

TEST_P(GearPanelTest, TheHubButtonOpensItAndItsCloseButtonHidesIt) {
    const PanelCase& c = GetParam();
    ASSERT_FALSE(c.shown());
    for (const std::string& tap : c.taps) TapAt(tap);
    EXPECT_TRUE(c.shown());
    TapAt(c.closeButton);
    EXPECT_FALSE(c.shown());
}

INSTANTIATE_TEST_SUITE_P(
    Hub, GearPanelTest,
    testing::Values(
        // panel, the taps that open it, its close button, whether it is shown
        PanelCase{"Upgrade",
                  {"HubCanvas/UpgradeButton"},
                  "GearUpgrade/Panel/frame/close",
                  [] { return items::GearUpgrade::isOpen && items::Inventory::Active; }},
        PanelCase{"Craft",
                  {"HubCanvas/CraftButton"},
                  "PanelCraft/Panel/frame/close",
                  [] { return items::PanelCraft::instance->isShown(); }},
        // the rune choice from the level select's socket
        PanelCase{
            "Runes",
            {std::string("HubCanvas/") + core::controls::kLevelSelect, core::controls::kRuneSocket},
            "PanelModifiers/Panel/frame/close",
            [] { return items::PanelModifiers::instance->isShown(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GearViews, AnUpgradeThroughTheButtonsRaisesThePieceAndPays) {
    ASSERT_TRUE(ItemCatalogue::GetEquip("WingedHelm", 4, "Helmet", ""));  // rare
    core::Currency::PlusGold(500);
    core::Currency::PlusRuneUpgrade(100);
    const float gold = core::Currency::gold;
    const int runes = core::Currency::runeUpgrade;
    TapAt("HubCanvas/UpgradeButton");
    items::Inventory::Focus(ItemKey("WingedHelm", 4));  // the tap on the piece in the bag
    gamerun::Frames(1);
    TapAt(std::string("GearUpgrade/Panel/frame/") + core::controls::kUpgradeTry);
    // Level 4 always succeeds: the level-5 piece replaces it, the bag closes.
    EXPECT_TRUE(items::Inventory::CheckItem(ItemKey("WingedHelm", 5)));
    EXPECT_FALSE(items::Inventory::CheckItem(ItemKey("WingedHelm", 4)));
    EXPECT_FALSE(items::GearUpgrade::isOpen);
    EXPECT_FLOAT_EQ(core::Currency::gold, gold - items::GearUpgrade::PriceGold(1, 4));
    EXPECT_EQ(core::Currency::runeUpgrade, runes - items::GearUpgrade::PriceRunes(1, 4));
}

TEST_F(GearViews, TheCardsDisassembleButtonAsksThenTakesThePieceApart) {
    ASSERT_TRUE(ItemCatalogue::GetEquip("DragonCrown", 9, "Helmet", ""));  // legendary
    const int parts = core::Currency::spareParts;
    const int essence = core::Currency::legEssence;
    gamerun::Tap(gamerun::Point("HubCanvas/BagButton"));
    items::InventoryShop::internal->ItemInfo(ItemKey("DragonCrown", 9));
    gamerun::Frames(2);
    TapAt(std::string("Inventory_Parent/Card/") + core::controls::kDisassemble);
    ASSERT_TRUE(items::PanelDisassemble::instance->isShown());
    EXPECT_TRUE(items::Inventory::CheckItem(ItemKey("DragonCrown", 9))) << "asked first";
    TapAt(std::string("PanelDisassemble/Panel/frame/") + core::controls::kDisassembleConfirm);
    EXPECT_FALSE(items::PanelDisassemble::instance->isShown());
    EXPECT_FALSE(items::Inventory::CheckItem(ItemKey("DragonCrown", 9)));
    EXPECT_EQ(core::Currency::spareParts, parts + 65);
    EXPECT_EQ(core::Currency::legEssence, essence + 1);
}

}  // namespace
