#pragma once
// The account service on a real HTTPS server on loopback, answering the game's
// plain requests (/hpay/sys/...) as the backend does: accounts kept in memory by
// e-mail or phone, ids as decimal text, a secure code per e-mail, deletion by
// user_id. Tests can script the next answer of a path and hold a path's answers.
//
//   testsupport::AccountTestService service;
//   platform::Config::SetString("net.ca_file", service.CaFile().string());
//   config.h5TssUrl = service.Host();   // the game's backend host
//   service.ScriptNext("login", 1002203, "Signed in on another device");
//
// Handlers run on the server's threads; every accessor locks.

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/HttpsTestServer.h"

namespace testsupport {

class AccountTestService {
  public:
    AccountTestService();
    // Held answers are let go, then the server stops.
    ~AccountTestService();
    AccountTestService(const AccountTestService&) = delete;
    AccountTestService& operator=(const AccountTestService&) = delete;

    // "127.0.0.1:<port>": the backend host as the game configuration holds it.
    std::string Host() const;
    const std::filesystem::path& CaFile() const { return server_.CaFile(); }
    HttpsTestServer& server() { return server_; }

    // An account as if registered before; returns its id.
    std::string AddAccount(const std::string& email, const std::string& phone,
                           const std::string& password);
    bool HasAccount(const std::string& id) const;
    // The secure code last mailed to the e-mail; "" when none.
    std::string LatestCode(const std::string& email) const;

    // The next answer of a path below /hpay/sys/ ("login", "del", "password/reset")
    // is this envelope instead of the service's own.
    void ScriptNext(const std::string& path, int code, const std::string& message,
                    nlohmann::json data = nullptr);
    // Answers of the path wait until Release: a request stays in flight for exactly
    // as long as the test needs it to.
    void Hold(const std::string& path);
    void Release(const std::string& path);

    // The request records (requestData) that arrived on a path, in order.
    std::vector<nlohmann::json> Records(const std::string& path) const;
    size_t Count(const std::string& path) const { return Records(path).size(); }

    static constexpr int kWrongCredentials = 1002102;
    static constexpr int kAccountExists = 1002101;
    static constexpr int kWrongSecureCode = 1002201;

  private:
    struct Account {
        std::string id, email, phone, password;
    };
    struct Scripted {
        int code;
        std::string message;
        nlohmann::json data;
    };
    nlohmann::json Answer(const std::string& path, const nlohmann::json& record);
    void Route(const std::string& path);

    HttpsTestServer server_;
    mutable std::mutex mutex_;
    std::vector<Account> accounts_;
    std::map<std::string, std::string> codes_;  // e-mail -> secure code
    std::map<std::string, std::vector<Scripted>> scripted_;
    std::map<std::string, bool> held_;
    std::condition_variable released_;
    bool closing_ = false;
    std::map<std::string, std::vector<nlohmann::json>> records_;
    int nextId_ = 48213377;
    int nextCode_ = 731904;  // six digits: no port number or clock text contains one
};

}  // namespace testsupport
