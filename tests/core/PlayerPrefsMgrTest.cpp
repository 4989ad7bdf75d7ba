/*
 * Tests a static layer over PlayerPrefs that remembers which keys it wrote, by kind, in intKey,
 * fltKey and strKey, and keeps one key, the password, in SecureStore instead of the plain settings
 * file. Sets wait for Save, while DeleteKey and DeleteAccount save by themselves. A password still
 * lying in the plain file is moved out by the first call of a run. NextRun imitates that new run,
 * so the tests can see what really reached storage.
 */
#include "core/PlayerPrefsMgr.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecureStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using core::PlayerPrefsMgr;
using platform::PlayerPrefs;
using platform::SecureStore;
namespace fs = std::filesystem;

constexpr std::string_view kPassword = PlayerPrefsMgr::kProtectedPasswordKey;
// A distinctive text, so that finding it in a log line or in the file bytes can only mean it
// leaked there.
constexpr const char* kSecret = "Pa55-secret-word";

class PlayerPrefsMgrStore : public testing::Test {
  protected:
    // The data folder is redirected before the store is opened. A failing ASSERT_TRUE in SetUp
    // keeps the test body from running on a store that isn't open.
    void SetUp() override {
        platform::Paths::SetDataDir(dir.path());
        ASSERT_TRUE(PlayerPrefs::Open(file));
    }
    void TearDown() override {
        // Runs after every test of this fixture and of those derived from it, so a log line that
        // holds the password fails whichever test caused it.
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.find(kSecret), std::string::npos) << "logged: " << line;
        platform::ClassState::ResetAll();
        platform::Paths::SetDataDir({});
    }
    // What the next run sees: class state gone, the file opened again.
    void NextRun() {
        // Does not call Save, so a test that wants its values kept saves them first. The reset
        // also empties the three key records, as a new process would.
        PlayerPrefs::Close();
        platform::ClassState::ResetAll();
        ASSERT_TRUE(PlayerPrefs::Open(file));
    }
    // The settings file with its WAL, as bytes: where a secret must never be.
    std::string StoreBytes() const {
        std::string all;
        // Recent writes can sit in the write-ahead log before they reach the main file, so both
        // are searched. If there is no log file, the stream fails to open and adds nothing.
        for (const char* ext : {"", "-wal"}) {
            std::ifstream in(file.string() + ext, std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }

    // Must stay above file, whose initializer uses dir.path(); members are initialized in the
    // order they are declared.
    testsupport::TempDir dir;
    fs::path file = dir.path() / "settings.db";
    testsupport::LogCapture log;
};

TEST_F(PlayerPrefsMgrStore, WritesRecordEachKeyOnceWithItsFirstValue) {
    PlayerPrefsMgr::SetInt("count", 1);
    PlayerPrefsMgr::SetInt("count", 2);
    PlayerPrefsMgr::SetFloat("volume", 0.5f);
    PlayerPrefsMgr::SetString("user_last_account", "a@b.c");
    // The same key now stored as another kind. It gets a record in strKey as well, which makes two
    // there with user_last_account, and its record in intKey stays.
    PlayerPrefsMgr::SetString("count", "text");

    // The record keeps the first value, 1, although 2 and then "text" were stored later. It tells
    // which keys were written, not what they hold now.
    EXPECT_EQ(PlayerPrefsMgr::intKey, (std::map<std::string, int, std::less<>>{{"count", 1}}));
    EXPECT_EQ(PlayerPrefsMgr::fltKey.count("volume"), 1u);
    EXPECT_EQ(PlayerPrefsMgr::strKey.size(), 2u);
    EXPECT_EQ(PlayerPrefsMgr::GetString("count"), "text");
    EXPECT_EQ(PlayerPrefsMgr::GetInt("count", -1), -1) << "now stored as text";
    EXPECT_EQ(PlayerPrefsMgr::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefsMgr::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefsMgr::GetInt("missing", 9), 9);
    EXPECT_TRUE(PlayerPrefs::HasPendingChanges()) << "sets are not saved";

    platform::ClassState::ResetAll();
    EXPECT_TRUE(PlayerPrefsMgr::intKey.empty());
    EXPECT_TRUE(PlayerPrefsMgr::fltKey.empty());
    EXPECT_TRUE(PlayerPrefsMgr::strKey.empty());
}

TEST_F(PlayerPrefsMgrStore, DeleteKeyForgetsTheKeyAndSavesAtOnce) {
    PlayerPrefsMgr::SetInt("both", 1);
    PlayerPrefsMgr::SetString("both", "x");
    // Written past the manager, so none of its records know this key; DeleteKey must remove it
    // from the store all the same.
    PlayerPrefs::SetInt("never_recorded", 5);
    PlayerPrefsMgr::SetInt("stays", 3);
    PlayerPrefsMgr::Save();

    PlayerPrefsMgr::DeleteKey("both");
    PlayerPrefsMgr::DeleteKey("never_recorded");
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
    // The key was recorded under two kinds, and the sum is zero only if both records are gone.
    EXPECT_EQ(PlayerPrefsMgr::intKey.count("both") + PlayerPrefsMgr::strKey.count("both"), 0u);

    NextRun();
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"stays"}));
}

TEST_F(PlayerPrefsMgrStore, DeleteAccountWipesEverythingSavesAndQuits) {
    PlayerPrefsMgr::SetString("user_last_account", "a@b.c");
    PlayerPrefsMgr::SetString(kPassword, kSecret);
    PlayerPrefsMgr::SetInt("cur_login_index", 2);
    // This key and the next are written directly and never recorded, so a wipe that only followed
    // the records would leave them behind.
    PlayerPrefs::SetString("user_last_accountx", "per-account copy");
    PlayerPrefs::SetInt("unrelated", 1);
    PlayerPrefsMgr::Save();

    PlayerPrefsMgr::DeleteAccount("x");
    EXPECT_TRUE(platform::Application::QuitRequested());
    EXPECT_TRUE(log.Contains("DeleteAccount"));
    EXPECT_TRUE(log.Contains("DeleteAll"));
    // The log may name the steps taken but not the account they were taken for.
    EXPECT_FALSE(log.Contains("a@b.c"));
    // The password is held apart from the settings, so clearing PlayerPrefs alone would not remove
    // it.
    EXPECT_FALSE(SecureStore::Has(kPassword));
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());

    NextRun();
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    EXPECT_FALSE(PlayerPrefsMgr::HasKey(kPassword));
}

TEST_F(PlayerPrefsMgrStore, SignInUpdateLeavesEveryValueUnderItsKey) {
    PlayerPrefsMgr::SetInt("user_index", 4);
    PlayerPrefsMgr::SetFloat("ratio", 0.25f);
    PlayerPrefsMgr::SetString("user_last_account", "a@b.c");
    PlayerPrefsMgr::SetString(kPassword, kSecret);
    PlayerPrefsMgr::SetInt("later_text", 1);
    // The record still says int while the store now holds text. An update that rewrote the key by
    // its recorded kind would lose this text.
    PlayerPrefs::SetString("later_text", "changed kind elsewhere");
    PlayerPrefsMgr::SetInt("deleted_elsewhere", 1);
    // Recorded but no longer stored: the update must not bring the key back with a default value.
    PlayerPrefs::DeleteKey("deleted_elsewhere");

    PlayerPrefsMgr::SignInSuccessUpdateKey();
    EXPECT_EQ(PlayerPrefsMgr::KeyHandle("user_index"), "user_index");
    EXPECT_EQ(PlayerPrefsMgr::GetInt("user_index"), 4);
    EXPECT_EQ(PlayerPrefsMgr::GetFloat("ratio"), 0.25f);
    EXPECT_EQ(PlayerPrefsMgr::GetString("user_last_account"), "a@b.c");
    EXPECT_EQ(PlayerPrefsMgr::GetString(kPassword), kSecret);
    EXPECT_EQ(PlayerPrefsMgr::GetString("later_text"), "changed kind elsewhere");
    EXPECT_FALSE(PlayerPrefsMgr::HasKey("deleted_elsewhere"));
}

TEST_F(PlayerPrefsMgrStore, PasswordLivesOnlyInTheProtectedStore) {
    PlayerPrefsMgr::SetString(kPassword, kSecret);
    PlayerPrefsMgr::Save();
    EXPECT_FALSE(PlayerPrefs::HasKey(kPassword));
    EXPECT_EQ(SecureStore::Get(kPassword), kSecret);
    EXPECT_TRUE(PlayerPrefsMgr::HasKey(kPassword));
    EXPECT_EQ(PlayerPrefsMgr::GetString(kPassword), kSecret);
    // The key itself is recorded like any other, but with an empty text where the value would be.
    EXPECT_EQ(PlayerPrefsMgr::strKey.at(std::string(kPassword)), "") << "no copy of the secret";

    // Numbers are refused for this key with a logged error. They reach neither store, so the
    // password set above is still there for the next run.
    PlayerPrefsMgr::SetInt(kPassword, 1234);
    PlayerPrefsMgr::SetFloat(kPassword, 1.0f);
    EXPECT_TRUE(log.ContainsError("holds text only"));
    EXPECT_FALSE(PlayerPrefs::HasKey(kPassword));
    EXPECT_EQ(PlayerPrefsMgr::GetInt(kPassword, -1), -1);

    NextRun();
    EXPECT_EQ(PlayerPrefsMgr::GetString(kPassword), kSecret);
    PlayerPrefsMgr::DeleteKey(kPassword);
    EXPECT_FALSE(SecureStore::Has(kPassword));
    EXPECT_EQ(PlayerPrefsMgr::GetString(kPassword, "none"), "none");
    // Closed before the file is read as bytes, so the search covers what a finished run leaves on
    // disk.
    PlayerPrefs::Close();
    EXPECT_EQ(StoreBytes().find(kSecret), std::string::npos);
}

// A password an older build left in the plain store, what protected storage
// already holds (nullptr: nothing), and the first call of the run.
struct PlainPassword {
    const char* name;
    // When this is set it must win over the plain copy, so "newer-word" is expected and the plain
    // text is dropped without being carried over.
    const char* protectedValue;
    const char* expected;
    // The first use of the manager in the run. It is a parameter because any call, even for
    // another key, has to trigger the move.
    void (*firstCall)();
};

void PrintTo(const PlainPassword& c, std::ostream* os) {
    *os << c.name;
}

// The result is ignored; only the move that the call sets off matters here.
void ReadPassword() {
    PlayerPrefsMgr::GetString(kPassword);
}
void ReadOtherKey() {
    PlayerPrefsMgr::GetInt("cur_login_index");
}
void WriteOtherKey() {
    PlayerPrefsMgr::SetString("user_last_account", "a@b.c");
}

class PlayerPrefsMgrMigration : public PlayerPrefsMgrStore,
                                public testing::WithParamInterface<PlainPassword> {};

TEST_P(PlayerPrefsMgrMigration, PlainPasswordMovesOutOnTheFirstCall) {
    // Written straight to PlayerPrefs, since the manager's own SetString would send it to
    // protected storage.
    PlayerPrefs::SetString(kPassword, kSecret);
    PlayerPrefs::Save();
    if (GetParam().protectedValue) SecureStore::Set(kPassword, GetParam().protectedValue);
    // Clears the class state left by the setup, so that the call below counts as the first of a
    // run.
    NextRun();

    GetParam().firstCall();
    EXPECT_FALSE(PlayerPrefs::HasKey(kPassword));
    EXPECT_EQ(SecureStore::Get(kPassword), GetParam().expected);
    EXPECT_EQ(PlayerPrefsMgr::GetString(kPassword), GetParam().expected);
    PlayerPrefs::Close();
    // Deleting a row can leave its old bytes in the file, so a missing key is not proof enough and
    // the raw bytes are searched too.
    EXPECT_EQ(StoreBytes().find(kSecret), std::string::npos)
        << "the removal is saved and its bytes are zeroed";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerPrefsMgrMigration,
                         testing::Values(
                             // name, value already protected, value read afterwards, first call
                             PlainPassword{"OnlyPlain", nullptr, kSecret, ReadPassword},
                             PlainPassword{"ProtectedIsNewer", "newer-word", "newer-word",
                                           ReadPassword},
                             PlainPassword{"OnAnotherRead", nullptr, kSecret, ReadOtherKey},
                             PlainPassword{"OnAnotherWrite", nullptr, kSecret, WriteOtherKey}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsMgrStore, PlainPasswordStaysWhileProtectedStorageFails) {
    PlayerPrefs::SetString(kPassword, kSecret);
    PlayerPrefs::Save();
    // A file where the credentials folder should be makes every protected write fail.
    std::ofstream(SecureStore::Folder()) << "not a folder";

    // The move fails, yet the read still returns the password from the plain store. Deleting the
    // plain copy first would have lost the only one.
    EXPECT_EQ(PlayerPrefsMgr::GetString(kPassword), kSecret);
    EXPECT_TRUE(PlayerPrefs::HasKey(kPassword)) << "not deleted before it is safe elsewhere";
    EXPECT_TRUE(log.ContainsError("cannot move the stored password"));
}

}  // namespace
