/*
 * Reads and writes the remembered credentials, checks form input and gates purchases. The getters
 * and setters go straight through to PlayerPrefsMgr, so nothing is cached here and a read gives
 * what the store holds at that moment. The Verify functions depend on their arguments alone, while
 * CheckValidBuy and CheckLogin combine the stored names with the live session state of
 * LoginNetManager.
 */
#include "account/LoginUIManager.h"

#include "account/AccountKeys.h"
#include "account/LoginDialog.h"
#include "account/LoginNetManager.h"
#include "account/RegisterGuideDialog.h"
#include "core/PlayerPrefsMgr.h"
#include "core/SDialogManager.h"
#include "platform/engine/Application.h"
#include "platform/services/Regex.h"
#include "sdk/Sdk.h"

namespace account {

using core::PlayerPrefsMgr;

// The rule of the forms: [\w.-]+@[a-zA-Z\d.-]+\.[a-zA-Z]{2,}, where \w is a Unicode
// letter, decimal digit or connector character and \d a Unicode decimal digit. The
// classes are spelled out so they mean exactly that with any PCRE2 version.
const char* LoginUIManager::kEmailPattern =
    R"(^[\p{L}\p{Nd}\p{Pc}.-]+@[a-zA-Z\p{Nd}.-]+\.[a-zA-Z]{2,}$)";

namespace {

// Counts UTF-8 code points by skipping continuation bytes, those of the form 10xxxxxx. The bytes
// C3 A9 31 give 2: A9 & C0 is 80, so it is skipped as the tail of C3.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The function-local static compiles the pattern at the first check and is reused by later ones.
const platform::Regex& EmailRegex() {
    static const platform::Regex re(LoginUIManager::kEmailPattern);
    return re;
}

}  // namespace

bool LoginUIManager::isRequesting() {
    return LoginNetManager::instance().isRequesting();
}

std::string LoginUIManager::GetLastUserAccount() {
    return PlayerPrefsMgr::GetString(keys::kUserLastAccount);
}
std::string LoginUIManager::GetLastUserPhone() {
    return PlayerPrefsMgr::GetString(keys::kUserLastPhone);
}
std::string LoginUIManager::GetLastUserPwd() {
    return PlayerPrefsMgr::GetString(keys::kUserLastPassword);
}
std::string LoginUIManager::GetLastVistorUserId() {
    return PlayerPrefsMgr::GetString(keys::kUserLastVistorUserId);
}
void LoginUIManager::SetLastUserAccount(std::string_view s) {
    PlayerPrefsMgr::SetString(keys::kUserLastAccount, s);
}
void LoginUIManager::SetLastUserPhone(std::string_view s) {
    PlayerPrefsMgr::SetString(keys::kUserLastPhone, s);
}
void LoginUIManager::SetLastUserPwd(std::string_view s) {
    PlayerPrefsMgr::SetString(keys::kUserLastPassword, s);
}
void LoginUIManager::SetLastVistorUserId(std::string_view s) {
    PlayerPrefsMgr::SetString(keys::kUserLastVistorUserId, s);
}

// The message is written before the tests, so it holds an error text even when the result is true;
// callers must go by the return value.
bool LoginUIManager::VerifyEmail(std::string_view email, bool isRegister, std::string& message) {
    message = "Invalid email address.";
    if (email.empty()) return false;
    if (isRegister && email.find(' ') != std::string_view::npos) {
        message = "Invalid email format. No spaces allowed.";
        return false;
    }
    return EmailRegex().Matches(email);
}

// Six is the shortest length that passes: "abcde" counts 5 and fails, "abcdef" counts 6.
bool LoginUIManager::VerifyPassword(std::string_view pwd) {
    return CodePoints(pwd) > 5;
}

bool LoginUIManager::VerifySecureCode(std::string_view code) {
    return CodePoints(code) > 3;
}

// Two empty fields would compare equal, so emptiness is tested first.
bool LoginUIManager::IsSamePassword(std::string_view a, std::string_view b) {
    return !a.empty() && !b.empty() && a == b;
}

// False means that a dialog was opened instead. The purchase is not resumed from here, so the
// caller has to ask again after the login.
bool LoginUIManager::CheckValidBuy() {
    if (GetLastUserAccount().empty() && GetLastUserPhone().empty()) {
        core::SDialogManager::instance().OpenDialog<RegisterGuideDialog>();
        return false;
    }
    if (LoginNetManager::instance().isLogin()) return true;
    core::SDialogManager::instance().OpenDialog<LoginDialog>();
    return false;
}

// A stored phone alone does not count here, while the first test of CheckValidBuy accepts either
// name.
bool LoginUIManager::CheckLogin() {
    return !GetLastUserAccount().empty() && LoginNetManager::instance().isLogin();
}

bool LoginUIManager::IsNetworkOk() {
    return sdk::Sdk::IsNetworkOk() && platform::Application::InternetReachability() !=
                                          platform::NetworkReachability::NotReachable;
}

}  // namespace account
