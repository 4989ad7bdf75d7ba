#include "platform/engine/Paths.h"

#include <csignal>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempDir.h"

namespace {

using platform::DataDirUse;
using platform::Paths;
namespace fs = std::filesystem;

mode_t Mode(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

class DataDir : public testing::Test {
  protected:
    void SetUp() override { Paths::SetDataDir(dataDir); }
    void TearDown() override { Paths::SetDataDir({}); }
    testsupport::TempDir root;
    fs::path dataDir = root.path() / "nested" / "corvath";
};

TEST_F(DataDir, IsCreatedOwnerOnlyWhateverTheUmask) {
    mode_t old = umask(0);
    fs::path dir = Paths::DataDir();
    umask(old);
    EXPECT_EQ(dir, dataDir);
    EXPECT_EQ(Mode(dir), 0700u);
}

TEST_F(DataDir, ALooserFolderIsTightenedButASharedOneIsLeftAlone) {
    // mode before, mode after
    const std::pair<mode_t, mode_t> cases[] = {
        {0755, 0700}, {0777, 0700}, {0700, 0700}, {01777, 01777},  // a shared folder such as /tmp
    };
    fs::create_directories(dataDir);
    for (auto [before, after] : cases) {
        ASSERT_EQ(chmod(dataDir.c_str(), before), 0);
        Paths::DataDir();
        EXPECT_EQ(Mode(dataDir), after) << std::oct << before;
    }
}

TEST_F(DataDir, DataDirPathCreatesNothing) {
    EXPECT_EQ(Paths::DataDirPath(), dataDir);
    EXPECT_FALSE(fs::exists(dataDir));
}

// Another process that takes the data dir's lock and holds it until killed.
class Holder {
  public:
    explicit Holder(DataDirUse use) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            std::string message;
            char ok = Paths::LockDataDir(use, message) ? '1' : '0';
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            for (;;) pause();
        }
        close(ready[1]);
        char ok = 0;
        EXPECT_EQ(read(ready[0], &ok, 1), 1);
        close(ready[0]);
        EXPECT_EQ(ok, '1') << "the holder could not take the lock";
    }
    ~Holder() { Kill(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // As a crash or a kill ends it: no cleanup of its own.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
};

struct LockCase {
    const char* name;
    DataDirUse held;   // by another running process
    DataDirUse taken;  // by this one
    bool granted;
    const char* says;  // part of the refusal
    bool namesHolder;  // the refusal gives the holder's process id
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

class DataDirLock : public DataDir, public testing::WithParamInterface<LockCase> {};

TEST_P(DataDirLock, WhileAnotherProcessHoldsIt) {
    const LockCase& c = GetParam();
    Holder other(c.held);
    std::string message;
    EXPECT_EQ(Paths::LockDataDir(c.taken, message), c.granted) << message;
    if (!c.granted) {
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_NE(message.find(dataDir.string()), std::string::npos) << message;
        EXPECT_EQ(message.find(std::to_string(other.pid())) != std::string::npos, c.namesHolder)
            << message;
    }
}

// name, held by the other process, taken here, granted, the refusal says, names the holder
INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirLock,
    testing::Values(LockCase{"GameBesideGame", DataDirUse::Game, DataDirUse::Game, false,
                             "in use by another running game", true},
                    LockCase{"EditBesideGame", DataDirUse::Game, DataDirUse::Edit, false,
                             "A game is running", true},
                    LockCase{"EditBesideEdit", DataDirUse::Edit, DataDirUse::Edit, true, "", false},
                    LockCase{"GameBesideEdit", DataDirUse::Edit, DataDirUse::Game, false,
                             "in use by a save tool", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataDir, TheLockOfADeadProcessNeverBlocks) {
    Holder crashed(DataDirUse::Game);
    crashed.Kill();
    ASSERT_TRUE(fs::exists(dataDir / "lock")) << "left behind, as after a crash";
    std::string message;
    EXPECT_TRUE(Paths::LockDataDir(DataDirUse::Game, message)) << message;
    EXPECT_EQ(Mode(dataDir / "lock"), 0600u);
}

TEST_F(DataDir, UnlockLetsTheNextGameIn) {
    std::string message;
    ASSERT_TRUE(Paths::LockDataDir(DataDirUse::Game, message)) << message;
    Paths::UnlockDataDir();
    Holder next(DataDirUse::Game);  // takes it, or the holder fails
}

// An installed game finds its shipped files beside its program; anything less is no
// installed layout, and the game falls back to the checkout it was built from.
TEST(ShareDir, IsThePrefixShareFolderOnlyWhereTheShippedSettingsAre) {
    testsupport::TempDir root;
    const fs::path prefix = root.path() / "usr";
    const fs::path program = prefix / "bin" / "corvath";
    fs::create_directories(prefix / "bin");
    EXPECT_TRUE(Paths::InstalledShareDir(program).empty()) << "no share/corvath at all";
    fs::create_directories(prefix / "share" / "corvath" / "config");
    EXPECT_TRUE(Paths::InstalledShareDir(program).empty()) << "a folder without the settings";
    std::ofstream(prefix / "share" / "corvath" / "config" / "corvath.toml") << "[log]\n";
    EXPECT_EQ(Paths::InstalledShareDir(program), prefix / "share" / "corvath");
    EXPECT_TRUE(Paths::InstalledShareDir({}).empty());
    // The test program lives in the build tree: its files are the checkout's.
    EXPECT_EQ(Paths::ShareDir(), Paths::SourceRoot());
}

}  // namespace
