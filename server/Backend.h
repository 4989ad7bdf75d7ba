#pragma once
// The backend's operations, one per request path, over the database. The HTTP layer
// (HttpService) opens envelopes and seals answers; this class knows nothing of HTTP,
// so tests and fuzz targets call it directly.
//
// Calling rules:
// - Every operation may be called from any thread at once; all shared state is in the
//   database, so several server processes may serve one PostgreSQL database.
// - Operations read their record through Fields and throw BadRequest for a malformed
//   one; every other outcome is an Answer (codes in protocol/ResultCodes.h). DbError
//   propagates (the HTTP layer answers 500).
// - After login the game sends only the account id; the backend takes it as the
//   player's identity, as the protocol has it.

#include <cstdint>
#include <optional>
#include <string>

#include "server/Security.h"
#include "server/db/Database.h"
#include "server/protocol/Answer.h"
#include "server/protocol/Fields.h"

namespace server {

struct BackendSettings {
    // "https://host:port" as players reach this server: pay links and channel icons.
    std::string publicBaseUrl = "https://127.0.0.1:8443";
    // Failed logins before a lock, per account and per address, within the window.
    int accountFailureLimit = 5;
    int addressFailureLimit = 30;
    int64_t failureWindowMs = 15 * 60 * 1000;
    int64_t lockoutMs = 15 * 60 * 1000;
    // Secure codes: how long one is good, wrong tries before it is void, requests per
    // address within the failure window.
    int64_t codeTtlMs = 10 * 60 * 1000;
    int codeMaxAttempts = 5;
    int codeRequestsPerAddress = 10;
    // Keys the secure codes' stored hashes (a secret of the server).
    std::string codeKey;
    // Lifetime of the tokens that visitor login and refresh hand out, seconds.
    int64_t tokenTtlSeconds = 7 * 24 * 3600;
    // Whether clients may write configuration (the game's seeding calls). Off: the
    // catalogue changes only through the operator's command.
    bool allowConfigSet = false;
    std::string merchantAppId = "corvath";
};

struct Caller {
    std::string address;  // the peer's IP address
    std::string userId;   // the base member user_id; "" when null
};

// An order as the payment page shows it.
struct PageOrder {
    std::string orderId;
    std::string title;
    int64_t amountCents = 0;
    std::string currency;
    std::string channel;
    int itemType = 0;
    int itemCount = 0;
    std::string state;  // "open", "paid", "failed"
};

class Backend {
  public:
    Backend(Database& db, BackendSettings settings, HashCost cost);

    // Plain account requests (LoginNetType).
    Answer Register(const Fields& record, const Caller& caller);
    Answer Login(const Fields& record, const Caller& caller);
    Answer Logout(const Fields& record, const Caller& caller);
    Answer RefreshToken(const Fields& record, const Caller& caller);
    Answer ResetPwd(const Fields& record, const Caller& caller);
    Answer GetSecureCode(const Fields& record, const Caller& caller);
    Answer VisitorLogin(const Fields& record, const Caller& caller);
    Answer GetCoin(const Fields& record, const Caller& caller);
    Answer AddCoin(const Fields& record, const Caller& caller);
    Answer DeleteAccount(const Fields& record, const Caller& caller);
    // Plain pay requests (PayNetType).
    Answer RewardList(const Fields& record, const Caller& caller);
    Answer Claim(const Fields& record, const Caller& caller);
    Answer History(const Fields& record, const Caller& caller);
    Answer ConfigGet(const Fields& record, const Caller& caller);
    Answer ConfigSet(const Fields& record, const Caller& caller);
    // Sealed requests: params are the opened parameters.
    Answer PayConfig(const Fields& params);
    Answer PayLink(const Fields& params);
    Answer LoadData(const Fields& params);
    Answer UploadData(const Fields& params);

    // The payment page and the development payment provider.
    std::optional<PageOrder> FindOrder(const std::string& token);
    // Completes (paid) or fails an open order; false when it is not open any more.
    bool FinishOrder(const std::string& token, bool paid);

    // Set before the first request is served (the port may be known only then).
    void SetPublicBaseUrl(const std::string& url) { settings_.publicBaseUrl = url; }

    // Operator: writes one configuration value (the catalogue, a prompt setting).
    void WriteConfig(const std::string& key, int version, const std::string& value);

    // The payment channels of the pay configuration.
    static constexpr const char* kCardChannel = "DEV_CARD";
    static constexpr const char* kWalletChannel = "DEV_WALLET";

  private:
    std::optional<int64_t> AccountOf(DbSession& s, const std::string& id);
    int64_t ChangeWallet(DbSession& s, int64_t account, const std::string& kind, int64_t delta,
                         std::optional<int64_t> replaceWith, const std::string& reference);
    std::string IssueToken(DbSession& s, int64_t account, int64_t* expiresAtSeconds);
    bool Locked(DbSession& s, const std::string& subject, int64_t now);
    int Hit(DbSession& s, const std::string& subject, int64_t now, int limit);
    nlohmann::ordered_json Rewards(DbSession& s, int64_t account, bool unclaimedOnly);
    std::string Host() const;

    Database& db_;
    BackendSettings settings_;
    PasswordHasher hasher_;
};

}  // namespace server
