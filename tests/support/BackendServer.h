#pragma once
// A real corvath-server for tests: the program built beside the tests, started on a
// free loopback port with its own data dir (SQLite there, or a PostgreSQL database
// given by url), development certificates and keys, and cheap password hashing so a
// test run stays quick. Stopped (SIGTERM, then waited for) with the object.
//
//   testsupport::BackendServer server;       // SQLite
//   server.UseFromClient();                  // the game's settings now point at it
//   net::NetClient::PostWithUrl<...>(server.Url("/hpay/config"), ...);
//
// Calling rules:
// - The constructor waits until the server listens; a server that does not start is
//   a test failure and Running() reads false.
// - UseFromClient sets the client's settings (CA, wire keys, backend host); call it
//   again after a class-state reset (the test main resets before every test).

#include <sys/types.h>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace testsupport {

class BackendServer {
  public:
    struct Options {
        std::string db;          // "" = SQLite in the data dir; else postgresql://...
        std::string serverToml;  // extra lines for the server's settings file
        std::string extraArgs;   // extra command-line words, space separated
    };

    BackendServer();
    explicit BackendServer(Options options);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // The path of the corvath-server program the tests run.
    static std::filesystem::path Program();

    bool Running() const;
    int Port() const { return port_; }
    // "https://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path = "") const;
    const std::filesystem::path& DataDir() const { return dir_.path(); }
    // The server's log so far (stdout and stderr).
    std::string Log() const;

    // Points the game's settings at this server: net.ca_file, the wire keys, the RSA
    // public key and game.h5_tss_url (id_test_mode off).
    void UseFromClient() const;
    // The wire keys as the server's client.toml has them.
    nlohmann::json ClientSettings() const;

    // The outbox, newest first, as `corvath-server outbox --json` prints it.
    nlohmann::json Outbox() const;
    // The digits of the newest secure code mailed to email; "" when none.
    std::string LatestCode(const std::string& email) const;

    // What the payment page's buttons do: finish the order of a pay link (as the
    // server gave it, with or without "?uniwebview=1") as paid or cancelled. Returns
    // the order's state afterwards ("paid", "failed"; "" when the page did not answer).
    std::string FinishPayment(const std::string& link, bool paid = true) const;

    // Stops the server now (the destructor does it too).
    void Stop();

  private:
    TempDir dir_;
    Options options_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
