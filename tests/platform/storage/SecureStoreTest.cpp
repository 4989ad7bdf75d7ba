/*
 * Runs the store's static Set, Get, Has and Delete against a real temporary folder, then checks
 * the return values, the files left on disk and the captured log. The store takes no folder
 * argument, so the fixture points the process-wide Paths data dir at its own temporary folder
 * before a test and clears it afterwards. Because that setting is shared, these tests can't run
 * side by side in one process.
 */
#include "platform/storage/SecureStore.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/engine/Paths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::SecureStore;
namespace fs = std::filesystem;

class SecureStoreDir : public testing::Test {
  protected:
    void SetUp() override { platform::Paths::SetDataDir(dir.path()); }
    void TearDown() override { platform::Paths::SetDataDir({}); }

    // Uses lstat so that a link reports its own mode and not its target's, and masks off the file
    // type to leave just the permission bits.
    static mode_t Mode(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
        return st.st_mode & 0777;
    }

    // Every file below the data dir, relative to it.
    std::vector<std::string> AllFiles() const {
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            if (!e.is_directory()) files.push_back(fs::relative(e.path(), dir.path()).string());
        return files;
    }

    // TearDown runs before these members are destroyed, so the data dir setting is cleared while
    // the folder still exists.
    testsupport::TempDir dir;
    testsupport::LogCapture log;
};

TEST_F(SecureStoreDir, ValuesRoundTripAndDelete) {
    // The explicit length of 10 keeps the leading NUL byte, which would otherwise end the string
    // at once. The empty value has to stay distinct from a missing one: Has is true and Get
    // returns "", not nullopt.
    const std::vector<std::string> values = {
        "",
        "hunter2",
        std::string("\0\x01\xff binary", 10),
        std::string(100000, 'p'),
    };
    for (const auto& v : values) {
        ASSERT_TRUE(SecureStore::Set("user_last_password", v));
        EXPECT_TRUE(SecureStore::Has("user_last_password"));
        EXPECT_EQ(SecureStore::Get("user_last_password"), v);
    }
    EXPECT_TRUE(SecureStore::Delete("user_last_password"));
    EXPECT_FALSE(SecureStore::Has("user_last_password"));
    EXPECT_EQ(SecureStore::Get("user_last_password"), std::nullopt);
    EXPECT_TRUE(SecureStore::Delete("user_last_password")) << "deleting nothing is no failure";
    EXPECT_FALSE(log.Contains("hunter2"));
}

TEST_F(SecureStoreDir, FolderAndFilesAreOwnerOnly) {
    // A loose folder left from elsewhere is tightened; a zero umask changes nothing.
    fs::create_directories(SecureStore::Folder());
    chmod(SecureStore::Folder().c_str(), 0755);
    mode_t old = umask(0);
    bool ok = SecureStore::Set("k", "v");
    // The umask belongs to the whole process, so it is put back before the ASSERT, which leaves
    // the test early on failure.
    umask(old);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Mode(SecureStore::Folder()), 0700u);
    for (const auto& e : fs::directory_iterator(SecureStore::Folder()))
        EXPECT_EQ(Mode(e.path()), 0600u) << e.path();
}

TEST_F(SecureStoreDir, NoKeyReachesOutsideTheFolder) {
    const std::vector<std::string> keys = {
        "../outside", "/etc/passwd", "a/b", ".", "..", "~", std::string("x\0y", 3), "C:\\x",
    };
    for (size_t i = 0; i < keys.size(); ++i)
        ASSERT_TRUE(SecureStore::Set(keys[i], "value" + std::to_string(i))) << i;
    // Reading starts only after all the writes, so two keys that shared one file would show up as
    // an overwritten value.
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(SecureStore::Get(keys[i]), "value" + std::to_string(i)) << i;

    std::vector<std::string> files = AllFiles();
    EXPECT_EQ(files.size(), keys.size());
    for (const auto& f : files) {
        fs::path p(f);
        EXPECT_EQ(p.parent_path(), "credentials") << f;
        EXPECT_EQ(p.filename().string().find_first_not_of("0123456789abcdef"), std::string::npos)
            << f;
    }
}

TEST_F(SecureStoreDir, EmptyAndOverlongKeysAreRefused) {
    for (const std::string& key :
         {std::string(), std::string(SecureStore::kMaxKeyBytes + 1, 'k')}) {
        EXPECT_FALSE(SecureStore::Set(key, "secret-value"));
        EXPECT_EQ(SecureStore::Get(key), std::nullopt);
        EXPECT_FALSE(SecureStore::Has(key));
    }
    // A key of exactly kMaxKeyBytes still passes; the loop above used one byte more.
    EXPECT_TRUE(SecureStore::Set(std::string(SecureStore::kMaxKeyBytes, 'k'), "ok"));
    EXPECT_TRUE(log.ContainsError("refused a key"));
    EXPECT_FALSE(log.Contains("secret-value"));
}

TEST_F(SecureStoreDir, FailedWriteLeavesNoTemporaryFileAndLogsNoValue) {
    ASSERT_TRUE(SecureStore::Set("k", "first"));
    // The target name taken by a non-empty folder makes the final rename fail.
    fs::path target = SecureStore::Folder() / "6c";  // hex of "l"
    fs::create_directories(target / "inner");
    EXPECT_FALSE(SecureStore::Set("l", "secret-value"));
    EXPECT_TRUE(log.ContainsError("cannot write \"l\""));
    EXPECT_FALSE(log.Contains("secret-value"));
    for (const auto& f : AllFiles()) EXPECT_EQ(f.find(".tmp-"), std::string::npos) << f;
    EXPECT_EQ(SecureStore::Get("k"), "first");
}

TEST_F(SecureStoreDir, FolderReplacedByALinkIsNotFollowed) {
    testsupport::TempDir elsewhere;
    fs::create_directory_symlink(elsewhere.path(), SecureStore::Folder());
    EXPECT_FALSE(SecureStore::Set("k", "v"));
    EXPECT_EQ(SecureStore::Get("k"), std::nullopt);
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

}  // namespace
