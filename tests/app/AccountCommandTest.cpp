// corvath account as support runs it, against the loopback account service: the
// stored keys it leaves, the password read from standard input and kept only in the
// protected store, and the quiet sign-in of the next game start.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/AccountTestService.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Outcome {
    int code = -1;
    std::string out, err;
    // Command lines of the program and the processes it started (its local server),
    // as seen while it ran.
    std::vector<std::string> commandLines;
};

// A file under /proc of a process that may end while it is read: a read that fails
// (ESRCH once the process is gone) ends the text instead of throwing as a stream does.
std::string ReadProcFile(const std::string& path) {
    std::string out;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return out;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fd);
    return out;
}

// The command line of a process, its arguments joined by blanks; "" once it is gone.
std::string CommandLine(pid_t pid) {
    std::string raw = ReadProcFile("/proc/" + std::to_string(pid) + "/cmdline");
    for (char& c : raw)
        if (c == '\0') c = ' ';
    return raw;
}

// The process and everything below it.
std::vector<pid_t> Family(pid_t pid) {
    std::vector<pid_t> out{pid};
    for (size_t i = 0; i < out.size(); ++i) {
        const std::string p = std::to_string(out[i]);
        std::istringstream children(ReadProcFile("/proc/" + p + "/task/" + p + "/children"));
        for (pid_t child; children >> child;) out.push_back(child);
    }
    return out;
}

class AccountCommand : public testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(config) << "[net]\nca_file = \"" << service.CaFile().string()
                              << "\"\n[backend]\nurl = \"https://" << service.Host() << "\"\n";
    }

    // The program with its input from `input`; its output and the command lines of
    // its processes kept. With untilSeen, it
    // runs until that text is in its error output (or 30 s passed) and is then asked
    // to stop as Ctrl-C does: a game paced at 60 frames a second gets the time it
    // needs, however fast the machine.
    Outcome Corvath(std::vector<std::string> args, const std::string& input = "",
                    const std::string& untilSeen = "") {
        static int counter = 0;
        const fs::path base = root.path() / ("run" + std::to_string(counter++));
        std::ofstream(base.string() + ".in") << input;
        args.insert(args.end(), {"--data-dir", data.string()});
        if (useConfig) args.insert(args.end(), {"--config", config.string()});
        std::vector<std::string> argv = {CORVATH_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        pid_t pid = fork();
        if (pid == 0) {
            int in = open((base.string() + ".in").c_str(), O_RDONLY);
            int out = open((base.string() + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = open((base.string() + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
                dup2(err, 2) < 0)
                _exit(120);
            std::vector<char*> raw;
            for (auto& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            _exit(122);
        }
        Outcome r;
        auto sample = [&] {
            for (pid_t p : Family(pid))
                if (std::string line = CommandLine(p); !line.empty())
                    r.commandLines.push_back(line);
        };
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool asked = false;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            sample();
            const bool seen = !untilSeen.empty() &&
                              ReadFile(base.string() + ".err").find(untilSeen) != std::string::npos;
            if (!asked && (seen || std::chrono::steady_clock::now() > deadline)) {
                kill(pid, SIGINT);
                asked = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(base.string() + ".out");
        r.err = ReadFile(base.string() + ".err");
        runs.push_back(r);
        return r;
    }

    // key -> value as `status` lists them.
    std::map<std::string, std::string> Status() {
        Outcome r = Corvath({"account", "status"});
        EXPECT_EQ(r.code, 0) << r.err;
        std::map<std::string, std::string> keys;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            auto gap = line.find("  ");
            if (gap == std::string::npos) continue;
            auto value = line.find_first_not_of(' ', gap);
            keys[line.substr(0, gap)] = value == std::string::npos ? "" : line.substr(value);
        }
        return keys;
    }

    // No process of any run had the secret on its command line (and some were seen).
    void ExpectNoCommandLineHolds(const std::string& secret) {
        size_t seen = 0;
        for (const Outcome& r : runs)
            for (const std::string& line : r.commandLines) {
                ++seen;
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
            }
        EXPECT_GT(seen, 0u);
    }

    testsupport::AccountTestService service;
    bool useConfig = true;  // the loopback account service as the backend
    testsupport::TempDir root;
    fs::path data = root.path() / "data";
    fs::path config = root.path() / "test.toml";
    std::vector<Outcome> runs;
};

TEST_F(AccountCommand, RegisterThenLoginLeaveTheKeysAndTheNextStartSignsInQuietly) {
    const std::string pwd = "Fjord-Lantern-71";
    Outcome reg = Corvath({"account", "register", "--email", "ana@example.com"}, pwd + "\n");
    ASSERT_EQ(reg.code, 0) << reg.err;
    EXPECT_NE(reg.out.find("Register Successful"), std::string::npos) << reg.out;
    EXPECT_NE(reg.out.find("Login Successful"), std::string::npos) << reg.out;
    Outcome login = Corvath({"account", "login", "--email", "ana@example.com"}, pwd + "\n");
    ASSERT_EQ(login.code, 0) << login.err;
    ASSERT_EQ(service.Count("login"), 2u);

    auto keys = Status();
    std::string id = keys["cur_login_id"];
    ASSERT_GT(id.size(), 2u);
    id = id.substr(1, id.size() - 2);  // listed in quotes
    EXPECT_TRUE(service.HasAccount(id)) << id;
    EXPECT_EQ(keys["user_last_account"], "\"ana@example.com\"");
    EXPECT_EQ(keys["user_last_phone"], "\"\"");
    EXPECT_EQ(keys["user_last_password"], "set, in the protected credential store");
    EXPECT_EQ(keys["user_last_vistor_userId"], "\"\"");
    EXPECT_EQ(keys["cur_login_index"], "1");
    EXPECT_EQ(keys[id + " (slot)"], "1");
    EXPECT_EQ(keys["user_index"], "(absent)");

    // The next start signs in by itself.
    const std::string quiet = "UserLoginObj: signed in quietly with the last account";
    Outcome play = Corvath({"play", "--headless"}, "", quiet);
    ASSERT_EQ(play.code, 0) << play.err;
    EXPECT_NE(play.err.find(quiet), std::string::npos) << play.err;
    EXPECT_EQ(service.Count("login"), 3u);

    // The password is in the protected store only: no other file, no output.
    const fs::path credentials = data / "credentials";
    bool kept = false;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        const bool found = ReadFile(entry.path()).find(pwd) != std::string::npos;
        if (entry.path().parent_path() == credentials)
            kept = kept || found;
        else
            EXPECT_FALSE(found) << entry.path();
    }
    EXPECT_TRUE(kept);
    for (const Outcome& r : runs) {
        EXPECT_EQ(r.out.find(pwd), std::string::npos) << r.out;
        EXPECT_EQ(r.err.find(pwd), std::string::npos) << r.err;
    }
    ExpectNoCommandLineHolds(pwd);
}

TEST_F(AccountCommand, AFailedLoginPrintsTheServersCodeAndMessage) {
    service.AddAccount("ana@example.com", "", "right-password");
    Outcome r = Corvath({"account", "login", "--email", "ana@example.com"}, "wrong-password\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Login Error: 1002102 Wrong e-mail or password."), std::string::npos)
        << r.err;
}

TEST_F(AccountCommand, APhoneLoginSendsTheDialCodeAndNumber) {
    service.AddAccount("", "447700900123", "secret1");
    Outcome r = Corvath({"account", "login", "--phone", "44", "7700900123"}, "secret1\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(service.Records("login").at(0)["phone"], "447700900123");
    EXPECT_EQ(Status()["user_last_phone"], "\"447700900123\"");
}

struct BadInput {
    std::vector<std::string> args;
    std::string input;
    const char* says;
};

TEST_F(AccountCommand, RefusesBadInputBeforeSendingAnything) {
    const std::vector<BadInput> cases = {
        // arguments, standard input, what the error says
        {{"account", "login", "--email", "ana b@example.com"},
         "secret1\n",
         "Invalid email address."},
        {{"account", "register", "--email", "ana b@example.com"},
         "secret1\n",
         "Invalid email format. No spaces allowed."},
        {{"account", "register", "--email", "ana@example.com"}, "short\n", "at least 6"},
        {{"account", "login", "--phone", "999", "1234"}, "secret1\n", "Unknown dial code"},
        {{"account", "login"}, "", "needs --email or --phone"},
        {{"account", "login", "--email", "ana@example.com"}, "", "Password: nothing read"},
        {{"account", "register", "--email", "ana@example.com"}, "", "Password: nothing read"},
        {{"account", "login", "--email", "ana@example.com", "--password", "secret1"},
         "",
         "--password"},
    };
    for (const BadInput& c : cases) {
        Outcome r = Corvath(c.args, c.input);
        EXPECT_NE(r.code, 0) << c.args.back();
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_EQ(service.server().RequestCount(), 0u);
}

TEST_F(AccountCommand, LogoutClearsTheLastCredentials) {
    ASSERT_EQ(Corvath({"account", "register", "--email", "ana@example.com"}, "secret1\n").code, 0);
    Outcome r = Corvath({"account", "logout"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto keys = Status();
    EXPECT_EQ(keys["user_last_account"], "\"\"");
    EXPECT_EQ(keys["user_last_password"], "empty, in the protected credential store");
    EXPECT_EQ(keys["cur_login_id"], "(absent)");
    EXPECT_EQ(keys["user_index"], "2");
    EXPECT_NE(Corvath({"account", "logout"}).code, 0) << "nobody is signed in any more";
}

TEST_F(AccountCommand, DeletionKeepsEverythingUntilTheServerConfirms) {
    ASSERT_EQ(Corvath({"account", "register", "--email", "ana@example.com"}, "secret1\n").code, 0);
    service.ScriptNext("del", 1002104, "The account is locked");
    Outcome refused = Corvath({"account", "delete", "--yes"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("1002104 The account is locked"), std::string::npos) << refused.err;
    EXPECT_EQ(Status()["user_last_account"], "\"ana@example.com\"");

    Outcome declined = Corvath({"account", "delete"}, "no\n");
    EXPECT_EQ(declined.code, 1);
    EXPECT_EQ(service.Count("del"), 1u);

    Outcome done = Corvath({"account", "delete"}, "yes\n");
    ASSERT_EQ(done.code, 0) << done.err;
    EXPECT_NE(done.out.find("Cancel Account Successful"), std::string::npos);
    for (const auto& [key, value] : Status()) EXPECT_EQ(value, "(absent)") << key;
}

// Without a [backend] url the tool, like the game, talks to the data dir's own
// corvath-server: what it registers is there for the next start of the game.
class AccountCommandLocalBackend : public AccountCommand {
  protected:
    void SetUp() override { useConfig = false; }
};

TEST_F(AccountCommandLocalBackend, RegisterAndLoginThenTheGameSignsInQuietly) {
    const std::string pwd = "Harbour-Kestrel-64";
    Outcome reg = Corvath({"account", "register", "--email", "ana@example.com"}, pwd + "\n");
    ASSERT_EQ(reg.code, 0) << reg.err;
    Outcome login = Corvath({"account", "login", "--email", "ana@example.com"}, pwd + "\n");
    ASSERT_EQ(login.code, 0) << login.err;
    auto keys = Status();
    EXPECT_EQ(keys["user_last_account"], "\"ana@example.com\"");
    EXPECT_EQ(keys["user_last_password"], "set, in the protected credential store");
    EXPECT_EQ(keys["cur_login_index"], "1");

    const std::string quiet = "UserLoginObj: signed in quietly with the last account";
    Outcome play = Corvath({"play", "--headless"}, "", quiet);
    ASSERT_EQ(play.code, 0) << play.err;
    EXPECT_NE(play.err.find(quiet), std::string::npos) << play.err;
    for (const Outcome& r : runs) EXPECT_EQ(r.err.find(pwd), std::string::npos) << r.err;
    EXPECT_EQ(service.server().RequestCount(), 0u) << "the loopback test service is not used";

    // The local server's database and log are in the data dir too: no copy there
    // (it keeps a hash), none on the command line of the game or of its server.
    const fs::path credentials = data / "credentials";
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file() || entry.path().parent_path() == credentials) continue;
        EXPECT_EQ(ReadFile(entry.path()).find(pwd), std::string::npos) << entry.path();
    }
    ExpectNoCommandLineHolds(pwd);
    bool serverSeen = false;
    for (const Outcome& r : runs)
        for (const std::string& line : r.commandLines)
            serverSeen = serverSeen || line.find("corvath-server") != std::string::npos;
    EXPECT_TRUE(serverSeen) << "the game's own server ran beside it";
}

}  // namespace
