#pragma once
// The steps of the account screens that are not about the screen: which last
// credentials are stored when, and the gem balance after a login. The dialogs and
// the `corvath account` tool both run them, so both leave the same stored keys.
// Main thread only.

#include <cstddef>
#include <optional>
#include <string>

#include "account/LoginNetRecords.h"

namespace account {

class AccountFlows {
  public:
    // A login attempt of the login form: the last e-mail, phone (when given) and
    // password are stored and saved before the request goes out.
    static void RememberLoginAttempt(const LoginNetSendLogin& record);
    // A login of the forms succeeded: the last phone (for a phone login) or e-mail
    // is stored, and the gem balance is set from the server when it holds one.
    static void AfterLogin(const LoginNetSendLogin& record);
    // A registration succeeded: its e-mail, phone and password become the last
    // credentials and its user_id the last visitor id; saved.
    static void AfterRegister(const LoginNetSendRegister& record);
    // A password reset succeeded: the e-mail and the new password are stored; saved.
    static void AfterReset(const std::string& email, const std::string& newPassword);
    // The stored last credentials as a login, when an e-mail or a phone and a
    // password are stored.
    static std::optional<LoginNetSendLogin> LastCredentials();
    // Server text for a toast or a terminal: control characters (C0 and C1) turned
    // into spaces, cut after `limit` characters with an ellipsis.
    static std::string ServerText(const std::string& message, size_t limit = kToastChars);
    // What a tip's banner holds: two lines of about 40 characters, its prefix included.
    static constexpr size_t kToastChars = 64;
};

}  // namespace account
