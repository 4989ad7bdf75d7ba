// The development store behind the store-purchase interface: what it lists, how it
// fails on command, and how purchases end.

#include "platform/services/DevelopmentStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;

// Writes down what the store says.
struct Recorder : IStoreListener {
    // Null until the store reports success, so a test that buys something has to call Start first.
    // The address is taken from the callback's reference and is not owned.
    IStoreController* controller = nullptr;
    std::vector<std::string> events;
    // Handed back for each delivery. Setting it to Pending leaves a delivered purchase
    // unconfirmed; setting it back to Complete lets the next delivery finish.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    void OnInitialized(IStoreController& c, IExtensionProvider&) override {
        controller = &c;
        events.push_back("initialized");
    }
    void OnInitializeFailed(InitializationFailureReason r, const std::string&) override {
        events.push_back(std::string("init failed ") + ToString(r));
    }
    // Writes a different text from the overload above, so an exact comparison of events also shows
    // that this one was not called.
    void OnInitializeFailed(InitializationFailureReason r) override {
        events.push_back(std::string("init failed (old) ") + ToString(r));
    }
    PurchaseProcessingResult ProcessPurchase(const StoreProduct& p) override {
        events.push_back("bought " + p.definition.id + " " + p.transactionID);
        return answer;
    }
    void OnPurchaseFailed(const StoreProduct& p, PurchaseFailureReason r) override {
        events.push_back("failed " + p.definition.id + " " + ToString(r));
    }
};

// Sets up a price list before each test and starts the store as often as a test asks. gtest builds
// a new fixture per test, so transaction numbers begin again at dev-1.
class DevelopmentStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        store.SetProduct("gem1", "$5", 5);
        store.SetProduct("gem2", "$10", 10);
        store.SetProduct("off", "$1", 1, /*available=*/false);
    }
    void Start(std::vector<std::string> ids = {"gem1", "gem2", "off", "unpriced"}) {
        ConfigurationBuilder b;
        for (auto& id : ids) b.AddProduct(id, ProductType::Consumable);
        // Start may run several times on one listener, so the check compares with the current
        // count instead of zero.
        size_t before = listener->events.size();
        store.Initialize(listener, b);
        EXPECT_EQ(listener->events.size(), before) << "nothing is said before the poll";
        store.Poll();
    }
    DevelopmentStore store;
    std::shared_ptr<Recorder> listener = std::make_shared<Recorder>();
};

TEST_F(DevelopmentStoreTest, ItListsTheConfiguredProductsThatHaveAPrice) {
    Start();
    ASSERT_EQ(listener->events, std::vector<std::string>{"initialized"});
    auto* c = listener->controller;
    ASSERT_NE(c->WithID("gem2"), nullptr);
    EXPECT_EQ(c->WithID("gem2")->metadata.localizedPriceString, "$10");
    EXPECT_EQ(c->WithID("unpriced"), nullptr);
    // gem1, gem2 and off: an unavailable product is still listed, and only the one without a price
    // is dropped.
    EXPECT_EQ(c->All().size(), 3u);
}

TEST_F(DevelopmentStoreTest, WithoutAnyPricedProductTheStartFails) {
    Start({"unpriced"});
    EXPECT_EQ(listener->events, std::vector<std::string>{"init failed NoProductsAvailable"});
}

TEST_F(DevelopmentStoreTest, StartsFailOnCommandThenWork) {
    // The first two starts use up the two failures, and the third one succeeds.
    store.FailInitializations(2, InitializationFailureReason::AppNotKnown);
    Start();
    Start();
    Start();
    EXPECT_EQ(listener->events,
              (std::vector<std::string>{"init failed AppNotKnown", "init failed AppNotKnown",
                                        "initialized"}));
    // Failed starts are counted as well.
    EXPECT_EQ(store.initializeCalls(), 3);
}

TEST_F(DevelopmentStoreTest, APurchaseWaitsForACommandAndEndsOnce) {
    Start();
    listener->controller->InitiatePurchase("gem1");
    store.Poll();
    EXPECT_EQ(store.PendingPurchases(), std::vector<std::string>{"gem1"});
    // A second request for a product that is still pending fails by itself and leaves the first
    // one open for the command below.
    listener->controller->InitiatePurchase("gem1");
    store.Poll();
    EXPECT_EQ(listener->events.back(), "failed gem1 ExistingPurchasePending");
    EXPECT_TRUE(store.CompletePurchase("gem1"));
    // The first command has already taken the purchase, although its result is not reported until
    // the next Poll.
    EXPECT_FALSE(store.CompletePurchase("gem1"));
    store.Poll();
    EXPECT_EQ(listener->events.back(), "bought gem1 dev-1");
    EXPECT_EQ(store.completedTransactions(), std::vector<std::string>{"dev-1"});

    listener->controller->InitiatePurchase("gem2");
    // No Poll has run since the request, so the command must find a purchase as soon as it is
    // initiated.
    EXPECT_TRUE(store.FailPurchase("gem2", PurchaseFailureReason::PaymentDeclined));
    store.Poll();
    EXPECT_EQ(listener->events.back(), "failed gem2 PaymentDeclined");
}

TEST_F(DevelopmentStoreTest, UnlistedOrUnavailableProductsCannotBeBought) {
    Start();
    listener->controller->InitiatePurchase("off");
    listener->controller->InitiatePurchase("unpriced");
    store.Poll();
    // One "initialized" plus one failure for each of the two refused requests.
    EXPECT_EQ(listener->events.size(), 3u);
    EXPECT_EQ(listener->events[1], "failed off ProductUnavailable");
    EXPECT_EQ(listener->events[2], "failed unpriced ProductUnavailable");
    EXPECT_TRUE(store.PendingPurchases().empty());
}

TEST_F(DevelopmentStoreTest, APurchaseLeftPendingIsOfferedAgainAtTheNextStart) {
    Start();
    listener->answer = PurchaseProcessingResult::Pending;
    listener->controller->InitiatePurchase("gem2");
    store.CompletePurchase("gem2");
    store.Poll();
    EXPECT_EQ(store.unconfirmedTransactions(), std::vector<std::string>{"dev-1"});
    listener->answer = PurchaseProcessingResult::Complete;
    // Starts the same store and listener a second time. The transaction is still dev-1 afterwards,
    // so the old purchase was delivered again and no new one was made.
    Start();
    store.Poll();
    EXPECT_EQ(listener->events.back(), "bought gem2 dev-1");
    EXPECT_TRUE(store.unconfirmedTransactions().empty());
    EXPECT_EQ(store.completedTransactions(), std::vector<std::string>{"dev-1"});
}

TEST_F(DevelopmentStoreTest, AutoCompleteEndsEveryPurchaseOnThePoll) {
    store.SetAutoComplete(true);
    Start();
    listener->controller->InitiatePurchase("gem1");
    store.Poll();
    // The second poll gives the delivery one more turn; the test does not fix which of the two
    // brings it.
    store.Poll();
    EXPECT_EQ(listener->events.back(), "bought gem1 dev-1");
}

TEST_F(DevelopmentStoreTest, TheServicesCoreAnswersOnAnotherThread) {
    // Set last in the callback and read first by the test, so the plain variables written before
    // it are visible once it is true.
    std::atomic<bool> done{false};
    std::thread::id answeredOn;
    std::string error = "?";
    store.InitializeServices([&](bool ok, const std::string& e) {
        answeredOn = std::this_thread::get_id();
        error = ok ? "" : e;
        done = true;
    });
    // Waits for at most 2000 sleeps of one millisecond, so a missing answer fails the test instead
    // of hanging it.
    for (int i = 0; i < 2000 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(done);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(error, "");

    // Without this reset the second wait would end at once on the first answer.
    done = false;
    store.FailServices("down");
    store.InitializeServices([&](bool ok, const std::string& e) {
        error = ok ? "" : e;
        done = true;
    });
    for (int i = 0; i < 2000 && !done; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(error, "down");
}

}  // namespace
