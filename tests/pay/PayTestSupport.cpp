#include "tests/pay/PayTestSupport.h"

#include <optional>
#include <thread>

#include "net/LoginNetType.h"
#include "net/NetClient.h"
#include "net/PayNetType.h"
#include "pay/ParamConfigs.h"
#include "pay/PayBoot.h"
#include "pay/PayManager.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "sdk/MainThreadQueue.h"
#include "tests/server/ServerClient.h"

namespace paytest {

bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    net::NetClient::Http();  // registers the per-frame poll
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        platform::Engine::Step(1.0f / 60.0f);
        sdk::MainThreadQueue::Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        platform::Engine::Step(1.0f / 60.0f);
        sdk::MainThreadQueue::Update();
    }
}

void PrefsTest::SetUp() {
    OpenStore();
}

void PrefsTest::OpenStore() {
    platform::Paths::SetDataDir(dir.path());
    ASSERT_TRUE(platform::PlayerPrefs::Open(dir.path() / "settings.db"));
}

void PrefsTest::TearDown() {
    platform::ClassState::ResetAll();
}

void PayServerTest::SetUp() {
    PrefsTest::SetUp();
    testsupport::BackendServer::Options options;
    options.extraArgs = ServerArgs();
    server = std::make_unique<testsupport::BackendServer>(options);
    ASSERT_TRUE(server->Running());
    server->UseFromClient();
    UseTestAccount();
}

void PayServerTest::UseTestAccount() {
    pay::PayAccount::Use({[this] { return accountId; },
                          [] { return std::string("hero@example.com"); },
                          [this] {
                              ++gateCalls;
                              return allowBuy;
                          }});
}

std::string PayServerTest::LogIn(const std::string& email) {
    servertest::Client c(*server);
    auto reg = c.Account(net::LoginNetType::Register,
                         {{"email", email}, {"phone", ""}, {"password", "secret1"}});
    EXPECT_EQ(reg.code, 200) << reg.message;
    auto login = c.Account(net::LoginNetType::Login,
                           {{"email", email}, {"password", "secret1"}, {"phone", ""}});
    EXPECT_EQ(login.code, 200) << login.message;
    accountId = login.data.value("id", "");
    return accountId;
}

void PayServerTest::LogOut() {
    accountId.clear();
}

std::string PayServerTest::PayOnServer(int itemType, int itemCount, const std::string& amount,
                                       bool paid) {
    pay::PaymentComponentData data;
    data.itemType = itemType;
    data.goods = itemCount;
    data.priceTxt = amount;
    std::optional<std::string> link;
    pay::PayManager::GetPayLink(data, amount, "RECHARGE", "DEV_CARD", {},
                                [&](bool ok, const pay::PayLinkResp& resp) {
                                    EXPECT_TRUE(ok) << "no pay link for " << itemCount;
                                    link = resp.link;
                                });
    EXPECT_TRUE(StepUntil([&] { return link.has_value(); }));
    if (!link || link->empty()) return "";
    EXPECT_EQ(server->FinishPayment(*link, paid), paid ? "paid" : "failed");
    return *link;
}

int PayServerTest::ServerGems() {
    std::optional<int> gems;
    pay::PayManager::LoadData([&](bool ok, const pay::LoadGameData& data) {
        gems = ok && data.clientData ? data.clientData->wallet.gem : -1;
    });
    StepUntil([&] { return gems.has_value(); });
    return gems.value_or(-1);
}

void PayServerTest::SetServerGems(int gems) {
    std::optional<bool> done;
    pay::PayManager::UpLoadData(gems, [&](bool ok) { done = ok; });
    ASSERT_TRUE(StepUntil([&] { return done.has_value(); }));
    ASSERT_TRUE(*done) << "the server did not take " << gems;
}

void PayServerTest::SealedRequestsFail() {
    pay::ParamConfigs configs = pay::ParamConfigs::instance();
    backend = configs.h5_tss_url;
    configs.h5_tss_url = "https://127.0.0.1:1";  // nothing listens on port 1
    pay::ParamConfigs::Set(configs);
}

void PayServerTest::SealedRequestsWorkAgain() {
    pay::ParamConfigs configs = pay::ParamConfigs::instance();
    configs.h5_tss_url = backend;
    pay::ParamConfigs::Set(configs);
}

void PayServerTest::RestartGame() {
    platform::ClassState::ResetAll();  // the settings close without a save
    OpenStore();
    server->UseFromClient();
    UseTestAccount();
    pay::ConnectToBoot();
}

void PayServerTest::WriteConfig(const std::string& key, int version, const std::string& value) {
    servertest::Client c(*server);
    auto r = c.Pay(net::PayNetType::Set,
                   {{"configKey", key}, {"configVersion", version}, {"configVal", value}});
    EXPECT_EQ(r.code, 200) << r.message;
}

}  // namespace paytest
