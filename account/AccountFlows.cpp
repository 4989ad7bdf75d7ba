#include "account/AccountFlows.h"

#include "account/LoginNetManager.h"
#include "account/LoginUIManager.h"
#include "core/Currency.h"
#include "core/PlayerPrefsMgr.h"

namespace account {

using core::PlayerPrefsMgr;

void AccountFlows::RememberLoginAttempt(const LoginNetSendLogin& record) {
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

std::string AccountFlows::ServerText(const std::string& message) {
    constexpr size_t kLimit = 160;  // bytes; a toast holds two lines
    std::string out;
    for (char c : message) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? ' ' : c;
    }
    if (out.size() <= kLimit) return out;
    size_t cut = kLimit;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    return out.substr(0, cut) + "\u2026";
}

}  // namespace account
