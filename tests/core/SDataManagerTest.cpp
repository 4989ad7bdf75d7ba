/*
 * Checks how saved options travel between memory and the key-value store, and how JSON assets are
 * read. The option tests add an option to the shared manager, change its data, mark it dirty and
 * step `Update`, then look under the option's name in a settings database opened for that test.
 * Loading goes the other way through `LoadData`, where text that cannot be decoded must leave a
 * default value in memory and the stored text untouched.
 */
#include <gtest/gtest.h>

#include "core/GameGPS.h"
#include "core/LoadUtil.h"
#include "core/PlayerPrefsMgr.h"
#include "core/SDataManager.h"
#include "platform/crypto/Crypto.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// The macro's reader throws on a missing key or a value that is not an object, which is how
// well-formed JSON such as `[1]` still counts as unreadable.
struct Progress {
    int coins = 0;
    std::string name;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Progress, coins, name)
};

class DataOptions : public ::testing::Test {
  protected:
    void SetUp() override { platform::PlayerPrefs::Open(dir.path() / "settings.db"); }
    void TearDown() override { platform::PlayerPrefs::Close(); }
    core::SDataManager& mgr = core::SDataManager::instance();
    testsupport::TempDir dir;
};

TEST_F(DataOptions, AtMostOneOptionIsSavedPerFrameInListOrder) {
    auto& a = mgr.AddOption<Progress>("a");
    auto& b = mgr.AddOption<Progress>("b");
    a.data.coins = 1;
    b.data.coins = 2;
    a.SetDirty(true);
    b.SetDirty(true);
    // Both options are due, yet this call writes just `a`; `b` must keep its dirty mark and wait
    // for the second call.
    mgr.Update(0.016f);
    EXPECT_TRUE(core::PlayerPrefsMgr::HasKey(a.name));
    EXPECT_FALSE(core::PlayerPrefsMgr::HasKey(b.name));
    mgr.Update(0.016f);
    EXPECT_TRUE(core::PlayerPrefsMgr::HasKey(b.name));
}

TEST_F(DataOptions, NotDueUntilTheIntervalHasPassed) {
    auto& a = mgr.AddOption<Progress>("a");
    // `false` marks the option dirty without making it due: nine steps of 1 s store nothing and
    // the tenth, at 10 s, does. After `SetDirty(true)` even `Update(0)` saves.
    a.SetDirty(false);
    for (int i = 0; i < 9; ++i) mgr.Update(1);
    EXPECT_FALSE(core::PlayerPrefsMgr::HasKey(a.name));
    mgr.Update(1);
    EXPECT_TRUE(core::PlayerPrefsMgr::HasKey(a.name));
    EXPECT_FALSE(a.isDirty);
}

TEST_F(DataOptions, SaveNowOnACleanOptionStoresNothing) {
    auto& a = mgr.AddOption<Progress>("a");
    a.SaveNow();
    EXPECT_FALSE(core::PlayerPrefsMgr::HasKey(a.name));
}

TEST_F(DataOptions, RoundTripAndUnreadableValuesGiveDefaults) {
    auto& a = mgr.AddOption<Progress>("a");
    a.data = {7, "hero"};
    a.SetDirty(true);
    mgr.Update(0);
    // Emptied first, so the values checked below can only come from the store.
    a.data = {};
    mgr.LoadData(a);
    EXPECT_EQ(a.data.coins, 7);
    EXPECT_EQ(a.data.name, "hero");

    testsupport::LogCapture log;
    for (const char* bad : {"%%%", "bm90IGpzb24=", "WzFd"}) {  // not Base64, "not json", "[1]"
        core::PlayerPrefsMgr::SetString(a.name, bad);
        mgr.LoadData(a);
        EXPECT_EQ(a.data.coins, 0) << bad;
        EXPECT_EQ(core::PlayerPrefsMgr::GetString(a.name), bad) << "never overwritten by a load";
    }
    EXPECT_TRUE(log.ContainsError("unreadable"));
}

// Copying a document recurses per level: a stored value nested far deeper than any
// option must give the default, not overflow the stack.
TEST_F(DataOptions, DeeplyNestedStoredValueGivesTheDefault) {
    // Any JSON converts to this type and the brackets below balance, so depth is the one reason to
    // refuse the text.
    auto& a = mgr.AddOption<nlohmann::json>("a");
    std::string deep = std::string(300000, '[') + std::string(300000, ']');
    std::string stored = platform::Crypto::Base64Encode(
        platform::ByteView(reinterpret_cast<const uint8_t*>(deep.data()), deep.size()));
    core::PlayerPrefsMgr::SetString(a.name, stored);
    testsupport::LogCapture log;
    mgr.LoadData(a);
    EXPECT_TRUE(a.data.is_null());
    EXPECT_TRUE(log.ContainsError("unreadable"));
    EXPECT_EQ(core::PlayerPrefsMgr::GetString(a.name), stored) << "never overwritten by a load";
}

// An option and the save table store text that is not UTF-8 the same way: each
// broken sequence as U+FFFD, the rest as it was.
TEST_F(DataOptions, TextThatIsNotUtf8IsStoredAsTheSaveTableStoresIt) {
    // `C3` opens a two-byte UTF-8 letter whose second byte is absent; `EF BF BD` is U+FFFD in
    // UTF-8.
    const std::string cut = "cut mid-letter \xC3";
    const std::string stored = "cut mid-letter \xEF\xBF\xBD";

    auto& a = mgr.AddOption<Progress>("a");
    a.data = {3, cut};
    a.SetDirty(true);
    // The JSON library's `dump` throws on invalid UTF-8 by default, so the save has to deal with
    // the broken byte itself.
    ASSERT_NO_THROW(mgr.Update(0));
    a.data = {};
    mgr.LoadData(a);
    EXPECT_EQ(a.data.coins, 3);
    EXPECT_EQ(a.data.name, stored);

    core::GameGPS::SetString("name", cut);
    core::DataState table;
    ASSERT_TRUE(core::GameGPS::FromJson(core::GameGPS::ToJson(), table));
    ASSERT_EQ(table.items.size(), 1u);
    EXPECT_EQ(table.items[0].Value, stored);
}

TEST(SJsonMeta, MissingAssetIsLoggedAndGivesNothing) {
    testsupport::LogCapture log;
    EXPECT_FALSE(core::SJsonMeta::Load<Progress>("Data/none").has_value());
    EXPECT_TRUE(log.Contains("Not Found Json File:Data/none"));
    platform::Resources::Register("Data/p", std::make_shared<platform::TextAsset>(
                                                platform::TextAsset{R"({"coins":3,"name":"x"})"}));
    std::string raw;
    // `LoadOrigin` also hands back the asset's text, unchanged, through its second argument.
    auto p = core::SJsonMeta::LoadOrigin<Progress>("Data/p", raw);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->coins, 3);
    EXPECT_EQ(raw, R"({"coins":3,"name":"x"})");
}

}  // namespace
