// An order is claimed at most once, also when many claims of it arrive at once (a slow
// poll overlapping the next one, a player on two devices).

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/server/EngineFixture.h"

namespace servertest {
namespace {

using net::LoginNetType;
using net::PayNetType;

// Sets up one paid order, then fires 32 copies of the same claim at the server and checks from
// three sides that it was credited once. The server runs with 40 threads, more than the 32 claims,
// so each claim can have a worker of its own and the claims really overlap. The set-up goes
// through the ordinary client, while the claims are posted raw, one connection per thread. The
// replies, the wallet and the ledger must then agree on a single credit.
class ClaimRaceTest : public EngineTest {
  protected:
    // Every claim served at once, none queued behind another.
    std::string ServerArgs() const override { return "--threads 40"; }
};

TEST_P(ClaimRaceTest, ThirtyTwoParallelClaimsCreditTheOrderOnce) {
    Client c(*server);
    std::string id = SignUp(c, "racer@example.com");
    nlohmann::ordered_json params = {{"account_info", {{"user_id", id}}},
                                     {"amount", "10"},
                                     {"currency", "USD"},
                                     {"channel", "DEV_CARD"},
                                     {"item_type", 1},
                                     {"item_count", 6100}};
    auto link = c.Sealed(LoginNetType::GetPayLink, params);
    ASSERT_TRUE(link.ok) << link.message;
    ASSERT_EQ(server->FinishPayment(Client::Payload(link)["link"]), "paid");
    auto listed = c.Pay(PayNetType::RewardList, {{"uuid", ""}, {"userId", std::stoll(id)}});
    ASSERT_EQ(listed.data["rewards"].size(), 1u);
    std::string order = listed.data["rewards"][0]["orderId"];

    // The body the pay client sends, posted from 32 threads released together.
    nlohmann::ordered_json record = {{"rewardOrderIds", {order}},
                                     {"userId", std::stoll(id)},
                                     {"basic", {{"product_id", kProductId}}},
                                     {"user_id", nullptr}};
    // Dumped once before the threads start; they share it by reference and only read it, so all
    // the claims are identical.
    std::string body = nlohmann::ordered_json{
        {"requestData", record},
        {"request_data", ""},
        {"sign", ""},
        {"timestamp", 0}}.dump();
    constexpr int kClaims = 32;
    // The count must equal the number of threads that arrive: with fewer arrivals the waiting ones
    // would block for good and the joins below would hang.
    std::barrier start(kClaims);
    std::atomic<int> answered{0}, credited{0};
    std::vector<std::thread> threads;
    std::string ca = (server->DataDir() / "ca.pem").string();
    for (int i = 0; i < kClaims; ++i) {
        threads.emplace_back([&] {
            httplib::SSLClient client("127.0.0.1", server->Port());
            client.set_ca_cert_path(ca.c_str());
            client.enable_server_certificate_verification(true);
            client.set_read_timeout(30, 0);
            start.arrive_and_wait();
            auto res = client.Post("/hpay/reward/claim", body, "application/json");
            // Leaving early skips the count, so a refused or unanswered claim shows up as answered
            // falling short of 32.
            if (!res || res->status != 200) return;
            auto env = nlohmann::json::parse(res->body, nullptr, false);
            if (env.value("code", 0) != 200) return;
            ++answered;
            // A claim that loses the race is still answered with code 200, but with an empty list,
            // so the sum over all replies is 1.
            credited += static_cast<int>(env["data"]["claim_rewards"].size());
        });
    }
    // The threads hold references to these locals, so they must end before the counters are read
    // or the locals go away.
    for (auto& t : threads) t.join();
    EXPECT_EQ(answered, kClaims);
    EXPECT_EQ(credited, 1);

    auto loaded = c.Sealed(LoginNetType::LoadData, {{"userId", id}});
    EXPECT_EQ(Client::Payload(loaded)["clientData"]["wallet"]["gem"], 6100);
    // The ledger is read past the server, to catch a second entry that the replies and the balance
    // would not show.
    auto db = OpenDb();
    auto rows = db->Read([&](server::DbSession& s) {
        return s.Query("SELECT COUNT(*) FROM ledger WHERE kind = 'claim' AND reference = $1",
                       {order});
    });
    EXPECT_EQ(rows[0].Int(0), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ClaimRaceTest, testing::ValuesIn(kEngines), EngineName);

}  // namespace
}  // namespace servertest
