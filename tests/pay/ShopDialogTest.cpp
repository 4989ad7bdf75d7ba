// The gem shop as the player meets it: its lists, prices and buy buttons, its tabs and
// layout, and what it does while the catalogue has not come.

#include "pay/ShopDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameConfig.h"
#include "core/SDialogManager.h"
#include "core/SPlayer.h"
#include "core/UGUIExtensions.h"
#include "core/Util.h"
#include "pay/GeneralProductLisItem.h"
#include "pay/GeneralProductList.h"
#include "pay/ParamConfigs.h"
#include "pay/PayPages.h"
#include "pay/PaymentComponentDialog.h"
#include "pay/PurchaseController.h"
#include "pay/ShopButton.h"
#include "pay/ShopItemCfg.h"
#include "pay/Util.h"
#include "pay/WebPayManager.h"
#include "pay/currency/Currency.h"
#include "platform/engine/Config.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/services/DevelopmentStore.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "tests/pay/PayTestSupport.h"

namespace paytest {
namespace {

using core::SDialogManager;
using core::UGUIExtensions;
using pay::GeneralProductLisItem;
using pay::ShopDialog;
using platform::Transform;

// Asks the dialog manager afresh on each call, so a test does not keep hold of a dialog that has
// since been closed. The result can be null, so checks on closing test the pointer before
// isOpen().
std::shared_ptr<ShopDialog> Shop() {
    return SDialogManager::instance().GetDialog<ShopDialog>();
}

// The items a list of the open shop shows, in order.
std::vector<GeneralProductLisItem*> Items(const char* list) {
    std::vector<GeneralProductLisItem*> out;
    Transform* view = Shop()->panel()->Find(std::string("bg/lists/") + list);
    if (!view) return out;
    Transform* content = view->Find("Content");
    // Children without the item component are passed over. The pointers are plain ones into the
    // dialog's objects, so fetch them again after the shop has been closed or refilled.
    for (Transform* t : content->children())
        if (auto* item = t->gameObject()->GetComponent<GeneralProductLisItem>())
            out.push_back(item);
    return out;
}

// Puts the reference catalogue in place without a request. The JSON is saved first because
// ShopItemInit takes no argument and works from what is stored; the flag is then raised by hand,
// as a finished fetch would leave it. No event is emitted, so a dialog that is already open has to
// be told separately.
void UseCatalogue() {
    pay::Util::SaveLocalShopConfig(pay::ShopItemCfg::ReferenceJson());
    pay::Util::ShopItemInit();
    core::Util::ShopConfigInit = true;
}

class ShopTest : public PrefsTest {
  protected:
    void SetUp() override {
        PrefsTest::SetUp();
        pay::RegisterPayPages();
        // The gate counts its calls and answers false, so a press on a buy button ends there and
        // the count shows which way the purchase went: 1 after a web payment, 0 after one through
        // the store. It captures the fixture, so it is good only while the test runs.
        pay::PayAccount::Use({[] { return std::string("123456789"); }, [] { return std::string(); },
                              [this] {
                                  ++gateCalls;
                                  return false;  // stops short of the network
                              }});
        // Nowhere to reach: the catalogue comes from the store in these tests.
        pay::ParamConfigs c;
        c.h5_tss_url = "https://127.0.0.1:1";
        pay::ParamConfigs::Set(c);
    }
    void OpenShop() {
        pay::ShopButton::Open();
        StepFrames(3);
    }
    int gateCalls = 0;
};

TEST_F(ShopTest, TheGemTabListsFourPacksAndTheMedalTabThreeInOrder) {
    UseCatalogue();
    OpenShop();
    ASSERT_TRUE(Shop() && Shop()->isOpen());
    EXPECT_FALSE(Shop()->loading());
    auto gems = Items("gems");
    ASSERT_EQ(gems.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(gems[i]->data().ProductTitle, "Gem Pack " + std::to_string(i + 1));

    EXPECT_TRUE(Shop()->panel()->Find("bg/lists/gems")->gameObject()->activeSelf());
    // Find reaches inactive objects too, so finding the medal list says nothing about whether it
    // is visible; activeSelf does.
    EXPECT_FALSE(Shop()->panel()->Find("bg/lists/medals")->gameObject()->activeSelf());
    Shop()
        ->panel()
        ->Find("bg/tabs/medals")
        ->gameObject()
        ->GetComponent<platform::Button>()
        ->Press();
    StepFrames(3);
    EXPECT_EQ(Shop()->tab(), ShopDialog::Medals);
    auto medals = Items("medals");
    ASSERT_EQ(medals.size(), 3u);
    EXPECT_EQ(medals[0]->data().ItemImageName, "medal1");
    EXPECT_TRUE(Shop()->panel()->Find("bg/lists/medals")->gameObject()->activeSelf());
    EXPECT_FALSE(Shop()->panel()->Find("bg/lists/gems")->gameObject()->activeSelf());
}

TEST_F(ShopTest, GemPackTwoCostsTenDollarsAndItsButtonStartsAWebPaymentForGoodsOne) {
    UseCatalogue();
    OpenShop();
    GeneralProductLisItem* pack2 = Items("gems")[1];
    EXPECT_EQ(pack2->Price->text, "$10");
    EXPECT_EQ(pack2->PropCount->text, "6100");
    EXPECT_EQ(pack2->ProductDescribe->text, "Buy 6100 coins");
    ASSERT_NE(pack2->propIma->sprite, nullptr);
    EXPECT_EQ(pack2->propIma->sprite->name, "ima/Gem2");
    pack2->Buy->Press();
    EXPECT_EQ(gateCalls, 1) << "the web payment asks the purchase gate first";
}

struct PriceCase {
    const char* country;   // the stored currency country ("" for none)
    const char* currency;  // h5_currency of the pay server
    const char* pack1;     // Gem Pack 1, 5 dollars
    const char* pack2;     // Gem Pack 2, 10 dollars
};

class ShopPriceTest : public ShopTest, public testing::WithParamInterface<PriceCase> {};

TEST_P(ShopPriceTest, PricesShowInThePlayersCurrency) {
    // An empty country leaves the key unwritten, so that row covers a player with no stored
    // choice, not one with an empty code.
    if (*GetParam().country)
        platform::PlayerPrefs::SetString("_CurrencyCountryCode", GetParam().country);
    // Starts from the current configuration, not a blank one, so the unreachable address set by
    // the fixture stays in force while the currency changes.
    pay::ParamConfigs c = pay::ParamConfigs::instance();
    c.h5_currency = GetParam().currency;
    pay::ParamConfigs::Set(c);
    UseCatalogue();
    OpenShop();
    auto gems = Items("gems");
    ASSERT_EQ(gems.size(), 4u);
    EXPECT_EQ(gems[0]->Price->text, GetParam().pack1);
    EXPECT_EQ(gems[1]->Price->text, GetParam().pack2);
}

// country  pay currency  Gem Pack 1     Gem Pack 2
const PriceCase kPrices[] = {
    {"", "", "$5", "$10"},  {"US", "", "$5", "$10"},
    {"DE", "", "€4", "€8"}, {"JP", "", "¥525", "¥1050"},
    {"GB", "", "£4", "£8"}, {"US", "RUS", "500 \u20BD", "1000 \u20BD"},
};
// JP turns 5 dollars into ¥525, that is 105 to the dollar, and 10 dollars into ¥1050. The last row
// stores US and still expects roubles: the pay server's RUS outranks the player's country, and 5
// dollars become 500.
INSTANTIATE_TEST_SUITE_P(Countries, ShopPriceTest, testing::ValuesIn(kPrices));

TEST(RoublePrices, DollarsTurnIntoWholeRoublesTimesAHundred) {
    pay::ParamConfigs c;
    c.h5_currency = "RUS";
    pay::ParamConfigs::Set(c);
    // dollars  roubles
    const std::pair<double, double> cases[] = {
        {4.99, 499}, {5, 500}, {0.29, 29}, {0.015, 1}, {0, 0}};
    // Two rows pin down the rounding. In double arithmetic 0.29 * 100 falls just below 29, so bare
    // truncation would give 28 where 29 is expected. 0.015 * 100 is 1.5 and must give 1, so
    // rounding to the nearest whole number would be wrong too.
    for (const auto& [usd, rub] : cases)
        EXPECT_EQ(pay::WebPayManager::ToCurrencyWithUSD(usd), rub) << usd;
    // The switch is the exact text RUS. With RUB the amount comes back as it went in, neither
    // multiplied nor cut.
    c.h5_currency = "RUB";
    pay::ParamConfigs::Set(c);
    EXPECT_EQ(pay::WebPayManager::ToCurrencyWithUSD(4.99), 4.99);
}

TEST_F(ShopTest, WithStorePurchasesTheStoresPriceShowsAndBuyingGoesToTheStore) {
    core::GameConfig config = core::GameConfig::instance();
    config.IapModel = true;
    core::GameConfig::SetInstance(config);
    auto store = std::make_shared<platform::DevelopmentStore>();
    // The store's text differs from the catalogue's $10 in amount, comma and currency, so finding
    // it on the row proves where it came from.
    store->SetProduct("kurn.gem2", "9,99 €", 9.99, true, "EUR");
    platform::StorePurchase::Install(store);
    UseCatalogue();
    OpenShop();
    EXPECT_TRUE(Shop()->loading()) << "waits for the store";
    EXPECT_TRUE(Items("gems").empty());

    // The dialog is already open and is not opened again: its lists have to fill by themselves
    // once the controller is initialised.
    pay::PurchaseController::instance().Init();
    ASSERT_TRUE(StepUntil([] { return pay::PurchaseController::IsInitialized(); }));
    StepFrames(3);
    EXPECT_FALSE(Shop()->loading());
    auto gems = Items("gems");
    ASSERT_EQ(gems.size(), 4u);
    EXPECT_EQ(gems[1]->Price->text, "9,99 €");
    gems[1]->Buy->Press();
    EXPECT_EQ(store->PendingPurchases(), std::vector<std::string>{"kurn.gem2"});
    EXPECT_EQ(gateCalls, 0);
}

struct InsetCase {
    int width, height;
    float side, ends;
};

class ShopInsetTest : public ShopTest, public testing::WithParamInterface<InsetCase> {};

TEST_P(ShopInsetTest, ThePanelKeepsItsMarginsForTheScreensOrientation) {
    platform::Canvas::SetScreenSize(
        {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
    UseCatalogue();
    OpenShop();
    auto* bg = UGUIExtensions::FindCom<platform::RectTransform>(Shop()->panel(), "bg");
    ASSERT_NE(bg, nullptr);
    // offsetMax is measured from the top right corner, so a margin there is negative. On 1280 by
    // 720 the panel has offsetMin (200, 50) and offsetMax (-200, -50); on 720 by 1280 the two
    // figures change places.
    EXPECT_EQ(bg->offsetMin().x, GetParam().side);
    EXPECT_EQ(bg->offsetMax().x, -GetParam().side);
    EXPECT_EQ(bg->offsetMin().y, GetParam().ends);
    EXPECT_EQ(bg->offsetMax().y, -GetParam().ends);
    // The screen size is static and would carry over into later tests, so the override is taken
    // back.
    platform::Canvas::SetScreenSize({0, 0});
}

// width  height  left/right  top/bottom
const InsetCase kInsets[] = {
    {1280, 720, 200, 50},
    {720, 1280, 50, 200},
};
INSTANTIATE_TEST_SUITE_P(Screens, ShopInsetTest, testing::ValuesIn(kInsets));

TEST_F(ShopTest, ListsFillOnceWhenTheCatalogueArrivesLater) {
    OpenShop();
    EXPECT_TRUE(Shop()->loading());
    UseCatalogue();
    // UseCatalogue only puts the data in place; the open dialog learns of it from this event. It
    // is sent twice on purpose: a dialog that appended rows each time would show eight gem packs
    // instead of four.
    core::SPlayer::listener.EmitEvent(core::SPlayer::EventType::OnGetShopConfigFinish);
    core::SPlayer::listener.EmitEvent(core::SPlayer::EventType::OnGetShopConfigFinish);
    StepFrames(3);
    EXPECT_FALSE(Shop()->loading());
    EXPECT_EQ(Items("gems").size(), 4u);
}

// The network comes back: the real server answers a retry.
class ShopRetryTest : public PayServerTest {};

TEST_F(ShopRetryTest, WithoutACatalogueThePlayerCanCloseAndTryAgain) {
    pay::RegisterPayPages();
    // No way through to the server yet (its certificate is not trusted).
    const std::string ca = platform::Config::GetString("net.ca_file");
    platform::Config::SetString("net.ca_file", "");
    pay::ShopButton::Open();
    ASSERT_TRUE(Shop()->loading());
    Transform* retry = UGUIExtensions::FindChildByName(Shop()->panel(), "retry");
    ASSERT_NE(retry, nullptr);
    EXPECT_FALSE(retry->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return retry->gameObject()->activeSelf(); }));
    EXPECT_TRUE(Shop()->loading()) << "the icon stays while nothing is known";

    // The button asks again; it fails again the same way.
    retry->gameObject()->GetComponent<platform::Button>()->Press();
    // The press must hide the button at once. Otherwise the next wait would be met by the first
    // failure and prove nothing about a second request.
    EXPECT_FALSE(retry->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return retry->gameObject()->activeSelf(); }));

    // Closing works without a catalogue.
    Shop()->panel()->Find("bg/closeBtn")->gameObject()->GetComponent<platform::Button>()->Press();
    EXPECT_FALSE(Shop() && Shop()->isOpen());

    // The network is back: opening again asks again, and the shop fills.
    platform::Config::SetString("net.ca_file", ca);
    pay::ShopButton::Open();
    ASSERT_TRUE(StepUntil([] { return !Shop()->loading(); }));
    StepFrames(3);
    EXPECT_EQ(Items("gems").size(), 4u);
    // Looked up again, since the pointer taken before the close may belong to a dialog that no
    // longer exists.
    EXPECT_FALSE(
        UGUIExtensions::FindChildByName(Shop()->panel(), "retry")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace paytest
