#pragma once
// The client of the account service: registration by e-mail or phone, login,
// visitor login, secure code and password reset, token refresh, account deletion,
// local logout, the quiet re-login at start and a coin credit. Every request is a
// plain JSON request (net::PlainRequestClient) to the path of its LoginNetType under
// the backend base URL of the SDK configuration ("h5_tss_url").
//
//   auto& login = account::LoginNetManager::instance();
//   LoginNetSendLogin record;
//   record.email = "ana@example.com";
//   record.password = typed;
//   if (!login.SendLogin(record, [](const auto& env) { ... }, true)) { /* busy */ }
//
// Calling rules:
// - Main thread only. One plain request at a time: while one is in flight every
//   sender returns false, sends nothing and never calls its callback. Otherwise it
//   returns true and calls the callback exactly once, with the answer's envelope
//   (code -1 when nothing arrived), from a later frame.
// - After login the account id (loginId) is the only credential the client sends
//   (user_id of every record). Session tokens of the answers are not kept.
// - Login state lives in memory; the stored keys (AccountKeys.h) carry the last
//   credentials and the account slots across runs. The password goes only to the
//   protected credential store and is never logged.
// - Higher layers (the pay client, the gem service) plug in through hooks; with
//   none registered the gem balance goes to core::Currency and nothing polls.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "account/LoginNetRecords.h"
#include "net/LoginNetResponseData.h"
#include "net/LoginNetType.h"
#include "net/PlainRequestClient.h"
#include "platform/engine/Component.h"

namespace account {

class LoginNetManager : public platform::Component {
  public:
    template <class T>
    using Envelope = net::LoginNetResponseData<T>;
    template <class T>
    using OnFinish = std::function<void(const Envelope<T>&)>;

    // What the pay side and the gem service register (a class-state reset clears it).
    struct Hooks {
        // The server game data of the logged-in account (the pay client's GetGemNum):
        // calls back with the wallet's gem count, or nullopt when the answer carries no
        // client data; not at all when the request fails.
        std::function<void(std::function<void(std::optional<int> gems)>)> getGemNum;
        // The gem balance of the gem service. Null: core::Currency::SemGems.
        std::function<void(int)> setGemBalance;
        // The web-recharge poll of the pay client (atOnce: first poll now).
        std::function<void(bool atOnce)> startCheckWebRecharge;
        std::function<void()> stopCheckWebRecharge;
    };
    static Hooks hooks;

    // Longest account id taken from an answer, bytes.
    static constexpr size_t kMaxIdBytes = 64;

    LoginNetManager();
    LoginNetManager(const LoginNetManager&) = delete;
    LoginNetManager& operator=(const LoginNetManager&) = delete;

    // The one client, on its own object that survives scene changes.
    static LoginNetManager& instance();

    // Full URL per request type, built on construction from the base URL.
    std::map<net::LoginNetType, std::string> urls;
    std::string loginId;     // account id of the current login; "" when logged out
    std::string liveUserId;  // second id of the current login
    std::string account;     // e-mail of the last login or registration attempt
    std::string phono;       // phone of the last login or registration attempt

    bool isLogin() const { return !loginId.empty(); }
    bool isSignUpOK() const { return !account.empty(); }
    bool isRequesting() const { return client_.isRequesting; }
    // HTTP status of the last failed request.
    int64_t errorResponseCode() const { return client_.errorResponseCode; }
    // The account id as the pay requests carry it: a decimal 32-bit integer. Empty
    // when logged out or when the id is not such a number (never 0 in its place).
    std::optional<int32_t> LoginIdNumber() const;
    // The backend base URL: "h5_tss_url" of the SDK configuration, or the game
    // configuration's backend when the SDK gives none.
    static std::string BaseUrl();

    // --- senders (see the calling rules)
    bool SendLogin(LoginNetSendLogin data, OnFinish<LoginNetBackLogin> onFinish, bool requestTips);
    bool SendRegisterAccount(LoginNetSendRegister data, OnFinish<nlohmann::json> onFinish);
    bool SendGetSecureCode(LoginNetSendGetSecureCode data, OnFinish<LoginEmpty> onFinish);
    bool SendResetPwd(LoginNetSendResetPwd data, OnFinish<LoginNetBackResetPwd> onFinish);
    bool SendVisitorLogin(OnFinish<LoginNetBackVisitorLogin> onFinish);
    // Also refused while logged out.
    bool SendRefreshToken(OnFinish<LoginNetBackRefreshToken> onFinish);
    // The envelope handed on carries the server's code and message only. Only a
    // confirmed deletion clears the login and the stored credentials.
    bool SendDeleteAccount(OnFinish<bool> onFinish);
    // Local: refused while busy or logged out; otherwise clears the account at once
    // and calls back (code 200) before returning.
    bool SendLogout(OnFinish<bool> onFinish);
    bool SendAccountDeletion(OnFinish<bool> onFinish);
    // Signs the stored last account in again, without a loading page. Without stored
    // credentials the gem balance goes to 0 and loginCallback(false) runs at once.
    // Returns false (nothing sent, no callback) when the client is busy.
    bool QuiteLoginLastUser(std::function<void(bool)> loginCallback);
    // Credits coins to the logged-in account; nothing while logged out or busy.
    void AddGoldHttp(int64_t gold);

    // Forgets the login and the stored last credentials, zeroes the gem balance and
    // stops the web-recharge poll.
    void ResetAccount();
    // After a failed login: marks the login dialog's e-mail and password (opening the
    // dialog when needed), unless the login was rejected or forced or the answer has
    // no message.
    void OnLoginError(const LoginNetSendLogin& sendData,
                      const Envelope<LoginNetBackLogin>& response);
    // Whole hours of the device time zone's base offset: "+8", "0", "-5" (UTC+5:30
    // gives "+5").
    static std::string GetTimeZone();

  private:
    template <class T, class Record>
    bool Send(net::LoginNetType type, Record* record, bool tips,
              std::function<void(Envelope<T>)> handle);
    bool Busy(net::LoginNetType type) const;  // logs a refusal
    void AssignSlot();
    void AdvanceSlot();
    static void SetGemBalance(int gems);

    net::PlainRequestClient client_;
};

}  // namespace account
