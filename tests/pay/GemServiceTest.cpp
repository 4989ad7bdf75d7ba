// The gem service: every server-side change of the balance, its two events, the
// reward sound and which changes go to the server.

#include "pay/SGameDataManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/Currency.h"
#include "tests/pay/PayTestSupport.h"

namespace paytest {
namespace {

using pay::SGameDataManager;

class GemServiceTest : public PrefsTest {
  protected:
    void SetUp() override {
        PrefsTest::SetUp();
        core::Currency::onGemsChanged.push_back([this](int n) { uploads.push_back(n); });
        SGameDataManager::playSound = [this](int s) { sounds.push_back(s); };
        SGameDataManager::listener.OnGemsAdd(this, [this](int n) { added.push_back(n); });
        SGameDataManager::listener.OnGemsSet(this, [this](int n) { set.push_back(n); });
    }
    std::vector<int> uploads, sounds, added, set;
};

TEST_F(GemServiceTest, AddingRaisesTheBalanceUploadsItPlaysTheSoundAndTellsListeners) {
    core::Currency::SemGems(100);
    SGameDataManager::AddGems(3000);
    EXPECT_EQ(core::Currency::gems, 3100);
    EXPECT_EQ(uploads, std::vector<int>{3100});
    EXPECT_EQ(sounds, std::vector<int>{SGameDataManager::kRewardSound});
    EXPECT_EQ(added, std::vector<int>{3000});
    EXPECT_TRUE(set.empty());
}

TEST_F(GemServiceTest, SettingReplacesTheBalanceWithoutAnUpload) {
    core::Currency::SemGems(500);
    SGameDataManager::SetGems(0);
    EXPECT_EQ(core::Currency::gems, 0);
    EXPECT_TRUE(uploads.empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(set, std::vector<int>{0});
}

TEST_F(GemServiceTest, AGainBeyondTheLargestBalanceStopsThereInsteadOfWrappingRound) {
    // A server balance at the top (a test account, an old fault) and then a purchase.
    const int top = std::numeric_limits<int>::max();
    core::Currency::SemGems(top - 1000);
    SGameDataManager::AddGems(3000);
    EXPECT_EQ(core::Currency::gems, top);
    EXPECT_EQ(uploads, std::vector<int>{top});
    EXPECT_EQ(added, std::vector<int>{1000}) << "listeners hear what was added";
}

TEST_F(GemServiceTest, AListenerThatLeavesHearsNothingMore) {
    SGameDataManager::listener.Remove(this);
    SGameDataManager::AddGems(5);
    SGameDataManager::SetGems(9);
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(set.empty());
}

}  // namespace
}  // namespace paytest
