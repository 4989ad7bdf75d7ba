// The game's journey against a real corvath-server: register, log in, buy gems on the
// payment page, let the poll claim them, and keep the balance in step.

#include <gtest/gtest.h>

#include "tests/server/EngineFixture.h"

namespace servertest {
namespace {

using net::LoginNetType;
using net::PayNetType;

// Overrides none of the fixture's settings; each test signs up or logs in its own account and runs
// on each engine in kEngines.
class BackendFlowTest : public EngineTest {};

// The pay-link parameters the game sends for a product (8.1's member list).
nlohmann::ordered_json PayLinkParams(const std::string& userId, const std::string& amount,
                                     int itemType, int itemCount, const std::string& channel) {
    // An ordered object keeps its members in the order they are added, so the body is sent in the
    // order written here.
    nlohmann::ordered_json p;
    p["platform"] = "approval";
    p["product_id"] = kProductId;
    // The amount travels as text, which is why a test can also send "five" and expect a refusal.
    p["amount"] = amount;
    p["order_type"] = "RECHARGE";
    p["currency"] = "USD";
    p["channel"] = channel;
    p["pay_list"] = "";
    p["original_pay_list"] = "";
    p["h5_version"] = "1";
    p["interface_version"] = "1";
    p["connection_info"] = {{"user_agent", "postman"},
                            {"device_id", ""},
                            {"iP", "203.0.113.7"},
                            {"country", "US"},
                            {"media_source", "approval"}};
    p["account_info"] = {{"user_id", userId},
                         {"create_time", "1698740928"},
                         {"role", "PRIVATE"},
                         {"birthday", "1980-12-23"}};
    p["extend_param"] = {{"uniwebview", 0},     {"theme", "approval_def"},
                         {"language", "en-US"}, {"balance_money", amount},
                         {"bonus_money", 0},    {"tavro_webgl", 1}};
    p["item_type"] = itemType;
    p["item_count"] = itemCount;
    return p;
}

// Builds the body that stores a balance. The gem value is the whole new balance, not a change to
// the old one.
nlohmann::ordered_json Upload(const std::string& userId, int gem) {
    return {{"userId", userId},
            {"data", {{"wallet", {{"gem", gem}}}}},
            {"basic", {{"product_id", kProductId}}}};
}

// Reads the balance back from the server. A wallet without a gem member gives -1, which no test
// expects, so a missing value cannot pass for an empty balance.
int LoadedGems(Client& c, const std::string& userId) {
    auto r = c.Sealed(LoginNetType::LoadData,
                      {{"userId", userId}, {"basic", {{"product_id", kProductId}}}});
    EXPECT_TRUE(r.ok) << r.message;
    return Client::Payload(r)["clientData"]["wallet"].value("gem", -1);
}

// Walks through one purchase: sign up, ask for the channels, get a link, pay, list the reward,
// claim it, then upload a balance. Each step uses what the one before returned, so the steps that
// later ones depend on are asserted and stop the test when they fail.
TEST_P(BackendFlowTest, BoughtGemsArriveThroughThePollAndTheBalanceRoundTrips) {
    Client c(*server);
    std::string id = SignUp(c, "hero@example.com");
    ASSERT_FALSE(id.empty());

    auto config = c.Sealed(LoginNetType::GetPayConfig, {{"order_type", "RECHARGE"},
                                                        {"platform", "APPROVAL"},
                                                        {"user_id", id},
                                                        {"product_id", kProductId}});
    ASSERT_TRUE(config.ok) << config.message;
    auto channels = Client::Payload(config)["attributions"][0]["channel_infos"];
    ASSERT_FALSE(channels.empty());
    // Takes the first channel the server offers, so the link request uses one the server itself
    // has named.
    std::string channel = channels[0]["channel_code"];

    // Gem Pack 1: 3000 gems for 5 dollars, as the shop row says.
    auto link = c.Sealed(LoginNetType::GetPayLink, PayLinkParams(id, "5", 1, 3000, channel));
    ASSERT_TRUE(link.ok) << link.message;
    std::string url = Client::Payload(link)["link"];
    EXPECT_EQ(url.rfind(server->Url("/pay/"), 0), 0u) << url;

    // Nothing to claim before the page's Pay.
    nlohmann::ordered_json poll = {{"uuid", "device-1"}, {"userId", std::stoll(id)}};
    // The order exists once the link has been made, yet it must stay out of the list until it is
    // paid. The poll sends the user id as a number, while the sealed calls send it as text.
    EXPECT_TRUE(c.Pay(PayNetType::RewardList, poll).data["rewards"].empty());
    ASSERT_EQ(server->FinishPayment(url + "?uniwebview=1"), "paid");

    auto listed = c.Pay(PayNetType::RewardList, poll);
    ASSERT_EQ(listed.code, 200);
    // Stops here unless there is exactly one reward, because the next lines index the first entry.
    ASSERT_EQ(listed.data["rewards"].size(), 1u);
    auto reward = listed.data["rewards"][0];
    // Type and count come back as the link request gave them, 1 and 3000, and the amount sent as
    // the text "5" returns as a number.
    EXPECT_EQ(reward["itemType"], 1);
    EXPECT_EQ(reward["itemCount"], 3000);
    EXPECT_DOUBLE_EQ(reward["amount"].get<double>(), 5.0);

    // The inner braces make a JSON array with one order id, since a claim takes a list of orders.
    nlohmann::ordered_json claim = {{"rewardOrderIds", {reward["orderId"]}},
                                    {"userId", std::stoll(id)}};
    auto claimed = c.Pay(PayNetType::Claim, claim);
    ASSERT_EQ(claimed.code, 200);
    ASSERT_EQ(claimed.data["claim_rewards"].size(), 1u);
    EXPECT_EQ(claimed.data["claim_rewards"][0]["itemCount"], 3000);
    // Nothing has been uploaded yet, so these 3000 gems were credited on the server by the claim
    // itself.
    EXPECT_EQ(LoadedGems(c, id), 3000);

    // A second claim of the same order (a slow poll overlapping) credits nothing.
    EXPECT_TRUE(c.Pay(PayNetType::Claim, claim).data["claim_rewards"].empty());
    // A claimed order also leaves the poll's list, so the next poll does not offer it again.
    EXPECT_TRUE(c.Pay(PayNetType::RewardList, poll).data["rewards"].empty());
    EXPECT_EQ(LoadedGems(c, id), 3000);

    // The game adds the gems locally and uploads its whole balance: last writer wins.
    EXPECT_TRUE(c.Sealed(LoginNetType::UpLoadData, Upload(id, 3250)).ok);
    // The upload replaces the 3000 stored by the claim; adding to it would have given 6250.
    EXPECT_EQ(LoadedGems(c, id), 3250);

    // The mailbox keeps the claimed payment.
    auto history = c.Pay(PayNetType::List_History, poll);
    // The same order is gone from the reward list but still found here, so claiming marks an order
    // and does not delete it.
    ASSERT_EQ(history.data["rewards"].size(), 1u);
    EXPECT_EQ(history.data["rewards"][0]["orderId"], reward["orderId"]);
}

// Passing false to FinishPayment cancels on the page. The order then ends as "failed", and the
// second call shows that this end state is final.
TEST_P(BackendFlowTest, CancelledPaymentIsNeverListed) {
    Client c(*server);
    std::string id = SignUp(c, "cancel@example.com");
    auto link = c.Sealed(LoginNetType::GetPayLink, PayLinkParams(id, "10", 1, 6100, "DEV_CARD"));
    ASSERT_TRUE(link.ok);
    std::string url = Client::Payload(link)["link"];
    EXPECT_EQ(server->FinishPayment(url, false), "failed");
    // A finished order stays finished: paying it afterwards changes nothing.
    EXPECT_EQ(server->FinishPayment(url, true), "failed");
    auto listed = c.Pay(PayNetType::RewardList, {{"uuid", ""}, {"userId", std::stoll(id)}});
    EXPECT_TRUE(listed.data["rewards"].empty());
}

// A pay link names the product by item type and count; the catalogue's price is the
// price, and a link for any other amount or an unknown channel is refused.
struct LinkCase {
    const char* name;
    const char* amount;
    int itemType;
    int itemCount;
    const char* channel;
    bool ok;
};

// Orders two valid packs and four bad ones. Two bad rows change a single thing in the valid order
// of 3000 gems for 5 dollars: the channel in one, the amount text in the other. Their refusal can
// therefore be put down to that one field.
TEST_P(BackendFlowTest, PayLinksFollowTheCatalogue) {
    // name                amount  type  count   channel       ok
    const LinkCase cases[] = {
        {"gem pack 2", "10", 1, 6100, "DEV_WALLET", true},
        {"medal pack", "15", 2, 15, "DEV_CARD", true},
        {"cheaper", "0.01", 1, 31000, "DEV_CARD", false},
        {"not in the shop", "5", 1, 999999, "DEV_CARD", false},
        {"no such channel", "5", 1, 3000, "FREE_MONEY", false},
        {"not a price", "five", 1, 3000, "DEV_CARD", false},
    };
    Client c(*server);
    std::string id = SignUp(c, "shopper@example.com");
    for (const LinkCase& k : cases) {
        // The request goes out sealed, so the outcome is read from ok and not from a numeric code.
        auto r = c.Sealed(LoginNetType::GetPayLink,
                          PayLinkParams(id, k.amount, k.itemType, k.itemCount, k.channel));
        EXPECT_EQ(r.ok, k.ok) << k.name << ": " << r.message;
        if (!k.ok) {
            EXPECT_FALSE(r.message.empty()) << k.name;
        }
    }
}

// Traces three balance changes through the ledger: an upload takes 0 to 40, a second takes 40 to
// 25, and the added coins take 25 to 30. Each row's starting balance is the previous row's end.
TEST_P(BackendFlowTest, EveryUploadLeavesALedgerRowWithWhatItReplaced) {
    Client c(*server);
    std::string id = SignUp(c, "ledger@example.com");
    ASSERT_TRUE(c.Sealed(LoginNetType::UpLoadData, Upload(id, 40)).ok);
    ASSERT_TRUE(c.Sealed(LoginNetType::UpLoadData, Upload(id, 25)).ok);
    // Unlike an upload, this adds to the stored balance, so 5 on top of 25 gives 30. The reply
    // carries the new total.
    auto coin = c.Account(LoginNetType::AddCoin, {{"goldCoin", 5}, {"userId", id}});
    EXPECT_EQ(coin.code, 200);
    EXPECT_EQ(coin.goldCoin, 30);

    // Reads the table directly, since the ledger is checked here as stored rows and not through a
    // reply.
    auto db = OpenDb();
    // Ordering by id returns the rows as they were written, which the fixed indexes below rely on.
    auto rows = db->Read([&](server::DbSession& s) {
        return s.Query(
            "SELECT kind, balance_before, balance_after FROM ledger WHERE account_id = $1 "
            "ORDER BY id",
            {int64_t{std::stoll(id)}});
    });
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Text(0), "upload");
    // A new account starts from 0, so the first upload records 0 as the balance it replaced.
    EXPECT_EQ(rows[0].Int(1), 0);
    EXPECT_EQ(rows[0].Int(2), 40);
    EXPECT_EQ(rows[1].Int(1), 40);
    EXPECT_EQ(rows[1].Int(2), 25);
    EXPECT_EQ(rows[2].Text(0), "add_coin");
    EXPECT_EQ(rows[2].Int(2), 30);
}

TEST_P(BackendFlowTest, DeletionRemovesEveryRowOfTheAccount) {
    Client c(*server);
    std::string id = SignUp(c, "leaving@example.com");
    // This and the next two calls give the account a balance, a ledger row, an order and a secure
    // code. Without them the zero counts below would prove little, because those tables might have
    // held nothing for it.
    ASSERT_TRUE(c.Sealed(LoginNetType::UpLoadData, Upload(id, 77)).ok);
    ASSERT_TRUE(c.Sealed(LoginNetType::GetPayLink, PayLinkParams(id, "5", 1, 3000, "DEV_CARD")).ok);
    c.Account(LoginNetType::GetSecureCode, {{"email", "leaving@example.com"}});

    // The body names no account, so the server has to learn which one to delete from the rest of
    // the request.
    auto del = c.Account(LoginNetType::DeleteAccount, nlohmann::ordered_json::object());
    EXPECT_EQ(del.code, 200);
    EXPECT_EQ(del.data, true);

    auto db = OpenDb();
    int64_t account = std::stoll(id);
    // One count for each table that refers to the account. A table added later with an account_id
    // needs its own line here, or leftover rows in it go unnoticed.
    for (const char* sql : {"SELECT COUNT(*) FROM accounts WHERE id = $1",
                            "SELECT COUNT(*) FROM wallets WHERE account_id = $1",
                            "SELECT COUNT(*) FROM ledger WHERE account_id = $1",
                            "SELECT COUNT(*) FROM orders WHERE account_id = $1",
                            "SELECT COUNT(*) FROM secure_codes WHERE account_id = $1",
                            "SELECT COUNT(*) FROM tokens WHERE account_id = $1",
                            "SELECT COUNT(*) FROM outbox WHERE account_id = $1"}) {
        auto rows = db->Read([&](server::DbSession& s) { return s.Query(sql, {account}); });
        EXPECT_EQ(rows[0].Int(0), 0) << sql;
    }
    // Logging in answers 1002102, the same code as a wrong password, so the reply does not tell
    // that the account once existed.
    auto login =
        c.Account(LoginNetType::Login,
                  {{"email", "leaving@example.com"}, {"password", "secret1"}, {"phone", ""}});
    EXPECT_EQ(login.code, 1002102);
    // The client still holds its earlier login, and that must no longer open the account's data.
    EXPECT_FALSE(c.Sealed(LoginNetType::LoadData, {{"userId", id}}).ok);
}

// A first visit sends no user id and is given one. Later the same device with that id gets the
// same account, while a different device sending the id gets another.
TEST_P(BackendFlowTest, VisitorsComeBackToTheirAccountOnTheirDevice) {
    Client c(*server);
    auto first = c.Account(LoginNetType::VistorLogin,
                           {{"uuid", "device-A"}, {"userId", ""}, {"timeZone", "+5"}});
    ASSERT_EQ(first.code, 200);
    std::string id = first.data["id"];
    EXPECT_FALSE(first.data.value("token", "").empty());
    auto again = c.Account(LoginNetType::VistorLogin,
                           {{"uuid", "device-A"}, {"userId", id}, {"timeZone", "+5"}});
    EXPECT_EQ(again.data["id"], id);
    // Another device cannot take the account by its id alone.
    auto other = c.Account(LoginNetType::VistorLogin,
                           {{"uuid", "device-B"}, {"userId", id}, {"timeZone", "0"}});
    EXPECT_NE(other.data["id"], id);

    // The last login above was for device-B, so the client is pointed back at the first visitor's
    // account before the refresh.
    c.userId = id;
    auto refreshed = c.Account(LoginNetType::RefreshToken, nlohmann::ordered_json::object());
    EXPECT_EQ(refreshed.code, 200);
    // The expiry is a point in time in seconds since 1970, not a duration. A missing field reads
    // as 0 and fails the comparison.
    EXPECT_GT(refreshed.data.value("expireTime", 0), 1'700'000'000);
}

INSTANTIATE_TEST_SUITE_P(Engines, BackendFlowTest, testing::ValuesIn(kEngines), EngineName);

}  // namespace
}  // namespace servertest
