// The pay client against a real corvath-server: the reward poll and its claims, the
// remote configuration, the mail history and the gem balance on the server.

#include "pay/WebPayManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Currency.h"
#include "core/SPlayer.h"
#include "core/Util.h"
#include "pay/ParamConfigs.h"
#include "pay/PayBoot.h"
#include "pay/PayUi.h"
#include "pay/SGameDataManager.h"
#include "pay/ShopItemCfg.h"
#include "pay/Util.h"
#include "platform/engine/Config.h"
#include "platform/render/Sprite.h"
#include "tests/pay/PayTestSupport.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/LogCapture.h"

namespace paytest {
namespace {

using pay::WebPayManager;

// Adds to the server fixture what a reward needs on its way through the client: uploads tied to
// gem changes, a recorder in place of the reward view, and a catalogue from which a reward of 3000
// gems gets the icon ima/Gem1.
class WebPayTest : public PayServerTest {
  protected:
    void SetUp() override {
        PayServerTest::SetUp();
        pay::ConnectToBoot();  // gem changes upload, as in the game
        pay::PayUi::rewardView = [this](int count, const std::string& icon) {
            views.emplace_back(count, icon);
        };
        // The catalogue the claims look their icons up in.
        pay::Util::SaveLocalShopConfig(pay::ShopItemCfg::ReferenceJson());
        pay::Util::ShopItemInit();
    }
    WebPayManager& pay() { return WebPayManager::instance(); }
    // Polls once and waits for the poll and its claim to finish.
    void PollOnce() {
        // isRequesting() spans the list request and the claim that follows it, but not the upload
        // of the new balance, so tests that look at the server's balance wait for that as well. A
        // failed ASSERT here leaves only this helper, not the calling test.
        pay().RequestRewardList();
        ASSERT_TRUE(StepUntil([&] { return !pay().isRequesting(); }));
    }
    // The gem balances sent to the server, in order.
    std::vector<std::string> Uploads() const {
        std::vector<std::string> sent;
        for (const std::string& line : log.Lines())
            if (line.find("sync/data/upload") != std::string::npos &&
                line.find("请求参数") != std::string::npos) {
                auto at = line.find("\"gem\":");
                // The key with its quotes and colon is 6 characters long, so the value starts at
                // at + 6 and runs to the next brace: for "gem":3000} with at = 0 the brace is at
                // 10, and 10 - 0 - 6 = 4 characters give 3000. A line without the key is kept as
                // "?" so that the count still shows it.
                sent.push_back(at == std::string::npos
                                   ? "?"
                                   : line.substr(at + 6, line.find('}', at) - at - 6));
            }
        return sent;
    }

    std::vector<std::pair<int, std::string>> views;
    testsupport::LogCapture log;
};

TEST_F(WebPayTest, TwoGemRewardsAddUpUploadingAfterEachAndShowTwoViewsInOrder) {
    LogIn("two@example.com");
    PayOnServer(1, 3000, "5");
    PayOnServer(1, 6100, "10");
    std::vector<int> added;
    pay::SGameDataManager::listener.OnGemsAdd(this, [&](int n) { added.push_back(n); });

    PollOnce();
    // Crediting ends with the poll, but the uploads may go on after it, so both the log and the
    // server's balance are waited for.
    ASSERT_TRUE(StepUntil([&] { return Uploads().size() == 2 && ServerGems() == 9100; }));

    EXPECT_EQ(core::Currency::gems, 9100);
    EXPECT_EQ(added, (std::vector<int>{3000, 6100}));
    // Each upload carries the whole balance, not the gain: 3000 after the first reward, then 3000
    // + 6100 = 9100.
    EXPECT_EQ(Uploads(), (std::vector<std::string>{"3000", "9100"}));
    EXPECT_EQ(views,
              (std::vector<std::pair<int, std::string>>{{3000, "ima/Gem1"}, {6100, "ima/Gem2"}}));

    // Claimed once: the next poll finds nothing more.
    PollOnce();
    EXPECT_EQ(core::Currency::gems, 9100);
    EXPECT_EQ(views.size(), 2u);
}

TEST_F(WebPayTest, AMedalRewardIsClaimedButNotCredited) {
    LogIn("medal@example.com");
    PayOnServer(2, 5, "5");
    PollOnce();
    EXPECT_EQ(core::Currency::gems, 0);
    EXPECT_TRUE(views.empty());
    EXPECT_TRUE(Uploads().empty());
    // The claim went out: the order is no longer listed.
    EXPECT_TRUE(log.Contains("of item type 2; nothing to credit"));
    // The order is absent from the credited ones because nothing was added for it; the log line
    // above is what shows that it was handled.
    EXPECT_EQ(pay().creditedOrders().size(), 0u);
}

TEST_F(WebPayTest, ACancelledPaymentBringsNothing) {
    LogIn("cancel@example.com");
    PayOnServer(1, 3000, "5", /*paid=*/false);
    PollOnce();
    EXPECT_EQ(core::Currency::gems, 0);
    EXPECT_TRUE(views.empty());
}

TEST_F(WebPayTest, LoggingOutStopsThePollAndLoggingInRestartsItAtOnce) {
    auto& timer = core::SPlayer::timer;
    pay().StartCheckWebRecharge(true);  // nobody logged in: nothing
    EXPECT_FALSE(timer.HasTimer(WebPayManager::kWebRechargeTimer));
    EXPECT_FALSE(pay().isRequesting());

    LogIn("poll@example.com");
    // With true a poll goes out right away besides the timer being set; with false, as below, the
    // running timer is left as it is and no request goes out.
    pay().StartCheckWebRecharge(true);
    EXPECT_TRUE(timer.HasTimer(WebPayManager::kWebRechargeTimer));
    EXPECT_TRUE(pay().isRequesting()) << "the first poll goes out at once";
    ASSERT_TRUE(StepUntil([&] { return !pay().isRequesting(); }));

    // Every 5 s, and a second start does not add a timer.
    pay().StartCheckWebRecharge(false);
    EXPECT_EQ(timer.Count(), 1);
    // The timer is driven by hand: 4.9 s is still short of the 5 s interval, and another 0.2 s
    // makes 5.1 and sets off the poll.
    timer.Update(4.9f);
    EXPECT_FALSE(pay().isRequesting());
    timer.Update(0.2f);
    EXPECT_TRUE(pay().isRequesting());
    ASSERT_TRUE(StepUntil([&] { return !pay().isRequesting(); }));

    LogOut();
    pay().StopCheckWebRecharge();
    EXPECT_FALSE(timer.HasTimer(WebPayManager::kWebRechargeTimer));

    LogIn("poll2@example.com");
    PayOnServer(1, 3000, "5");
    pay().StartCheckWebRecharge(true);
    ASSERT_TRUE(StepUntil([&] { return core::Currency::gems == 3000; }));
}

TEST_F(WebPayTest, APollWithoutAnAnswerReadsAsFailed) {
    LogIn("down@example.com");
    // A good poll comes first, so that the false below is due to the lost server and not to a flag
    // that was never set.
    PollOnce();
    EXPECT_TRUE(pay().lastPollOk());
    server->Stop();
    PollOnce();
    EXPECT_FALSE(pay().lastPollOk());
}

TEST_F(WebPayTest, AnAccountIdThatIsNoNumberSkipsThePoll) {
    accountId = "not-a-number";
    pay().RequestRewardList();
    EXPECT_FALSE(pay().isRequesting());
}

TEST_F(WebPayTest, TheMailHistoryListsEveryRecordedPaymentAsDiamonds) {
    LogIn("mail@example.com");
    PayOnServer(1, 3000, "5");
    PayOnServer(2, 15, "15");
    PollOnce();  // claimed rewards stay in the history
    std::optional<std::vector<pay::PayNetReward>> mails;
    pay().GetMailHistory([&](const std::vector<pay::PayNetReward>& m) { mails = m; });
    ASSERT_TRUE(StepUntil([&] { return mails.has_value(); }));
    ASSERT_EQ(mails->size(), 2u);
    int gems = 0, medals = 0;
    // Counted by type, so the test does not depend on the order in which the server lists the
    // payments.
    for (const auto& m : *mails) {
        EXPECT_FALSE(m.orderId.empty());
        if (m.itemType == 1) {
            ++gems;
            EXPECT_EQ(m.customize, "diamonds");
            EXPECT_EQ(m.itemCount, 3000);
            EXPECT_FLOAT_EQ(m.amount, 5.0f);
        } else {
            ++medals;
        }
    }
    EXPECT_EQ(gems, 1);
    EXPECT_EQ(medals, 1);
}

TEST_F(WebPayTest, AFailedHistoryCallsNothing) {
    LogIn("nomail@example.com");
    server->Stop();
    bool called = false;
    pay().GetMailHistory([&](const std::vector<pay::PayNetReward>&) { called = true; });
    // The request ends on failure too, but without a callback, so the end of the request is the
    // thing to wait for.
    ASSERT_TRUE(StepUntil([&] { return !pay().isRequesting(); }));
    EXPECT_FALSE(called);
}

TEST_F(WebPayTest, TheGemBalanceIsReplacedOnTheServerAndReadBack) {
    LogIn("gems@example.com");
    pay().SaveGemNum(1234);
    ASSERT_TRUE(StepUntil([&] { return ServerGems() == 1234; }));
    pay().SaveGemNum(7);  // the new value, not added
    ASSERT_TRUE(StepUntil([&] { return ServerGems() == 7; }));
    // Read back once the game has its confirmation: an answer that crosses an upload
    // confirmed meanwhile is taken as older, and the game keeps its own balance.
    ASSERT_TRUE(StepUntil([&] { return !pay().isUploading(); }));

    std::optional<int> got;
    // -1 stands for an answer without client data, which a 0 would hide among real balances.
    pay().GetGemNum(
        [&](const pay::LoadGameData& d) { got = d.clientData ? d.clientData->wallet.gem : -1; });
    ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
    EXPECT_EQ(*got, 7);
}

TEST_F(WebPayTest, ABalanceTheServerDidNotTakeGoesAgainWithTheNextPoll) {
    LogIn("retry@example.com");
    // The upload after a gain gets no answer (the poll's requests still do).
    pay();
    // The manager was created by the call above, so its plain requests already hold their
    // addresses and only the sealed upload is cut off.
    SealedRequestsFail();
    pay::SGameDataManager::AddGems(3000);
    ASSERT_TRUE(StepUntil([&] { return !pay().isUploading(); }));
    EXPECT_TRUE(pay().hasUnsentBalance());

    SealedRequestsWorkAgain();
    pay().RequestRewardList();
    ASSERT_TRUE(StepUntil([&] { return !pay().isRequesting() && !pay().isUploading(); }));
    EXPECT_EQ(ServerGems(), 3000);
    EXPECT_FALSE(pay().hasUnsentBalance());
}

TEST_F(WebPayTest, AnUnsentBalanceThatALoginReplacedIsNotSent) {
    const std::string id = LogIn("replaced@example.com");
    pay().SaveGemNum(500);
    ASSERT_TRUE(StepUntil([&] { return ServerGems() == 500; }));
    accountId.clear();  // logged out: an upload names nobody and is refused
    // The gain finds no account to upload for and leaves an unsent balance behind, which is what
    // the later poll must not send.
    pay::SGameDataManager::AddGems(20);
    ASSERT_TRUE(StepUntil([&] { return !pay().isUploading(); }));

    accountId = id;  // the login takes the server's balance
    // Setting the balance, unlike adding to it, takes over the server's value, so the unsent one
    // is dropped. The poll that follows would send it again if it were still marked.
    pay::SGameDataManager::SetGems(500);
    pay().RequestRewardList();
    ASSERT_TRUE(StepUntil([&] { return !pay().isRequesting() && !pay().isUploading(); }));
    EXPECT_EQ(ServerGems(), 500) << "the logged-out balance must not replace the server's";
    EXPECT_FALSE(pay().hasUnsentBalance());
}

TEST_F(WebPayTest, ALoggedInSceneStartTakesTheServersBalance) {
    LogIn("start@example.com");
    pay().SaveGemNum(420);
    ASSERT_TRUE(StepUntil([&] { return ServerGems() == 420; }));
    // As in the read-back case: the start reads the balance once the upload is heard.
    ASSERT_TRUE(StepUntil([&] { return !pay().isUploading(); }));
    std::optional<int> set;
    pay::SGameDataManager::listener.OnGemsSet(this, [&](int n) { set = n; });
    core::Currency::Load();
    ASSERT_TRUE(StepUntil([&] { return set.has_value(); }));
    EXPECT_EQ(*set, 420);
    EXPECT_EQ(core::Currency::gems, 420);
}

TEST_F(WebPayTest, AShopAnswerWithVersionMinusOneKeepsTheStoredCatalogueAndFinishes) {
    // The stored catalogue is the server's version 3 (with an edit the server never made).
    std::vector<pay::ShopItemCfg::Row> rows;
    ASSERT_TRUE(pay::ShopItemCfg::ParseRows(pay::ShopItemCfg::ReferenceJson(), rows));
    // Two rows instead of the server's seven make the stored catalogue recognisable: if the answer
    // had replaced it, the size at the end would be 7.
    rows.resize(2);
    nlohmann::ordered_json stored = rows;
    pay::Util::SaveLocalShopConfig(stored.dump());
    // The same version as the server's, so the server has nothing newer to send and answers with
    // version -1.
    pay::Util::SaveLocalShopConfigVersion(3);
    bool finished = false, answered = false;
    // Two signals are watched: the event tells listeners that a catalogue is usable, the callback
    // tells the caller that the request is over. They part when no answer comes, for then the
    // callback fires alone.
    core::SPlayer::listener.OnGetShopConfigFinish(this, [&] { finished = true; });

    pay().GetShopConfigData([&] { answered = true; });
    ASSERT_TRUE(StepUntil([&] { return answered; }));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(core::Util::ShopConfigInit);
    EXPECT_EQ(pay::Util::GetLocalShopConfig(), stored.dump());
    EXPECT_EQ(pay::Util::GetLocalShopConfigVersion(), 3);
    EXPECT_EQ(pay::Util::ShopItemCfg_->size(), 2u);
}

TEST_F(WebPayTest, ANewerCatalogueIsStoredWithItsVersion) {
    pay::Util::SaveLocalShopConfigVersion(1);
    bool answered = false;
    pay().GetShopConfigData([&] { answered = true; });
    ASSERT_TRUE(StepUntil([&] { return answered; }));
    EXPECT_EQ(pay::Util::GetLocalShopConfigVersion(), 3);
    EXPECT_EQ(pay::Util::ShopItemCfg_->size(), 7u);
    EXPECT_EQ(pay::Util::GetShopItemData().size(), 7u);
}

TEST_F(WebPayTest, WithoutAnAnswerTheShopIsNotReadyButTheStartGoesOn) {
    server->Stop();
    bool finished = false, answered = false;
    core::SPlayer::listener.OnGetShopConfigFinish(this, [&] { finished = true; });
    pay().GetShopConfigData([&] { answered = true; });
    ASSERT_TRUE(StepUntil([&] { return answered; }));
    // No answer means no event and no ready flag, yet the callback has run, so a start that waits
    // for it is not held up.
    EXPECT_FALSE(finished);
    EXPECT_FALSE(core::Util::ShopConfigInit);
}

// Configuration writes need a server that takes them.
class ConfigTest : public WebPayTest {
  protected:
    std::string ServerArgs() const override { return "--allow-config-set"; }
};

TEST_F(ConfigTest, ACatalogueThatIsNoRowsNeverReplacesTheStoredOne) {
    pay::Util::SaveLocalShopConfig(pay::ShopItemCfg::ReferenceJson());
    pay::Util::SaveLocalShopConfigVersion(3);
    // Version 4 is newer than the stored 3, and the text is valid JSON but an object, not a list
    // of rows. It has to be turned down for its shape, since neither its version nor its syntax
    // rules it out.
    WriteConfig("Shop", 4, "{\"not\": \"rows\"}");
    bool answered = false;
    pay().GetShopConfigData([&] { answered = true; });
    ASSERT_TRUE(StepUntil([&] { return answered; }));
    // The version must stay with the rows it belongs to: with 4 stored beside the old rows, the
    // next request would claim a catalogue the client does not have.
    EXPECT_EQ(pay::Util::GetLocalShopConfigVersion(), 3);
    EXPECT_EQ(pay::Util::GetLocalShopConfig(), pay::ShopItemCfg::ReferenceJson());
    EXPECT_TRUE(core::Util::ShopConfigInit);
    EXPECT_TRUE(log.Contains("is not usable; the stored one stays"));
}

struct GuideCase {
    const char* openValue;  // the switch as the server holds it
    bool open;              // the prompt's flag afterwards
};

class GuideSwitchTest : public ConfigTest, public testing::WithParamInterface<GuideCase> {};

TEST_P(GuideSwitchTest, OnlyTheExactTextTrueSwitchesThePlayTimePromptOn) {
    WriteConfig("GameDurationOpen", 2, GetParam().openValue);
    // Written for every case, so when no settings arrive it is the switch that held them back, not
    // their absence on the server.
    WriteConfig("GameDurationData", 2, R"({"IntervalDuration":20,"num":2,"JumpToClose":0})");
    int countdowns = 0;
    WebPayManager::onGameDurationConfig = [&] { ++countdowns; };
    pay().GetGuideOpenData(pay::GuideConfigKey::GameDurationOpen);
    ASSERT_TRUE(StepUntil([&] { return !pay().isRequesting(); }));
    EXPECT_EQ(core::Util::GameDurationOpen, GetParam().open);
    EXPECT_EQ(core::Util::GameDurationGuideConfigData.has_value(), GetParam().open);
    EXPECT_EQ(countdowns, GetParam().open ? 1 : 0);
    if (GetParam().open) {
        EXPECT_EQ(core::Util::GameDurationGuideConfigData->IntervalDuration, 20);
        EXPECT_EQ(core::Util::GameDurationGuideConfigData->num, 2);
    }
}

// openValue   open
const GuideCase kGuideCases[] = {
    {"true", true}, {"True", false}, {"false", false}, {"TRUE", false}, {" true", false},
};
INSTANTIATE_TEST_SUITE_P(Switches, GuideSwitchTest, testing::ValuesIn(kGuideCases));

TEST_F(ConfigTest, TheLevelPromptSettingsArriveWhenItsSwitchIsOn) {
    WriteConfig("LevelGuideOpen", 2, "true");
    // Only the switch is asked for; the settings follow without a further call when it reads true.
    pay().GetGuideOpenData(pay::GuideConfigKey::LevelGuideOpen);
    ASSERT_TRUE(StepUntil([&] { return !pay().isRequesting(); }));
    EXPECT_TRUE(core::Util::LevelGuideOpen);
    ASSERT_TRUE(core::Util::LevelGuideConfigData.has_value());
    // The server's seeded settings.
    EXPECT_EQ(core::Util::LevelGuideConfigData->IntervalLevel, 1);
    EXPECT_EQ(core::Util::LevelGuideConfigData->num, 3);
    EXPECT_EQ(core::Util::LevelGuideConfigData->FirstLevelOpen, 1);
}

TEST_F(ConfigTest, TheSeedingCallsWriteTheReferenceValues) {
    pay().SetConfigData();
    pay().SetGameDurationGuideData2();
    ASSERT_TRUE(StepUntil([&] { return !pay().isRequesting(); }));
    // Set back to 1 so that the server's version 3 counts as newer and is sent; with 3 stored, the
    // answer would be -1 and the seeded rows would not arrive.
    pay::Util::SaveLocalShopConfigVersion(1);
    bool answered = false;
    pay().GetShopConfigData([&] { answered = true; });
    ASSERT_TRUE(StepUntil([&] { return answered; }));
    EXPECT_EQ(pay::Util::GetLocalShopConfigVersion(), 3);
    EXPECT_EQ(pay::Util::GetLocalShopConfig(), pay::ShopItemCfg::ReferenceJson());
}

TEST_F(WebPayTest, APayIconBecomesACentredSpriteAndAMissingOneGivesNothing) {
    std::shared_ptr<platform::Sprite> icon;
    WebPayManager::LoadPayIcon(
        "127.0.0.1:" + std::to_string(server->Port()) + "/pay/icons/card.png",
        [&](std::shared_ptr<platform::Sprite> s) { icon = std::move(s); });
    ASSERT_TRUE(StepUntil([&] { return icon != nullptr; }));
    EXPECT_EQ(icon->pixelWidth(), 64);
    EXPECT_EQ(icon->pixelHeight(), 64);
    EXPECT_FLOAT_EQ(icon->pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(icon->pivot.y, 0.5f);

    for (const char* path : {"/pay/icons/none.png", "/health"}) {
        bool called = false;
        // Cleared on each round, or the error of the first path would satisfy the wait for the
        // second.
        log.Clear();
        WebPayManager::LoadPayIcon("127.0.0.1:" + std::to_string(server->Port()) + path,
                                   [&](std::shared_ptr<platform::Sprite>) { called = true; });
        // A failed load calls nothing back, so the logged error is the sign that it is over; the
        // frames after it give a late callback the chance to show itself.
        ASSERT_TRUE(StepUntil([&] { return log.Contains("Error: "); })) << path;
        StepFrames(2);
        EXPECT_FALSE(called) << path;
    }
}

// A pay server that lists and hands out the same order on every claim: the client
// credits it once in a run all the same.
class RepeatingClaimTest : public PrefsTest {
  protected:
    void SetUp() override {
        PrefsTest::SetUp();
        platform::Config::SetString("net.ca_file", server.CaFile().string());
        pay::ParamConfigs c;
        c.h5_tss_url = server.Url("");
        pay::ParamConfigs::Set(c);
        pay::PayAccount::Use({[] { return std::string("123456789"); }, [] { return std::string(); },
                              [] { return true; }});
        pay::PayUi::rewardView = [this](int count, const std::string&) { views.push_back(count); };
        nlohmann::json reward{{"amount", 5},       {"itemType", 1},     {"itemCount", 3000},
                              {"orderId", "CV-1"}, {"createTime", "0"}, {"customize", "diamonds"},
                              {"iconUrl", ""}};
        // The list offers the order once, the claim carries it twice, and both answers are fixed.
        // Crediting it once thus has to hold within one answer as well as from poll to poll.
        nlohmann::json list{{"code", 200}, {"data", {{"rewards", {reward}}}}};
        nlohmann::json claim{{"code", 200},
                             {"data", {{"claim_rewards", {reward, reward}}, {"rewardTotal", 10}}}};
        server.Post("/hpay/reward/list", testsupport::HttpsTestServer::Reply(200, list.dump()));
        server.Post("/hpay/reward/claim", testsupport::HttpsTestServer::Reply(200, claim.dump()));
    }
    testsupport::HttpsTestServer server;
    std::vector<int> views;
};

TEST_F(RepeatingClaimTest, OneOrderIsCreditedOnceAlthoughEveryClaimCarriesIt) {
    auto& pay = WebPayManager::instance();
    for (int poll = 0; poll < 3; ++poll) {
        pay.RequestRewardList();
        ASSERT_TRUE(StepUntil([&] { return !pay.isRequesting(); }));
    }
    // Each poll makes two requests, so 3 * 2 = 6: a known order is still claimed, and only its
    // crediting is skipped.
    EXPECT_EQ(server.RequestCount(), 6u) << "three polls, three claims";
    // Three claims with two copies each bring the order six times, which would make 18000 gems if
    // each one counted.
    EXPECT_EQ(core::Currency::gems, 3000);
    EXPECT_EQ(views, std::vector<int>{3000});
    EXPECT_EQ(pay.creditedOrders().size(), 1u);
}

}  // namespace
}  // namespace paytest
