// The built program as players and support run it: several at once on one data
// dir, games beside save tools, a data dir that cannot be written.

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One run of the program, its output kept in files.
class Program {
  public:
    // uid: run as that user (root only), for a data dir this user cannot write.
    Program(const std::vector<std::string>& args, const fs::path& outDir,
            std::optional<uid_t> uid = std::nullopt) {
        static int counter = 0;
        out_ = outDir / ("run" + std::to_string(counter) + ".out");
        err_ = outDir / ("run" + std::to_string(counter++) + ".err");
        std::vector<std::string> argv = {CORVATH_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = fork();
        if (pid_ == 0) {
            int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(120);
            if (uid && (setgid(*uid) != 0 || setuid(*uid) != 0)) _exit(121);
            std::vector<char*> raw;
            for (auto& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            _exit(122);
        }
    }
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The exit code; -1 when killed by a signal.
    int Wait() {
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid_ = -1;
        }
        return code_;
    }
    void Kill(int sig) { kill(pid_, sig); }
    // Whether it is still running (else its exit code is kept for Wait).
    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
        return false;
    }
    pid_t pid() const { return pid_; }
    std::string Out() const { return ReadFile(out_); }
    std::string Err() const { return ReadFile(err_); }

  private:
    pid_t pid_ = -1;
    int code_ = -1;
    fs::path out_, err_;
};

class SaveTools : public testing::Test {
  protected:
    int Set(const std::string& key, const std::string& value) {
        Program run({"save", "set", key, value, "--data-dir", data.string()}, logs.path());
        int code = run.Wait();
        EXPECT_EQ(code, 0) << run.Err();
        return code;
    }
    // key -> value of the stored profile, as the dump prints it.
    std::map<std::string, std::string> Dump() {
        Program run({"save", "dump", "--data-dir", data.string()}, logs.path());
        EXPECT_EQ(run.Wait(), 0) << run.Err();
        std::map<std::string, std::string> table;
        auto j = nlohmann::json::parse(run.Out(), nullptr, false);
        if (j.is_discarded()) {
            ADD_FAILURE() << "no JSON from dump: " << run.Out();
            return table;
        }
        for (const auto& item : j["items"])
            table[item["Key"].get<std::string>()] = item["Value"].get<std::string>();
        return table;
    }

    testsupport::TempDir root, logs;
    fs::path data = root.path() / "data";
};

// Each round two tools edit the profile at the same moment, each its own key.
// Every edit that reported success must be in the profile afterwards. (Without
// the store's write lock across the read and the write, about half the rounds
// lost one; tools/save-race.sh runs the same with more rounds.)
TEST_F(SaveTools, TwoEditsAtOnceLoseNothing) {
    ASSERT_EQ(Set("first", "1"), 0);
    std::map<std::string, std::string> expected = {{"first", "1"}};
    for (int round = 0; round < 12; ++round) {
        std::string a = "a" + std::to_string(round), b = "b" + std::to_string(round);
        Program runA({"save", "set", a, "va", "--data-dir", data.string()}, logs.path());
        Program runB({"save", "set", b, "vb", "--data-dir", data.string()}, logs.path());
        int codeA = runA.Wait(), codeB = runB.Wait();
        EXPECT_EQ(codeA, 0) << runA.Err();
        EXPECT_EQ(codeB, 0) << runB.Err();
        if (codeA == 0) expected[a] = "va";
        if (codeB == 0) expected[b] = "vb";
    }
    EXPECT_EQ(Dump(), expected);
}

// While a game runs on the data dir: what each tool does.
struct BesideGameCase {
    const char* name;
    std::vector<std::string> args;  // --data-dir follows
    int exitCode;
    const char* says;  // on standard error ("" for nothing in particular)
};

void PrintTo(const BesideGameCase& c, std::ostream* os) {
    *os << c.name;
}

class BesideARunningGame : public SaveTools, public testing::WithParamInterface<BesideGameCase> {};

// A game that holds the data dir until it is stopped.
std::unique_ptr<Program> StartGame(const fs::path& data, const fs::path& logs) {
    auto game = std::make_unique<Program>(
        std::vector<std::string>{"play", "--headless", "--data-dir", data.string()}, logs);
    // Running once its process id is in the lock file.
    const std::string pid = std::to_string(game->pid());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadFile(data / "lock").rfind(pid, 0) != 0) {
        if (!game->Running() || std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the game did not start: " << game->Err();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return game;
}

TEST_P(BesideARunningGame, ToolsAndASecondGame) {
    const BesideGameCase& c = GetParam();
    ASSERT_EQ(Set("lvlGeneral", "4"), 0);
    auto game = StartGame(data, logs.path());

    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", data.string()});
    Program run(args, logs.path());
    EXPECT_EQ(run.Wait(), c.exitCode) << run.Err();
    EXPECT_NE(run.Err().find(c.says), std::string::npos) << run.Err();

    game->Kill(SIGTERM);
    EXPECT_EQ(game->Wait(), 0) << game->Err();
    EXPECT_EQ(Dump().at("lvlGeneral"), "4");
}

// name, command, exit code, says on standard error
INSTANTIATE_TEST_SUITE_P(
    Cases, BesideARunningGame,
    testing::Values(BesideGameCase{"SecondGameRefuses",
                                   {"play", "--headless", "--frames", "1"},
                                   1,
                                   "is in use by another running game (process "},
                    BesideGameCase{"EditRefuses",
                                   {"save", "set", "lvlGeneral", "9"},
                                   1,
                                   "A game is running on the data dir"},
                    BesideGameCase{"DumpReads", {"save", "dump"}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveTools, AGameThatDiedLeavesNothingThatBlocks) {
    ASSERT_EQ(Set("lvlGeneral", "4"), 0);
    StartGame(data, logs.path())->Kill(SIGKILL);
    Program next({"play", "--headless", "--frames", "1", "--data-dir", data.string()}, logs.path());
    EXPECT_EQ(next.Wait(), 0) << next.Err();
}

mode_t Mode(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

TEST_F(SaveTools, TheDataDirIsOwnerOnly) {
    ASSERT_EQ(Set("lvlGeneral", "4"), 0);
    Program game({"play", "--headless", "--frames", "1", "--data-dir", data.string()}, logs.path());
    ASSERT_EQ(game.Wait(), 0) << game.Err();
    EXPECT_EQ(Mode(data), 0700u);
    // Folders in it (the local backend's) are owner-only too.
    for (const auto& e : fs::recursive_directory_iterator(data))
        EXPECT_EQ(Mode(e.path()), e.is_directory() ? 0700u : 0600u) << e.path();
}

// A data dir this user may read but not write (a backup, another user's copy).
TEST_F(SaveTools, DumpReadsADataDirItCannotWrite) {
    ASSERT_EQ(Set("lvlGeneral", "4"), 0);
    std::optional<uid_t> as;
    // Root writes everywhere: the dump runs as the unprivileged user instead.
    if (geteuid() == 0) {
        as = 65534;
        for (const auto& e : fs::directory_iterator(data))
            ASSERT_EQ(chown(e.path().c_str(), *as, *as), 0);
        ASSERT_EQ(chown(data.c_str(), *as, *as), 0);
        ASSERT_EQ(chmod(logs.path().c_str(), 0777), 0);
        ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
    }
    ASSERT_EQ(chmod(data.c_str(), 0500), 0);
    std::vector<std::string> before;
    for (const auto& e : fs::directory_iterator(data)) before.push_back(e.path().string());

    Program dump({"save", "dump", "--data-dir", data.string()}, logs.path(), as);
    EXPECT_EQ(dump.Wait(), 0) << dump.Err();
    EXPECT_NE(dump.Out().find("\"lvlGeneral\""), std::string::npos) << dump.Out() << dump.Err();

    std::vector<std::string> after;
    for (const auto& e : fs::directory_iterator(data)) after.push_back(e.path().string());
    EXPECT_EQ(after, before);
    chmod(data.c_str(), 0700);
}

TEST_F(SaveTools, DumpMovesNoDamagedStoreAside) {
    fs::create_directories(data);
    std::ofstream(data / "settings.db", std::ios::binary) << std::string(5000, 'x');
    Program dump({"save", "dump", "--data-dir", data.string()}, logs.path());
    EXPECT_EQ(dump.Wait(), 1);
    EXPECT_NE(dump.Err().find("cannot be read"), std::string::npos) << dump.Err();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"settings.db"});
    EXPECT_EQ(ReadFile(data / "settings.db"), std::string(5000, 'x'));
}

}  // namespace
