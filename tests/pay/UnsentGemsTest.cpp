// A gem balance the server has not confirmed outlives the run: it is marked in the
// stored settings when it goes out, sent again at the next start's login, and
// cleared only by the server's word. Against a real corvath-server, with the game
// restarted over the same data dir.

#include "pay/UnsentGems.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Currency.h"
#include "pay/PayBoot.h"
#include "pay/SGameDataManager.h"
#include "pay/WebPayManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/pay/PayTestSupport.h"
#include "tests/support/LogCapture.h"

namespace paytest {
namespace {

using pay::UnsentGems;
using pay::WebPayManager;
using platform::PlayerPrefs;

class UnsentGemsTest : public PayServerTest {
  protected:
    void SetUp() override {
        PayServerTest::SetUp();
        pay::ConnectToBoot();  // gem changes upload, as in the game
    }
    WebPayManager& pay() { return WebPayManager::instance(); }
    std::string MarkKey() const { return UnsentGems::Key(std::stoi(accountId)); }
    // A logged-in scene start: the currency asks the server for the balance, and the
    // game holds what the pay side makes of the answer.
    void LoadBalance() {
        std::optional<int> set;
        pay::SGameDataManager::listener.OnGemsSet(this, [&](int n) { set = n; });
        core::Currency::Load();
        ASSERT_TRUE(StepUntil([&] { return set.has_value(); }));
        pay::SGameDataManager::listener.Remove(this);
        ASSERT_TRUE(StepUntil([&] { return !pay().isUploading(); }));
    }
    // A player with 500 gems on the server and in the game.
    void LogInWith500() {
        LogIn("hero@example.com");
        SetServerGems(500);
        LoadBalance();
        ASSERT_EQ(core::Currency::gems, 500);
    }
    // Spends 100 of them while the balance cannot reach the server.
    void SpendOffline() {
        pay();  // the plain requests' addresses are taken now, before the cut
        SealedRequestsFail();
        core::Currency::MinusGems(100);
        ASSERT_TRUE(StepUntil([&] { return !pay().isUploading(); }));
        ASSERT_TRUE(pay().hasUnsentBalance());
    }
    testsupport::LogCapture log;
};

struct RestartCase {
    const char* name;
    int serverMeanwhile;  // -1: untouched
    int after;
    bool warned;
};

// what the server's balance did while the game was away, the balance on both sides
// after the next start's login, whether the game warned of a balance it dropped
const RestartCase kRestarts[] = {
    {"Untouched", -1, 400, false},
    {"TookTheSpendButItsAnswerWasLost", 400, 400, false},
    {"ChangedByAnotherDevice", 6600, 6600, true},
};

class UnsentGemsRestart : public UnsentGemsTest, public testing::WithParamInterface<RestartCase> {};

TEST_P(UnsentGemsRestart, TheNextStartsLoginSettlesTheMarkAndClearsIt) {
    LogInWith500();
    SpendOffline();

    RestartGame();
    if (GetParam().serverMeanwhile >= 0) SetServerGems(GetParam().serverMeanwhile);
    LoadBalance();

    EXPECT_EQ(core::Currency::gems, GetParam().after);
    EXPECT_EQ(ServerGems(), GetParam().after);
    EXPECT_FALSE(pay().hasUnsentBalance());
    EXPECT_FALSE(PlayerPrefs::HasKey(MarkKey()));
    EXPECT_EQ(log.ContainsError("was unsent; the server's balance stands"), GetParam().warned);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnsentGemsRestart, testing::ValuesIn(kRestarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnsentGemsTest, AMarkWhoseUploadTheServerRefusesStaysForTheNextTry) {
    accountId = "999999999";  // an account the server does not know refuses every upload
    core::Currency::PlusGems(3000);
    ASSERT_TRUE(StepUntil([&] { return !pay().isUploading(); }));
    ASSERT_TRUE(pay().hasUnsentBalance());

    RestartGame();
    log.Clear();
    core::Currency::SemGems(3000);  // the balance as the save store brings it back
    pay().RequestRewardList();      // goes again with the poll, is refused again
    ASSERT_TRUE(StepUntil([&] { return !pay().isRequesting() && !pay().isUploading(); }));
    EXPECT_TRUE(log.Contains("sync/data/upload")) << "the marked balance was not sent again";
    EXPECT_TRUE(pay().hasUnsentBalance());
    auto mark = UnsentGems::Read(999999999);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->gems, 3000);
}

// The server adds a claimed payment itself; a spend waiting meanwhile was made from
// the balance before the claim, and must still count once the claim is in.
TEST_F(UnsentGemsTest, AClaimWhileASpendIsUnsentKeepsBothAcrossARestart) {
    LogIn("hero@example.com");
    SetServerGems(500);
    LoadBalance();
    PayOnServer(1, 6100, "10");
    SpendOffline();
    pay().RequestRewardList();  // the claim gets through, the new balance does not
    ASSERT_TRUE(StepUntil([&] { return !pay().isRequesting() && !pay().isUploading(); }));
    ASSERT_EQ(core::Currency::gems, 6500);

    RestartGame();
    LoadBalance();
    EXPECT_EQ(core::Currency::gems, 6500);
    EXPECT_EQ(ServerGems(), 6500);
    EXPECT_FALSE(pay().hasUnsentBalance());
}

struct GarbageCase {
    const char* name;
    std::string stored;
};

// what stands under the mark's key
const GarbageCase kGarbage[] = {
    {"NoJson", "gems=400"},
    {"NoObject", "[400, 500]"},
    {"NoGems", R"({"base": 500})"},
    {"Negative", R"({"gems": -3, "base": 500})"},
    {"BeyondTheBalance", R"({"gems": 1e99, "base": 500})"},
    {"BaseOfAnotherKind", R"({"gems": 400, "base": "500"})"},
    {"TooLong", R"({"gems": 400, "pad": ")" + std::string(300, 'x') + R"("})"},
};

class UnsentGemsGarbage : public UnsentGemsTest, public testing::WithParamInterface<GarbageCase> {};

TEST_P(UnsentGemsGarbage, IsIgnoredWithAWarningAndKeptAside) {
    LogIn("hero@example.com");
    SetServerGems(500);
    PlayerPrefs::SetString(MarkKey(), GetParam().stored);

    LoadBalance();
    EXPECT_EQ(core::Currency::gems, 500) << "the server's balance stands";
    EXPECT_EQ(ServerGems(), 500);
    EXPECT_TRUE(log.ContainsError(MarkKey() + " is no gem mark and is ignored"));
    EXPECT_FALSE(PlayerPrefs::HasKey(MarkKey()));
    EXPECT_EQ(PlayerPrefs::GetString(MarkKey() + ".unreadable"), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnsentGemsGarbage, testing::ValuesIn(kGarbage),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace paytest
