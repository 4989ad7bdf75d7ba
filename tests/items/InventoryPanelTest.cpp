// The bag panel under a real pointer: icons are pressed, dragged and dropped
// as a player's finger does, through the UI's events.

#include <gtest/gtest.h>

#include "items/BagIconView.h"
#include "items/Inventory.h"
#include "items/InventoryDrop.h"
#include "items/InventoryPanel.h"
#include "items/InventoryShop.h"
#include "items/ItemCatalogue.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/platform/ui/UITestScene.h"

namespace {

using namespace uitest;
using items::BagIconView;
using items::Inventory;
using items::InventoryDrop;
using items::InventoryShop;

class InventoryPanelTest : public itemstest::ItemsTest {
  protected:
    void SetUp() override {
        ItemsTest::SetUp();
        Engine::Teardown();
        Canvas::SetScreenSize({1280, 720});
        core::GameGPS::SetBool(items::InventoryShop::kFirstEnterKey, false);  // no starting gear
        root = items::BuildInventoryPanel();
        GameObject::Create("DropPoint")->AddComponent<InventoryDrop>()->world = false;
        Frame();
        items::ItemCatalogue::GetEquip("RareArmor", 1, "Armor", "");  // (0, 0), 2 x 3
        Inventory::AddItem("HealthPotion", 4);                        // (2, 0) beside the first
        items::OpenInventory();
        for (int i = 0; i < 20; ++i) Frame();  // the pop-in settles
    }
    void TearDown() override {
        Input::FeedReleaseAll();
        Engine::Teardown();
        Canvas::SetScreenSize({0, 0});
        ItemsTest::TearDown();
    }
    // The icon object drawn for a key of a kind, or nullptr.
    BagIconView* IconView(const std::string& key, BagIconView::Kind kind) const {
        for (auto* v : root->GetComponentsInChildren<BagIconView>())
            if (v->item == key && v->kind == kind) return v;
        return nullptr;
    }
    Vec2 CellCenter(int x, int y) const {
        Rect g = root->transform()
                     .Find("Bag/grid")
                     ->gameObject()
                     ->GetComponent<RectTransform>()
                     ->screenRect();
        float cell = g.width / 7;
        return {g.x + (x + 0.5f) * cell, g.y + (y + 0.5f) * cell};
    }
    const items::InventoryIcon& Icon(const std::string& key) const {
        return Inventory::pIcon()[Inventory::bag().FindStack(key)];
    }
    GameObject* root = nullptr;
};

TEST_F(InventoryPanelTest, DraggingAnIconMovesItToTheCellsUnderIt) {
    ASSERT_NE(IconView("RareArmor[1]", BagIconView::Kind::Bag), nullptr);
    // Taken by its middle cell (0, 1), let go over (4, 2): its corner lands on (4, 1).
    DragMouse(CellCenter(0, 1), CellCenter(4, 2));
    Frame();
    EXPECT_EQ(Icon("RareArmor[1]").x, 4);
    EXPECT_EQ(Icon("RareArmor[1]").y, 1);
    EXPECT_FALSE(items::Inventory::internal->dragging());
    // The redrawn icon sits there, and no copy is left in the hand.
    auto* v = IconView("RareArmor[1]", BagIconView::Kind::Bag);
    ASSERT_NE(v, nullptr);
    Vec2 c = CenterOf(v->gameObject());
    EXPECT_NEAR(c.x, (CellCenter(4, 1).x + CellCenter(5, 1).x) / 2, 1.0f);
    EXPECT_NEAR(c.y, CellCenter(4, 2).y, 1.0f);
    EXPECT_EQ(root->transform().Find("overlap")->childCount(), 0);
    // Onto the potions: it goes back.
    DragMouse(CellCenter(4, 1), CellCenter(2, 0));
    Frame();
    EXPECT_EQ(Icon("RareArmor[1]").x, 4);
}

TEST_F(InventoryPanelTest, ATapShowsTheCardAndDroppingAStackAsksHowMany) {
    Click(CellCenter(2, 0));
    Frame();
    ASSERT_TRUE(InventoryShop::internal->card.shown);
    EXPECT_EQ(InventoryShop::internal->card.title, "Health Potion");
    InventoryShop::internal->CloseCard();
    // Out of the grid, over the left panel: four potions, so the dialog asks.
    DragMouse(CellCenter(2, 0), {300, 360});
    Frame();
    ASSERT_TRUE(Inventory::internal->isDrop);
    GameObject* dialog = root->transform().Find("DropDialog")->gameObject();
    ASSERT_TRUE(dialog->activeInHierarchy());
    Click(CenterOf(dialog->transform().Find("frame/applyDrop")->gameObject()));
    Frame();
    EXPECT_FALSE(Inventory::internal->isDrop);
    EXPECT_EQ(Inventory::CountItem("HealthPotion"), 3);
    EXPECT_EQ(InventoryDrop::CountHere("HealthPotion"), 1);
    // From the ground tray back onto a free cell: it joins its stack.
    auto* ground = IconView("HealthPotion", BagIconView::Kind::Ground);
    ASSERT_NE(ground, nullptr);
    DragMouse(CenterOf(ground->gameObject()), CellCenter(6, 4));
    Frame();
    EXPECT_EQ(Inventory::CountItem("HealthPotion"), 4);
    EXPECT_EQ(InventoryDrop::CountHere("HealthPotion"), 0);
}

TEST_F(InventoryPanelTest, BesideTheMerchantATapOffersTheStackForSale) {
    items::OpenMerchant();
    Frame();
    ASSERT_TRUE(InventoryShop::Active);
    EXPECT_TRUE(root->transform().Find("Merchant")->gameObject()->activeInHierarchy());
    EXPECT_FALSE(root->transform().Find("PersEquip")->gameObject()->activeInHierarchy());
    Click(CellCenter(2, 0));
    Frame();
    ASSERT_TRUE(InventoryShop::isShop);
    EXPECT_TRUE(InventoryShop::internal->merchant.deal().fromBag);
    EXPECT_EQ(InventoryShop::internal->shopCard.applyLabel, "Sell");
    GameObject* deal = root->transform().Find("Deal")->gameObject();
    ASSERT_TRUE(deal->activeInHierarchy());
    const int money = Inventory::Money;
    Click(CenterOf(deal->transform().Find("apply")->gameObject()));
    Frame();
    EXPECT_EQ(Inventory::CountItem("HealthPotion"), 3);
    EXPECT_EQ(Inventory::Money, money + 12);
    items::CloseInventory();
    Frame();
    EXPECT_FALSE(InventoryShop::Active);
    EXPECT_FALSE(Inventory::Active);
}

}  // namespace
