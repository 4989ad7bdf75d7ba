/*
 * Each sender goes through Send, which refuses while a request is in flight, turns the record into
 * a body and starts a coroutine; the answer comes back as an envelope to a handler that updates
 * the state before it calls the caller's callback. That state is loginId, which every request
 * reads as its user id, and the stored keys that give each account a numbered slot on the device.
 * A login takes a slot, while a logout or confirmed deletion clears the account and moves on to a
 * new one. Senders that change state before sending must test Busy themselves first.
 */
#include "account/LoginNetManager.h"

#include <charconv>
#include <cstdlib>
#include <utility>

#include "account/AccountKeys.h"
#include "account/AccountUi.h"
#include "account/LoginDialog.h"
#include "account/LoginUIManager.h"
#include "core/Currency.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsMgr.h"
#include "core/SDialogManager.h"
#include "core/SManager.h"
#include "core/Util.h"
#include "net/ResponseReader.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "sdk/Sdk.h"
#include "sdk/SdkConst.h"

namespace account {

using core::PlayerPrefsMgr;
using net::LoginNetType;

LoginNetManager::Hooks LoginNetManager::hooks;

namespace {

// Assigning a fresh Hooks empties all four functions at once. Each use tests its hook first, so
// after a reset the gem balance goes to core::Currency and the recharge poll is neither started
// nor stopped.
const platform::ClassState::Registrar kReset("account::LoginNetManager",
                                             [] { LoginNetManager::hooks = {}; });

constexpr const char* kTag = "LoginNetManager";

void Info(const std::string& text) {
    platform::log::Info(std::string(kTag) + ": " + text);
}

// An id fit to be a stored key: decimal digits only, so no answer can name one of
// the store's own keys ("profile", "user_index") and write over it.
bool UsableAsKey(const std::string& id) {
    // The empty id needs its own test, because the digit loop below would let it pass. "1001" is
    // accepted, "user_index" and "-5" are not.
    if (id.empty() || id.size() > LoginNetManager::kMaxIdBytes) return false;
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

// The net layer numbers its paths with plain ints; the cast gives them their enum type here, and
// ClientDef casts back for the client.
std::map<LoginNetType, std::string> BuildUrls(const std::string& base) {
    std::map<LoginNetType, std::string> out;
    for (auto& [code, url] : net::LoginNetUrls(base)) out[static_cast<LoginNetType>(code)] = url;
    return out;
}

// The URLs are copied, so changing the manager's urls map later does not reach the client. The
// user id is the opposite: the lambda reads loginId when it is called, so a sender that clears
// loginId first sends its request without the previous account's id.
net::PlainRequestClientDef ClientDef(LoginNetManager* self,
                                     const std::map<LoginNetType, std::string>& urls) {
    net::PlainRequestClientDef def;
    def.rules = net::NetRules::Account;
    for (auto& [type, url] : urls) def.urls[static_cast<int>(type)] = url;
    def.userId = [self] { return self->loginId; };
    def.logSwitch = [] { return core::Util::IsLog; };
    def.showLoading = [] { AccountUi::ShowLoading(); };
    def.hideLoading = [] { AccountUi::HideLoading(); };
    return def;
}

}  // namespace

std::string LoginNetManager::BaseUrl() {
    // The SDK configuration carries the backend of the environment in use.
    std::string text = sdk::Sdk::GetString(sdk::SdkConst::JSON_NAME, 0, "");
    auto doc = net::ResponseReader::Parse(text);
    // A text that is no object, and a member that is absent, not a string or empty, all fall
    // through to the warning and the game's own backend.
    if (doc.is_object()) {
        auto it = doc.find("h5_tss_url");
        if (it != doc.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
            return it->get<std::string>();
    }
    platform::log::Warn(std::string(kTag) +
                        ": the SDK configuration has no h5_tss_url; using the game's backend");
    return core::GameConfig::instance().H5TssUrl();
}

// The order of the members in the class matters: urls is declared before client_, so it is filled
// by the time ClientDef reads it. The client keeps this pointer, which stays valid because the
// manager cannot be copied and owns the client.
LoginNetManager::LoginNetManager() : urls(BuildUrls(BaseUrl())), client_(ClientDef(this, urls)) {}

LoginNetManager& LoginNetManager::instance() {
    return *core::SManager<LoginNetManager>::instance();
}

std::optional<int32_t> LoginNetManager::LoginIdNumber() const {
    if (loginId.empty()) return std::nullopt;
    int32_t value = 0;
    const char* end = loginId.data() + loginId.size();
    auto [ptr, ec] = std::from_chars(loginId.data(), end, value);
    // The whole text must be consumed and fit 32 bits: "12a" stops early and "2147483648" is out
    // of range, so both give nullopt, whereas "2147483647" gives its value.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

bool LoginNetManager::Busy(LoginNetType type) const {
    if (!client_.isRequesting) return false;
    Info("busy; request " + std::to_string(static_cast<int>(type)) + " not sent");
    return true;
}

// The record is read only here, before the coroutine starts, so callers may pass the address of a
// local. The handler receives the envelope by value and may therefore change it before handing it
// on; an empty handler just drops the answer.
template <class T, class Record>
bool LoginNetManager::Send(LoginNetType type, Record* record, bool tips,
                           std::function<void(Envelope<T>)> handle) {
    if (Busy(type)) return false;
    net::EncryptionData body = client_.RequestDataToJson(record);
    StartCoroutine(client_.DoSendRequest(
        static_cast<int>(type), std::move(body),
        [this, handle = std::move(handle)](const std::optional<std::string>& bytes) {
            Envelope<T> env = client_.ByteToResponseData<Envelope<T>>(bytes);
            if (handle) handle(std::move(env));
        },
        tips));
    return true;
}

// --- login

bool LoginNetManager::SendLogin(LoginNetSendLogin data, OnFinish<LoginNetBackLogin> onFinish,
                                bool requestTips) {
    // Send tests this again, but the test has to come before the fields below change: a refused
    // call must leave the current login as it was.
    if (Busy(LoginNetType::Login)) return false;
    account = data.email;
    phono = data.phone;
    // Cleared before sending, so the request carries no earlier account id and a failed login
    // leaves the player logged out.
    loginId.clear();
    return Send<LoginNetBackLogin>(
        LoginNetType::Login, &data, requestTips,
        [this, onFinish = std::move(onFinish)](Envelope<LoginNetBackLogin> env) {
            if (env.isSuccess()) {
                // A success without a payload, with an empty id or with one over 64 bytes is
                // turned into code -1 without data, so the caller's callback sees a failure and
                // loginId stays empty.
                const std::string id = env.dataObject ? env.dataObject->id : std::string();
                if (id.empty() || id.size() > kMaxIdBytes) {
                    // A login without an account id is no login.
                    platform::log::Error(std::string(kTag) +
                                         ": the login answer carries no usable account id");
                    env.code = -1;
                    env.dataObject.reset();
                } else {
                    loginId = id;
                    liveUserId = env.dataObject->liveUserId;
                    // Needs loginId, set just above. The callback at the end comes after this, so
                    // it already finds the id and the slot in place.
                    AssignSlot();
                    if (hooks.startCheckWebRecharge) hooks.startCheckWebRecharge(true);
                }
            }
            if (onFinish) onFinish(env);
        });
}

// Ties the account to a slot number under its own id as key. With the user index at 3, a new id
// "1001" gets slot 3; after a logout has raised the index to 4, "1002" gets 4, and "1001" signing
// in again still finds its 3. The index itself is raised only by AdvanceSlot.
void LoginNetManager::AssignSlot() {
    const int userIndex = PlayerPrefsMgr::GetInt(keys::kUserIndex, 1);
    PlayerPrefsMgr::SetString(keys::kCurLoginId, loginId);
    if (!UsableAsKey(loginId)) {
        platform::log::Warn(std::string(kTag) +
                            ": the account id is not a decimal number; its slot is not kept");
        // The current login id was already written above and is saved even without a slot; the
        // current slot index keeps its earlier value.
        PlayerPrefsMgr::Save();
        return;
    }
    int slot = PlayerPrefsMgr::GetInt(loginId, 0);
    if (slot < 1) slot = userIndex;  // a new account on this device takes the next slot
    PlayerPrefsMgr::SetInt(loginId, slot);
    PlayerPrefsMgr::SetInt(keys::kCurLoginIndex, slot);
    PlayerPrefsMgr::Save();
    Info("signed in (slot " + std::to_string(slot) + ")");
}

// Raises the user index and makes the new number current as well, so play after a sign-out does
// not stay on the slot of the account just left. On a device with no stored index the default 1
// becomes 2.
void LoginNetManager::AdvanceSlot() {
    const int next = PlayerPrefsMgr::GetInt(keys::kUserIndex, 1) + 1;
    PlayerPrefsMgr::SetInt(keys::kUserIndex, next);
    PlayerPrefsMgr::SetInt(keys::kCurLoginIndex, next);
    PlayerPrefsMgr::Save();
}

// --- registration, secure code, reset

bool LoginNetManager::SendRegisterAccount(LoginNetSendRegister data,
                                          OnFinish<nlohmann::json> onFinish) {
    if (Busy(LoginNetType::Register)) return false;
    // Copied because the handler runs after data is gone. Unlike SendLogin, registration sets
    // account and phono only on success, and it leaves loginId alone: registering does not sign
    // in.
    const std::string email = data.email;
    const std::string phone = data.phone;
    return Send<nlohmann::json>(
        LoginNetType::Register, &data, true,
        [this, email, phone, onFinish = std::move(onFinish)](Envelope<nlohmann::json> env) {
            if (env.isSuccess()) {
                account = email;
                phono = phone;
                PlayerPrefsMgr::SignInSuccessUpdateKey();
            }
            if (onFinish) onFinish(env);
        });
}

// Nothing changes before Send here, so its own busy test is enough; the envelope is passed on
// untouched.
bool LoginNetManager::SendGetSecureCode(LoginNetSendGetSecureCode data,
                                        OnFinish<LoginEmpty> onFinish) {
    return Send<LoginEmpty>(LoginNetType::GetSecureCode, &data, true,
                            [onFinish = std::move(onFinish)](Envelope<LoginEmpty> env) {
                                if (onFinish) onFinish(env);
                            });
}

bool LoginNetManager::SendResetPwd(LoginNetSendResetPwd data,
                                   OnFinish<LoginNetBackResetPwd> onFinish) {
    return Send<LoginNetBackResetPwd>(
        LoginNetType::ResetPwd, &data, true,
        [onFinish = std::move(onFinish)](Envelope<LoginNetBackResetPwd> env) {
            if (onFinish) onFinish(env);
        });
}

// --- visitor login, token refresh, coins

bool LoginNetManager::SendVisitorLogin(OnFinish<LoginNetBackVisitorLogin> onFinish) {
    // Tested early for the same reason as in SendLogin: loginId is cleared before the request goes
    // out.
    if (Busy(LoginNetType::VistorLogin)) return false;
    LoginNetSendVistorLogin data;
    data.uuid = sdk::Sdk::GetGaId();
    data.timeZone = GetTimeZone();
    data.userId = LoginUIManager::GetLastVistorUserId();
    loginId.clear();
    return Send<LoginNetBackVisitorLogin>(
        LoginNetType::VistorLogin, &data, true,
        [this, onFinish = std::move(onFinish)](Envelope<LoginNetBackVisitorLogin> env) {
            if (env.isSuccess()) {
                const std::string id = env.dataObject ? env.dataObject->id : std::string();
                if (id.empty() || id.size() > kMaxIdBytes) {
                    platform::log::Error(std::string(kTag) +
                                         ": the visitor login answer carries no usable account id");
                    env.code = -1;
                    env.dataObject.reset();
                } else {
                    // A visitor gets no slot and starts no recharge poll. The id is stored so that
                    // the next visitor login can send it as userId.
                    loginId = id;
                    LoginUIManager::SetLastVistorUserId(loginId);
                    PlayerPrefsMgr::Save();
                    AccountUi::Toast("Login Successful");
                }
            }
            if (onFinish) onFinish(env);
        });
}

bool LoginNetManager::SendRefreshToken(OnFinish<LoginNetBackRefreshToken> onFinish) {
    if (loginId.empty()) return false;
    // The record has no members of its own, so an empty object is enough. The answer is only
    // handed to the caller; nothing of it is stored here.
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    return Send<LoginNetBackRefreshToken>(
        LoginNetType::RefreshToken, &record, false,
        [onFinish = std::move(onFinish)](Envelope<LoginNetBackRefreshToken> env) {
            if (onFinish) onFinish(env);
        });
}

void LoginNetManager::AddGoldHttp(int64_t gold) {
    if (loginId.empty()) return;
    LoginNetGetGetCoin data;
    data.goldCoin = gold;
    data.userId = loginId;
    // The empty handler means that the answer changes nothing here, and a refusal by Send is not
    // reported to the caller.
    Send<LoginNetBackLogin>(LoginNetType::AddCoin, &data, true, {});
}

// --- logout and deletion

bool LoginNetManager::SendDeleteAccount(OnFinish<bool> onFinish) {
    DeleteAccount data;
    return Send<bool>(LoginNetType::DeleteAccount, &data, true,
                      [this, onFinish = std::move(onFinish)](Envelope<bool> env) {
                          // The caller gets a new envelope with code and message but no payload,
                          // filled before the account is cleared. On failure the login, stored
                          // credentials and slot stay as they are.
                          Envelope<bool> out;
                          out.code = env.code;
                          out.message = env.message;
                          if (env.isSuccess()) {
                              loginId.clear();
                              ResetAccount();
                              AdvanceSlot();
                              Info("the account was deleted");
                          }
                          if (onFinish) onFinish(out);
                      });
}

bool LoginNetManager::SendLogout(OnFinish<bool> onFinish) {
    // Busy matters although nothing is sent: the answer of a login still under way would set
    // loginId again after the sign-out. Since ResetAccount empties loginId, a second call in a row
    // returns false without a callback.
    if (Busy(LoginNetType::Logout) || loginId.empty()) return false;
    ResetAccount();
    AdvanceSlot();
    PlayerPrefsMgr::Save();
    Info("signed out");
    Envelope<bool> env;
    env.code = 200;
    if (onFinish) onFinish(env);
    return true;
}

bool LoginNetManager::SendAccountDeletion(OnFinish<bool> onFinish) {
    // Does exactly what a logout does, on the device only; the request that asks the server for
    // deletion is SendDeleteAccount.
    return SendLogout(std::move(onFinish));
}

// LoginQuit runs while the login fields are still filled, and LoginQuitAfter once everything is
// cleared and saved; keep them first and last. Slots stored under account ids are not removed
// here, so a returning account finds its number again.
void LoginNetManager::ResetAccount() {
    PlayerPrefsMgr::LoginQuit();
    loginId.clear();
    account.clear();
    phono.clear();
    PlayerPrefsMgr::DeleteKey(keys::kCurLoginId);
    PlayerPrefsMgr::DeleteKey(keys::kUserLastAccount);
    PlayerPrefsMgr::DeleteKey(keys::kUserLastPassword);
    PlayerPrefsMgr::DeleteKey(keys::kUserLastPhone);
    // After deletion these three keys are written back as empty strings, while the current login
    // id stays absent.
    PlayerPrefsMgr::SetString(keys::kUserLastAccount, "");
    PlayerPrefsMgr::SetString(keys::kUserLastPhone, "");
    PlayerPrefsMgr::SetString(keys::kUserLastPassword, "");
    PlayerPrefsMgr::Save();
    SetGemBalance(0);
    if (hooks.stopCheckWebRecharge) hooks.stopCheckWebRecharge();
    PlayerPrefsMgr::LoginQuitAfter();
}

// --- quiet re-login

bool LoginNetManager::QuiteLoginLastUser(std::function<void(bool)> loginCallback) {
    LoginNetSendLogin data;
    data.email = LoginUIManager::GetLastUserAccount();
    data.phone = LoginUIManager::GetLastUserPhone();
    data.password = LoginUIManager::GetLastUserPwd();
    // A password and at least one of e-mail and phone are needed. Without them the result is true
    // although nothing is sent, because the callback has run; false is left for a busy client.
    if ((data.email.empty() && data.phone.empty()) || data.password.empty()) {
        SetGemBalance(0);
        if (loginCallback) loginCallback(false);
        return true;
    }
    return SendLogin(
        std::move(data),
        [loginCallback = std::move(loginCallback)](const Envelope<LoginNetBackLogin>& env) {
            if (env.isSuccess()) {
                // A missing gem count becomes 0. The login callback does not wait for this answer,
                // so it may run before the balance is set. Without the hook a successful login
                // leaves the balance unchanged.
                if (hooks.getGemNum)
                    hooks.getGemNum(
                        [](std::optional<int> gems) { SetGemBalance(gems.value_or(0)); });
            } else {
                SetGemBalance(0);
            }
            if (loginCallback) loginCallback(env.isSuccess());
        },
        false);
}

// The hook replaces core::Currency rather than adding to it, so the balance is set in one place
// only.
void LoginNetManager::SetGemBalance(int gems) {
    if (hooks.setGemBalance)
        hooks.setGemBalance(gems);
    else
        core::Currency::SemGems(gems);
}

// --- failures, time zone

void LoginNetManager::OnLoginError(const LoginNetSendLogin&,
                                   const Envelope<LoginNetBackLogin>& response) {
    if (response.isRejectLogin() || response.isForceLogin() || response.message.empty()) return;
    auto dialog = core::SDialogManager::instance().OpenDialog<LoginDialog>();
    if (dialog) dialog->MarkWrongCredentials(response.message);
}

std::string LoginNetManager::GetTimeZone() {
    // Whole hours, cut towards zero: +5:30 is "+5", -3:30 is "-3".
    const int hours = platform::Application::TimeZoneOffsetSeconds() / 3600;
    // Only positive hours need a sign added: 28800 seconds give "+8", while -18000 give "-5" with
    // the minus from to_string. Half an hour west, -1800, is cut to "0".
    return hours > 0 ? "+" + std::to_string(hours) : std::to_string(hours);
}

}  // namespace account
