// Store purchases through the development store: start-up with its retries, prices,
// purchases credited once and completed, the test product, and refusals.

#include "pay/PurchaseController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Currency.h"
#include "core/GameConfig.h"
#include "core/SPlayer.h"
#include "pay/SGameDataManager.h"
#include "pay/ShopItemCfg.h"
#include "pay/Util.h"
#include "platform/services/DevelopmentStore.h"
#include "tests/pay/PayTestSupport.h"
#include "tests/support/LogCapture.h"

namespace paytest {
namespace {

using pay::PurchaseController;
using platform::DevelopmentStore;

class StoreTest : public PrefsTest {
  protected:
    // The catalogue, the configuration and the store are all in place before a test calls Start.
    // The configuration is a copy, so a change counts only after SetInstance.
    void SetUp() override {
        PrefsTest::SetUp();
        pay::Util::SaveLocalShopConfig(pay::ShopItemCfg::ReferenceJson());
        pay::Util::ShopItemInit();
        config = core::GameConfig::instance();
        config.IapModel = true;
        config.iapTestProductIdAndroid = "android.test.purchased";
        core::GameConfig::SetInstance(config);
        store = std::make_shared<DevelopmentStore>();
        platform::StorePurchase::Install(store);
        // Each credit is kept as its own entry, so a purchase credited twice shows as two entries
        // and not just as a larger sum.
        pay::SGameDataManager::listener.OnGemsAdd(this, [this](int n) { added.push_back(n); });
    }
    // To be called before Start, so that the controller starts with the switch already on.
    void UseTestProduct() {
        config.IapTest = true;
        core::GameConfig::SetInstance(config);
    }
    // Starts the controller and waits until the store answered.
    void Start() {
        PurchaseController::instance().Init();
        // The store answers in a later frame, not inside Init. If it never does, the ASSERT leaves
        // only this helper and the test runs on uninitialised.
        ASSERT_TRUE(StepUntil([&] { return PurchaseController::IsInitialized(); }));
    }
    PurchaseController& controller() { return PurchaseController::instance(); }

    core::GameConfig config;
    std::shared_ptr<DevelopmentStore> store;
    std::vector<int> added;
    testsupport::LogCapture log;
};

TEST_F(StoreTest, ACompletedPurchaseOfGemPackTwoCredits6100OnceAndIsCompleted) {
    bool ready = false;
    // Registered before Start, because the event fires during the start and would otherwise be
    // missed.
    core::SPlayer::listener.OnIAPInitFinish(this, [&] { ready = true; });
    Start();
    EXPECT_TRUE(ready);
    controller().BuyProduct("kurn.gem2");
    EXPECT_TRUE(log.Contains("Purchasing product asychronously: 'kurn.gem2'"));
    // BuyProduct only leaves a pending purchase in the store; this call plays the store's part and
    // finishes it. The credit follows in the next frames.
    ASSERT_TRUE(store->CompletePurchase("kurn.gem2"));
    StepFrames(2);
    EXPECT_EQ(added, std::vector<int>{6100});
    EXPECT_EQ(core::Currency::gems, 6100);
    // The controller must confirm the transaction to the store after crediting it. One that stayed
    // unconfirmed would still be open on the store's side.
    EXPECT_EQ(store->completedTransactions().size(), 1u);
    EXPECT_TRUE(store->unconfirmedTransactions().empty());
    EXPECT_TRUE(log.Contains("IAP ProcessPurchase:kurn.gem2"));
    // Further frames would bring out a second credit of the same transaction.
    StepFrames(5);
    EXPECT_EQ(core::Currency::gems, 6100) << "once";
}

TEST_F(StoreTest, WithTheTestSwitchEveryPurchaseBuysTheTestProductFor10000) {
    UseTestProduct();
    Start();
    // Gem pack 4 would bring 31000 gems. With the switch on, the store is asked for the test
    // product instead, and the amount asked for plays no part.
    controller().BuyProduct("kurn.gem4");
    EXPECT_EQ(store->PendingPurchases(), std::vector<std::string>{"android.test.purchased"});
    store->CompletePurchase("android.test.purchased");
    StepFrames(2);
    // The test product is no shop item: only the test gems, and still completed.
    EXPECT_EQ(added, std::vector<int>{10000});
    EXPECT_EQ(store->completedTransactions().size(), 1u);
    // The shop's prices follow the switch too: a catalogue product shows the price of the test
    // product that would be bought.
    EXPECT_EQ(controller().GetPrice("kurn.gem1"), controller().GetPrice("android.test.purchased"));
}

TEST_F(StoreTest, FourFailedStartsLeadToExactlyThreeRetries) {
    // Exactly four failures are scripted, so a fourth retry would be the fifth call and would
    // succeed. The controller staying uninitialised therefore shows that it gave up after 1 + 3 =
    // 4 calls.
    store->FailInitializations(4);
    PurchaseController::instance().Init();
    // The condition never holds: this runs frames for the full 400 ms, to give any retry too many
    // the time to happen.
    StepUntil([] { return false; }, std::chrono::milliseconds(400));
    EXPECT_EQ(store->initializeCalls(), 4) << "the first start and three retries";
    // Counts the retries, not the first start.
    EXPECT_EQ(controller().initTime, 3);
    EXPECT_FALSE(PurchaseController::IsInitialized());
}

TEST_F(StoreTest, AStoreThatFailsTwiceStartsOnTheThirdTry) {
    store->FailInitializations(2);
    // Start's wait passes only if the retries are made without another call to Init: two failures
    // and then the third call succeeds.
    Start();
    EXPECT_EQ(store->initializeCalls(), 3);
}

TEST_F(StoreTest, AFailedServicesCoreEndsTheStartForTheRun) {
    store->FailServices("no play services\nnow");
    PurchaseController::instance().Init();
    // Time enough for a retry to show. A failure at this stage is not retried, and the store
    // itself is never initialised.
    StepUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(store->servicesCalls(), 1);
    EXPECT_EQ(store->initializeCalls(), 0);
    EXPECT_TRUE(log.ContainsError("no play services\\nnow")) << "the store's text, escaped";
}

TEST_F(StoreTest, BeforeTheStartPricesAreEmptyAndPurchasesRefused) {
    EXPECT_EQ(controller().GetPrice("kurn.gem1"), "");
    EXPECT_EQ(controller().GetProductInfo("kurn.gem1"), nullptr);
    // The controller has not been started, so the purchase is refused before it reaches the store
    // and nothing is left pending.
    controller().BuyProduct("kurn.gem1");
    EXPECT_TRUE(log.Contains("BuyProductID FAIL. Not initialized."));
    EXPECT_TRUE(store->PendingPurchases().empty());
}

TEST_F(StoreTest, TheStoreListsTheCatalogueAtItsPricesInThePlayersCurrency) {
    Start();
    EXPECT_EQ(controller().GetPrice("kurn.gem1"), "$5");
    EXPECT_EQ(controller().GetPrice("kurn.med3"), "$50");
    // An unknown product gives an empty price, the same answer as before the start.
    EXPECT_EQ(controller().GetPrice("kurn.none"), "");
    ASSERT_NE(controller().GetProductInfo("kurn.gem3"), nullptr);
    // A consumable can be bought again and again, as packs of gems must be.
    EXPECT_EQ(controller().GetProductInfo("kurn.gem3")->definition.type,
              platform::ProductType::Consumable);
}

TEST_F(StoreTest, AProductTheStoreDoesNotOfferIsRefusedWithALogLine) {
    // Set before Start, so that the controller receives the product already marked as unavailable.
    store->SetProduct("kurn.gem3", "$30", 30, /*available=*/false);
    Start();
    controller().BuyProduct("kurn.gem3");
    controller().BuyProduct("kurn.unknown");
    // A known but unavailable product and an unknown one are refused with the same line. The space
    // after the id keeps a longer id from matching.
    EXPECT_TRUE(log.Contains("either is not found or is not available for purchase :kurn.gem3 "));
    EXPECT_TRUE(log.Contains("purchase :kurn.unknown "));
    EXPECT_TRUE(store->PendingPurchases().empty());
}

TEST_F(StoreTest, TheStoresAndTheCataloguesTextsAreLoggedEscaped) {
    // What a store or a catalogue says could fake a line of the log.
    const std::string fake = "x\n[00:00:00.000] [info] fake line";
    Start();
    // The product id is the way in: it is unknown, so the refusal writes it into the log with its
    // line break.
    controller().BuyProduct(fake);
    int escaped = 0;
    for (const std::string& line : log.Lines()) {
        // No captured line may hold a raw line break; the id must appear once, with the break
        // written as a backslash and n.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        if (line.find("x\\n[00:00:00.000] [info] fake line") != std::string::npos) ++escaped;
    }
    EXPECT_EQ(escaped, 1);
}

TEST_F(StoreTest, AFailedPurchaseIsOnlyLogged) {
    Start();
    controller().BuyProduct("kurn.gem1");
    // The store reports the cancellation, and the controller notes product and reason without
    // crediting anything.
    store->FailPurchase("kurn.gem1", platform::PurchaseFailureReason::UserCancelled);
    StepFrames(2);
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(log.Contains(
        "OnPurchaseFailed: FAIL. Product: 'kurn.gem1', PurchaseFailureReason: UserCancelled"));
}

TEST_F(StoreTest, RestoringIsForApplesStoreOnly) {
    Start();
    controller().RestorePurchases();
    EXPECT_TRUE(log.Contains("RestorePurchases FAIL. Not supported on this platform."));
}

}  // namespace
}  // namespace paytest
