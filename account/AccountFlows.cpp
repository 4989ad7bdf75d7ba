/*
 * Stores the credentials of the last login, registration or reset through LoginUIManager's setters
 * and saves them, for LastCredentials to read back as a login record. AfterLogin goes on to fetch
 * the gem balance through LoginNetManager's hooks, once the credentials are saved. ServerText
 * stands apart and keeps no state.
 */
#include "account/AccountFlows.h"

#include "account/LoginNetManager.h"
#include "account/LoginUIManager.h"
#include "core/Currency.h"
#include "core/PlayerPrefsMgr.h"

namespace account {

using core::PlayerPrefsMgr;

void AccountFlows::RememberLoginAttempt(const LoginNetSendLogin& record) {
    // An empty phone leaves the stored one alone, whereas the e-mail below is overwritten even
    // when empty.
    if (!record.phone.empty()) LoginUIManager::SetLastUserPhone(record.phone);
    LoginUIManager::SetLastUserAccount(record.email);
    LoginUIManager::SetLastUserPwd(record.password);
    PlayerPrefsMgr::Save();
}

void AccountFlows::AfterLogin(const LoginNetSendLogin& record) {
    if (record.email.empty())
        LoginUIManager::SetLastUserPhone(record.phone);
    else
        LoginUIManager::SetLastUserAccount(record.email);
    PlayerPrefsMgr::Save();
    auto& hooks = LoginNetManager::hooks;
    // Without this hook the balance is not touched; the credentials are already saved by now.
    if (!hooks.getGemNum) return;
    hooks.getGemNum([](std::optional<int> gems) {
        if (!gems) return;  // no client data: the balance stays as it is
        if (LoginNetManager::hooks.setGemBalance)
            LoginNetManager::hooks.setGemBalance(*gems);
        else
            core::Currency::SemGems(*gems);
    });
}

void AccountFlows::AfterRegister(const LoginNetSendRegister& record) {
    LoginUIManager::SetLastUserAccount(record.email);
    LoginUIManager::SetLastUserPhone(record.phone);
    LoginUIManager::SetLastUserPwd(record.password);
    LoginUIManager::SetLastVistorUserId(record.user_id.value_or(""));
    PlayerPrefsMgr::Save();
}

void AccountFlows::AfterReset(const std::string& email, const std::string& newPassword) {
    LoginUIManager::SetLastUserAccount(email);
    LoginUIManager::SetLastUserPwd(newPassword);
    PlayerPrefsMgr::Save();
}

std::optional<LoginNetSendLogin> AccountFlows::LastCredentials() {
    LoginNetSendLogin record;
    record.email = LoginUIManager::GetLastUserAccount();
    record.phone = LoginUIManager::GetLastUserPhone();
    record.password = LoginUIManager::GetLastUserPwd();
    if ((record.email.empty() && record.phone.empty()) || record.password.empty())
        return std::nullopt;
    return record;
}

std::string AccountFlows::ServerText(const std::string& message, size_t limit) {
    std::string out;
    for (size_t i = 0; i < message.size(); ++i) {
        const auto u = static_cast<unsigned char>(message[i]);
        // C1 controls (U+0080..U+009F, C2 80..C2 9F) steer terminals as much as C0 ones.
        if (u == 0xC2 && i + 1 < message.size()) {
            const auto next = static_cast<unsigned char>(message[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                out += ' ';
                ++i;
                continue;
            }
        }
        out += (u < 0x20 || u == 0x7F) ? ' ' : message[i];
    }
    // Cut after `limit` characters (not bytes: a Cyrillic message gets as many).
    size_t chars = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so a cut lands only where a
        // character starts.
        if ((static_cast<unsigned char>(out[i]) & 0xC0) == 0x80) continue;
        // With a limit of 3, "abc" comes back whole and "abcd" becomes "abc" plus the ellipsis,
        // which is not counted in the limit.
        if (chars++ == limit) return out.substr(0, i) + "\u2026";
    }
    return out;
}

}  // namespace account
