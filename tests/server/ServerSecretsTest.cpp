// The server's secrets stay secret: it refuses a secrets file others may read, keeps
// the keys it made across starts, and never writes a password or a key to its log.

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/server/EngineFixture.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

// Checks the secrets from two directions: the server program run directly on a data directory, and
// the log of a server that has handled logins. RunServer waits for the program to end and returns
// its exit code with everything it printed, so it suits commands that finish by themselves. The
// first test runs init twice and then a serve that must be refused; the second drives a normal
// server through the fixture and searches its log.
int RunServer(const std::string& args, std::string& out) {
    std::string command =
        "'" + testsupport::BackendServer::Program().string() + "' " + args + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ServerSecretsTest, ASecretsFileOthersMayReadIsRefused) {
    testsupport::TempDir dir;
    std::string out;
    ASSERT_EQ(RunServer("init --data-dir '" + dir.path().string() + "'", out), 0) << out;
    // Taken after the first init as the reference; a second init that made new keys would change
    // this file and lock out a game still using the old ones.
    std::string keys = Read(dir.path() / "client.toml");
    // A second start keeps the keys the game was given.
    out.clear();
    ASSERT_EQ(RunServer("init --data-dir '" + dir.path().string() + "'", out), 0) << out;
    EXPECT_EQ(Read(dir.path() / "client.toml"), keys);

    ::chmod((dir.path() / "secrets.toml").c_str(), 0644);
    out.clear();
    // Mode 0644 lets group and others read the file, so serve has to give up with exit code 1. If
    // it started instead, this call would wait for as long as the server ran.
    EXPECT_EQ(RunServer("serve --port 0 --data-dir '" + dir.path().string() + "'", out), 1);
    EXPECT_NE(out.find("secrets.toml may be read by others; make it private (chmod 600)"),
              std::string::npos)
        << out;
}

class ServerLogTest : public EngineTest {};

TEST_P(ServerLogTest, NoPasswordOrKeyReachesTheLog) {
    Client c(*server);
    const std::string password = "Swordfish-8812";
    SignUp(c, "quiet@example.com", password);
    // The wrong password contains the right one, so a single search of the log covers both the
    // accepted and the rejected login.
    c.Account(net::LoginNetType::Login,
              {{"email", "quiet@example.com"}, {"password", "Wrong-" + password}, {"phone", ""}});
    std::string log = server->Log();
    // Shows that the log was really read; on an empty text all the searches below would pass
    // without proving anything.
    EXPECT_NE(log.find("listening on"), std::string::npos);
    EXPECT_EQ(log.find(password), std::string::npos);
    auto keys = server->ClientSettings();
    for (const char* key : {"transport_key", "response_iv", "sign_key"})
        EXPECT_EQ(log.find(keys[key].get<std::string>()), std::string::npos) << key;
    // These words stand in the header line of a PEM private key, so they would give away a key
    // printed whole.
    EXPECT_EQ(log.find("PRIVATE KEY"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, ServerLogTest, testing::Values("sqlite"), EngineName);

}  // namespace
}  // namespace servertest
