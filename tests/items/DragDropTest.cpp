/*
 * Checks moving items between the bag's grid and the ground. DragTest works on a bag of known
 * layout: BeginDrag or BeginGroundDrag takes an icon or a unit in the hand, and EndDrag decides
 * from the target whether it is placed, stacked, returned, dropped or handed to the drop dialog.
 * GroundTest loads a hub and a battle scene to follow dropped units, which belong to the scene
 * they fell in, outlast a restart and come back by walking onto them or tapping them. Counts in
 * the bag and on the ground are compared together, so a unit lost or doubled on the way shows up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/SceneNames.h"
#include "items/Inventory.h"
#include "items/InventoryDrop.h"
#include "items/InventoryShop.h"
#include "items/ItemCatalogue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "presentation/UIScript.h"
#include "tests/items/ItemsTestSupport.h"

namespace {

using items::Inventory;
using items::InventoryDrop;
using items::ItemCatalogue;
using Release = Inventory::Release;

// Stands in for opening the merchant by setting the flag alone. It is static and outlives a test,
// so whoever turns it on has to turn it off.
void SetMerchantShown(bool on) {
    items::InventoryShop::Active = on;
}

class DragTest : public itemstest::ItemsTest {
  protected:
    // The order of the grants fixes the layout the tests rely on: armour in columns 0 and 1,
    // potions in 2, sword in 3, helmet in 4 and 5. Column 6 stays free. Adding, removing or
    // reordering a grant shifts the expected cells.
    void SetUp() override {
        ItemsTest::SetUp();
        platform::Engine::Teardown();
        inv = platform::GameObject::Create("Inventory_Parent")->AddComponent<Inventory>();
        platform::Engine::Step(0.016f);
        // Row 0: a 2 x 3 armour, five potions, a 1 x 3 sword, a 2 x 1 helmet.
        ItemCatalogue::GetEquip("RareArmor", 1, "Armor", "");
        Inventory::AddItem("HealthPotion", 5);
        ItemCatalogue::GetEquip("RareSword", 1, "Weapon", "Sword");
        ItemCatalogue::GetEquip("RareHelmet2", 1, "Helmet", "");
    }
    void TearDown() override {
        platform::Engine::Teardown();
        ItemsTest::TearDown();
    }
    // Looks the icon up afresh by key and returns null once it has left the bag. The pointer leads
    // into the live list, so fetch it again after a change to the bag.
    static const items::InventoryIcon* Icon(const std::string& key) {
        int i = Inventory::bag().FindStack(key);
        return i < 0 ? nullptr : &Inventory::pIcon()[i];
    }
    // The item has to be in the bag; a missing key is not handled here.
    static uint64_t Id(const std::string& key) { return Icon(key)->id; }
    Inventory* inv = nullptr;
};

// One release of one icon: what is dragged, where it is let go, and what bag and ground should
// hold afterwards.
struct ReleaseCase {
    const char* name;
    const char* item;
    bool merchantShown;
    Inventory::DropTarget at;
    Release want;
    int x, y;      // where the icon is afterwards; -1: it left the bag
    int onGround;  // units of it on the ground afterwards
};

class DragReleaseTest : public DragTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(DragReleaseTest, LandsOnFreeCellsOrGoesBackOrOut) {
    const ReleaseCase& c = GetParam();
    SetMerchantShown(c.merchantShown);
    // A copy, not a pointer, because the drag changes the live icon and may remove it; the count
    // is compared with this copy later.
    const items::InventoryIcon before = *Icon(c.item);
    ASSERT_TRUE(inv->BeginDrag(before.id));
    // While it is in the hand the icon stays in the list but is marked as outside the grid.
    EXPECT_FALSE(Icon(c.item)->isInside);
    EXPECT_EQ(inv->EndDrag(c.at), c.want);
    EXPECT_FALSE(inv->dragging());
    const items::InventoryIcon* after = Icon(c.item);
    if (c.x < 0) {
        EXPECT_EQ(after, nullptr);
    } else {
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(after->isInside);
        EXPECT_EQ(after->x, c.x);
        EXPECT_EQ(after->y, c.y);
        EXPECT_EQ(after->counter, before.counter);
        // The grid's cell has to name the item too, so the icon's position and the occupied cells
        // cannot drift apart.
        EXPECT_EQ(Inventory::bag().cell(c.x, c.y).item, c.item);
    }
    EXPECT_EQ(InventoryDrop::CountHere(c.item), c.onGround);
    // A stack let go outside is not dropped yet: the icon returns to its cells and the dialog
    // opens to ask for a number.
    EXPECT_EQ(inv->isDrop, c.want == Release::DropDialog);
    // Put back because the flag is shared by the tests that follow.
    SetMerchantShown(false);
}

// The grid is 7 columns by 5 rows. Armour (2 x 3) at 5, 2 fills columns 5 and 6 and rows 2 to 4,
// an exact fit, while x = 6 would need a column 7. The sword, 3 high, at y = 3 would need a row 5.
// Armour at x = 1 covers its own old column 1, which is free while it is in the hand, and column
// 2, where the potions lie, so it goes back.
INSTANTIATE_TEST_SUITE_P(
    Releases, DragReleaseTest,
    ::testing::Values(
        // name, item, merchant shown, target (over the grid, x, y), result, x, y, on the ground
        ReleaseCase{"ToFreeCells", "RareArmor[1]", false, {true, 5, 2}, Release::Placed, 5, 2, 0},
        ReleaseCase{
            "OntoAnotherIcon", "RareArmor[1]", false, {true, 2, 0}, Release::Returned, 0, 0, 0},
        ReleaseCase{
            "HalfOntoAnotherIcon", "RareArmor[1]", false, {true, 1, 0}, Release::Returned, 0, 0, 0},
        ReleaseCase{
            "PastTheGridsEdge", "RareArmor[1]", false, {true, 6, 0}, Release::Returned, 0, 0, 0},
        ReleaseCase{
            "PastTheGridsBottom", "RareSword[1]", false, {true, 3, 3}, Release::Returned, 3, 0, 0},
        ReleaseCase{"OutsideTheLastUnit",
                    "RareHelmet2[1]",
                    false,
                    {false, 0, 0},
                    Release::Dropped,
                    -1,
                    -1,
                    1},
        ReleaseCase{
            "OutsideAStack", "HealthPotion", false, {false, 0, 0}, Release::DropDialog, 2, 0, 0},
        ReleaseCase{"OutsideBesideTheMerchant",
                    "RareHelmet2[1]",
                    true,
                    {false, 0, 0},
                    Release::Returned,
                    4,
                    0,
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTest, ShowingTheBagClearsTheHudMark) {
    using presentation::UIScript;
    UIScript::isNotifInventory = true;
    inv->Show(true);  // for the upgrade panel
    EXPECT_FALSE(UIScript::isNotifInventory);
    inv->Hide();
    // Set again so that the second way of showing the bag has to clear the mark itself.
    UIScript::isNotifInventory = true;
    inv->Show(false);
    EXPECT_FALSE(UIScript::isNotifInventory);
}

TEST_F(DragTest, TheBagKeyTogglesItButNotOverTheDropDialog) {
    // Down and up are fed in separate frames, so that the next call is seen as a new press and not
    // as a key still held.
    auto press = [] {
        platform::Input::FeedKey(platform::KeyCode::I, true);
        platform::Engine::Step(0.016f);
        platform::Input::FeedKey(platform::KeyCode::I, false);
        platform::Engine::Step(0.016f);
    };
    press();
    EXPECT_TRUE(Inventory::Active);
    inv->ShowDrop(Id("HealthPotion"));
    press();
    EXPECT_TRUE(Inventory::Active) << "the dialog keeps the bag open";
    // Once the dialog is closed the same key works again, which shows that the dialog was what
    // blocked it.
    inv->DropCancel();
    press();
    EXPECT_FALSE(Inventory::Active);
}

TEST_F(DragTest, TheDropDialogDropsTheChosenUnits) {
    inv->ShowDrop(Id("HealthPotion"));
    ASSERT_TRUE(inv->isDrop);
    EXPECT_EQ(inv->dropCount, 1);
    EXPECT_EQ(inv->dropMax, 5);
    // The slider's value is held between 1 and the stack's size: 0 becomes 1 and 9 becomes 5.
    inv->DropSlider(0);
    EXPECT_EQ(inv->dropCount, 1);
    inv->DropSlider(9);
    EXPECT_EQ(inv->dropCount, 5);
    inv->DropSlider(3);
    inv->Hide();  // the open dialog keeps the bag
    EXPECT_TRUE(inv->isDrop);
    inv->DropApply();
    EXPECT_FALSE(inv->isDrop);
    // Three of the five units were dropped, so the bag keeps 2 and the ground holds 3.
    EXPECT_EQ(Inventory::CountItem("HealthPotion"), 2);
    EXPECT_EQ(InventoryDrop::CountHere("HealthPotion"), 3);
    inv->ShowDrop(Id("HealthPotion"));
    inv->DropSlider(2);
    // Cancelling after a choice was made must drop nothing: the bag still has 2.
    inv->DropCancel();
    EXPECT_EQ(Inventory::CountItem("HealthPotion"), 2);
    // The whole stack: the icon goes.
    inv->ShowDrop(Id("HealthPotion"));
    inv->DropSlider(2);
    inv->DropApply();
    EXPECT_FALSE(Inventory::CheckItem("HealthPotion"));
    // The ground adds up over several drops: 3 from before and the last 2.
    EXPECT_EQ(InventoryDrop::CountHere("HealthPotion"), 5);
}

TEST_F(DragTest, NothingRepacksWhileAnIconIsInTheHand) {
    ASSERT_TRUE(inv->BeginDrag(Id("RareArmor[1]")));
    // Sort and Show would both lay the icons out again; with one in the hand they must leave it
    // there, or it would be in two places at once.
    inv->Sort();
    inv->Show(false);
    EXPECT_FALSE(Icon("RareArmor[1]")->isInside) << "a re-pack would have put it down";
    EXPECT_FALSE(inv->BeginDrag(Id("HealthPotion"))) << "one icon in the hand at a time";
    EXPECT_EQ(inv->EndDrag({true, 5, 2}), Release::Placed);
    inv->Hide();  // a re-pack now: first fit in the bag's order
    // The armour was put down at column 5, but it comes first in the bag's order, so the re-pack
    // moves it back to column 0.
    EXPECT_EQ(Icon("RareArmor[1]")->x, 0);
}

TEST_F(DragTest, AUnitFromTheGroundLandsJoinsItsStackOrStaysThere) {
    // Records the messages shown to the player, so that a refused drop can be told from an
    // ordinary return.
    itemstest::Hud hud;
    // Two units for four drags: two returns leave both on the ground, the placed one leaves 1 and
    // the stacked one leaves 0.
    InventoryDrop::DropItem("RareBow[2]", 2);
    ASSERT_TRUE(inv->BeginGroundDrag("RareBow[2]"));
    EXPECT_EQ(inv->EndDrag({false, 0, 0}), Release::Returned);
    EXPECT_EQ(InventoryDrop::CountHere("RareBow[2]"), 2);
    ASSERT_TRUE(inv->BeginGroundDrag("RareBow[2]"));
    EXPECT_EQ(inv->EndDrag({true, 2, 0}), Release::Returned) << "onto the potions";
    ASSERT_TRUE(inv->BeginGroundDrag("RareBow[2]"));
    EXPECT_EQ(inv->EndDrag({true, 6, 0}), Release::Placed);
    EXPECT_EQ(Icon("RareBow[2]")->x, 6);
    // The second bow finds its key already in the bag, so it raises that stack's count and the
    // target cell does not matter.
    ASSERT_TRUE(inv->BeginGroundDrag("RareBow[2]"));
    EXPECT_EQ(inv->EndDrag({true, 0, 4}), Release::Stacked) << "joins the stack wherever it lands";
    EXPECT_EQ(Inventory::CountItem("RareBow[2]"), 2);
    EXPECT_EQ(InventoryDrop::CountHere("RareBow[2]"), 0);
    EXPECT_FALSE(inv->BeginGroundDrag("RareBow[2]")) << "nothing left there";
    EXPECT_EQ(hud.Shown(), "") << "no refusal so far";
    // A full stack takes no more: the unit stays on the ground.
    Inventory::AddItem("HealthPotion", 94);
    InventoryDrop::DropItem("HealthPotion", 1);
    ASSERT_TRUE(inv->BeginGroundDrag("HealthPotion"));
    EXPECT_EQ(inv->EndDrag({true, 6, 4}), Release::Returned);
    EXPECT_EQ(Inventory::CountItem("HealthPotion"), 99);
    EXPECT_EQ(InventoryDrop::CountHere("HealthPotion"), 1);
    EXPECT_EQ(hud.Shown(), Inventory::kBagFullAlert);
}

// ---- the ground of each scene ----

class GroundTest : public itemstest::ItemsTest {
  protected:
    // Registers two small scenes in place of the game's own. The hub has just a drop point; the
    // battle also has a hero, a camera and a drop point that follows the hero by tag. Neither
    // holds a bag component, so the bag is loaded by hand at the end.
    void SetUp() override {
        ItemsTest::SetUp();
        platform::Engine::Teardown();
        using namespace platform;
        SceneManager::RegisterScene(core::kHubScene, [] {
            GameObject::Create("DropPoint")->AddComponent<InventoryDrop>()->world = false;
        });
        SceneManager::RegisterScene(core::kBattleScene, [] {
            auto* hero = GameObject::Create("Hero");
            hero->tag = "Player";
            // The body is dynamic so that a test can walk the hero by setting its velocity, and
            // the collider gives him a size to touch pickups with.
            hero->AddComponent<Rigidbody2D>(
                Rigidbody2DDef{.bodyType = RigidbodyType2D::Dynamic, .fixedRotation = true});
            hero->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.35f});
            // Needed by the tapping test, which turns a pickup's world position into a screen
            // point through the main camera.
            auto* cam = GameObject::Create("Main Camera");
            cam->tag = "MainCamera";
            cam->transform().localPosition = {0, 0, -10};
            cam->AddComponent<Camera>();
            GameObject::Create("DropPoint")->AddComponent<InventoryDrop>()->followTag = "Player";
        });
        Inventory::EnsureLoaded();
    }
    void TearDown() override {
        platform::Engine::Teardown();
        ItemsTest::TearDown();
    }
    // The extra frames let the scene's objects start, and with them the drop point, before a test
    // drops or counts anything.
    static void Load(const char* scene) {
        platform::SceneManager::LoadScene(scene);
        Frames(2);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) platform::Engine::Step(1.0f / 60);
    }
    // Finds a pickup by its object name, which is built from the item's key. Null means that none
    // lies in the scene, and tests use that as proof that it is gone.
    static platform::GameObject* Pickup(const std::string& key) {
        return platform::GameObject::Find("Pickup " + key);
    }
};

TEST_F(GroundTest, AUnitLiesInTheSceneItFellInAlsoAfterARestart) {
    Load(core::kBattleScene);
    InventoryDrop::DropItem("HealthPotion", 2);
    Load(core::kHubScene);
    EXPECT_EQ(InventoryDrop::CountHere("HealthPotion"), 0) << "it lies in the dungeon";
    InventoryDrop::DropItem("RareShield[1]", 1);
    EXPECT_EQ(InventoryDrop::CountHere("RareShield[1]"), 1);
    // Simulates a new start of the game, so what is counted afterwards has to come from storage.
    Restart();
    Inventory::EnsureLoaded();
    Load(core::kHubScene);
    EXPECT_EQ(InventoryDrop::CountHere("RareShield[1]"), 1);
    EXPECT_EQ(InventoryDrop::CountHere("HealthPotion"), 0);
    EXPECT_TRUE(InventoryDrop::PickUpHere("RareShield[1]"));
    EXPECT_EQ(Inventory::CountItem("RareShield[1]"), 1);
    // The potions fell before the restart and in the other scene, so this covers both at once.
    Load(core::kBattleScene);
    EXPECT_EQ(InventoryDrop::CountHere("HealthPotion"), 2);
}

TEST_F(GroundTest, TheHeroPicksUpWhatHeWalksOntoButNotWhatFellUnderHim) {
    Load(core::kBattleScene);
    auto* hero = platform::GameObject::FindWithTag("Player");
    InventoryDrop::DropItem("RareSword[4]", 1);
    Frames(4);
    platform::GameObject* pick = Pickup("RareSword[4]");
    ASSERT_NE(pick, nullptr);
    // Copied, because the pickup is destroyed once the hero reaches it while the loop still steers
    // by this position.
    const platform::Vec3 at = pick->transform().localPosition;
    // The hero stands at the origin, so the length of the position is the distance to him; 0.65 to
    // 0.95 is accepted.
    EXPECT_NEAR(std::hypot(at.x, at.y), 0.8f, 0.15f) << "beside the hero, not under him";
    // Walk onto it.
    auto* body = hero->GetComponent<platform::Rigidbody2D>();
    // Walks at four times the remaining distance, about 3.2 units a second at first, and stops
    // once the pickup is gone. The limit of 90 frames, 1.5 seconds, keeps a failure from looping
    // for ever.
    for (int i = 0; i < 90 && Pickup("RareSword[4]"); ++i) {
        const platform::Vec3 h = hero->transform().localPosition;
        body->SetVelocity({(at.x - h.x) * 4, (at.y - h.y) * 4});
        Frames(1);
    }
    EXPECT_EQ(Inventory::CountItem("RareSword[4]"), 1);
    EXPECT_EQ(InventoryDrop::CountHere("RareSword[4]"), 0);
    EXPECT_EQ(Pickup("RareSword[4]"), nullptr);
    // A piece laid where the hero stands waits until he has stepped off it.
    auto* drop = InventoryDrop::instance.get();
    // No spread puts the piece exactly where the hero stands, and the zero velocity below keeps
    // him from stepping off it.
    drop->spread = 0;
    body->SetVelocity({0, 0});
    InventoryDrop::DropItem("RareShield[2]", 1);
    // Long enough for a pickup by touch to happen if it were going to.
    Frames(10);
    EXPECT_NE(Pickup("RareShield[2]"), nullptr);
    EXPECT_EQ(Inventory::CountItem("RareShield[2]"), 0);
}

TEST_F(GroundTest, TappingAPickupPicksItUpAndAFullBagLeavesItThere) {
    Load(core::kBattleScene);
    InventoryDrop::DropItem("HealthPotion", 3);
    Frames(4);
    platform::GameObject* pick = Pickup("HealthPotion");
    ASSERT_NE(pick, nullptr);
    // Added after the drop: 98 leaves room for one more of the three potions on the ground.
    Inventory::AddItem("HealthPotion", 98);
    // Presses and releases at the pickup's place on the screen, one frame each. It uses the
    // pointer found above, so the pickup must still exist at each tap; the partial pickup leaves
    // it in place for the second one.
    auto tap = [&] {
        const platform::Vec3 s =
            platform::Camera::main()->WorldToScreenPoint(pick->transform().localPosition);
        platform::Input::FeedPointer({s.x, s.y}, 0, true);
        Frames(1);
        platform::Input::FeedPointer({s.x, s.y}, 0, false);
        Frames(1);
    };
    tap();
    EXPECT_EQ(Inventory::CountItem("HealthPotion"), 99);
    EXPECT_EQ(InventoryDrop::CountHere("HealthPotion"), 2) << "what the stack could not take";
    EXPECT_NE(Pickup("HealthPotion"), nullptr);
    // 99 - 5 = 94 makes room for the remaining two, which gives 96 after the next tap.
    Inventory::UseItem("HealthPotion", 5);
    tap();
    EXPECT_EQ(Inventory::CountItem("HealthPotion"), 96);
    // One more frame for the emptied pickup to disappear.
    Frames(1);
    EXPECT_EQ(Pickup("HealthPotion"), nullptr);
}

}  // namespace
