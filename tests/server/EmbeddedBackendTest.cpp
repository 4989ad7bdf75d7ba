// The game's own backend: `corvath play` with the shipped settings starts a local
// corvath-server for its data dir, trusts its development CA and stops it on quit;
// a configured [backend] url starts nothing.

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the real game program as a child process in a temporary data directory and judges it by
// what it leaves behind: its exit code, its output, the files under backend and whether the port
// still answers. Play returns only after the game has ended, so the files and logs are read when
// the run is over. One test covers the default local server, the other a configured url, good and
// bad.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game headless for a few frames; its exit code, output in out.
int Play(const fs::path& dataDir, const std::string& extra, std::string& out) {
    // The dummy drivers let the game run without a display or sound device. Error output is merged
    // in because popen reads standard output only. extra goes in unquoted, so callers quote their
    // own paths.
    std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                          CORVATH_GAME_PROGRAM + "' play --headless --frames 30 --data-dir '" +
                          dataDir.string() + "' " + extra + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = ::pclose(p);
    // A game killed by a signal has no exit code and gives -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EmbeddedBackendTest, PlayStartsALocalServerAndStopsItOnQuit) {
    testsupport::TempDir dir;
    std::string out;
    ASSERT_EQ(Play(dir.path(), "", out), 0) << out;
    fs::path backend = dir.path() / "backend";
    for (const char* file : {"ca.pem", "client.toml", "backend.db"})
        EXPECT_TRUE(fs::exists(backend / file)) << file;
    for (const char* secret : {"ca.key", "server.key", "rsa_private.pem", "secrets.toml"}) {
        struct stat st {};
        ASSERT_EQ(::stat((backend / secret).c_str(), &st), 0) << secret;
        // The mask drops the file type bits, leaving the permissions: read and write for the
        // owner, nothing for anyone else.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << secret;
    }
    std::string log = Read(backend / "server.log");
    EXPECT_NE(log.find("listening on https://127.0.0.1:"), std::string::npos) << log;
    EXPECT_NE(log.find("stopping"), std::string::npos) << log;
    EXPECT_NE(out.find("backend: local corvath-server on https://127.0.0.1:"), std::string::npos)
        << out;
    // Gone with the game: its port answers no more.
    int port = std::stoi(Read(backend / "port"));
    httplib::SSLClient client("127.0.0.1", port);
    // With verification on, a certificate error would also make the request fail, and the check
    // below would pass with the server still up.
    client.enable_server_certificate_verification(false);
    client.set_connection_timeout(1, 0);
    EXPECT_FALSE(client.Get("/health"));
}

TEST(EmbeddedBackendTest, ARemoteBackendStartsNothingAndABadOneIsAnError) {
    testsupport::TempDir dir;
    auto config = [&](const std::string& url) {
        fs::path file = dir.path() / "remote.toml";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the game reads it. Each call overwrites the same file, so a config serves only the run
        // that follows it.
        std::ofstream(file) << "[backend]\nurl = \"" << url << "\"\n";
        return "--config '" + file.string() + "'";
    };
    std::string out;
    ASSERT_EQ(Play(dir.path() / "remote", config("https://backend.example:8443"), out), 0) << out;
    // The data directory is this run's own, so a backend folder in it could only come from a
    // server started here.
    EXPECT_FALSE(fs::exists(dir.path() / "remote" / "backend"));
    EXPECT_NE(out.find("backend: https://backend.example:8443"), std::string::npos) << out;

    out.clear();
    EXPECT_EQ(Play(dir.path() / "plain", config("http://backend.example"), out), 2);
    EXPECT_NE(out.find("[backend] url must be https://"), std::string::npos) << out;
}

}  // namespace
