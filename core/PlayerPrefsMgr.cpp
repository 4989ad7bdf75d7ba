#include "core/PlayerPrefsMgr.h"

#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecureStore.h"

namespace core {

std::map<std::string, std::string, std::less<>> PlayerPrefsMgr::strKey;
std::map<std::string, int, std::less<>> PlayerPrefsMgr::intKey;
std::map<std::string, float, std::less<>> PlayerPrefsMgr::fltKey;

namespace {

using platform::PlayerPrefs;
using platform::PrefKind;
using platform::SecureStore;

constexpr std::string_view kPassword = PlayerPrefsMgr::kProtectedPasswordKey;

bool plainChecked = false;  // the first call of a run looks for a plain password

const platform::ClassState::Registrar kReset("core::PlayerPrefsMgr", [] {
    PlayerPrefsMgr::strKey.clear();
    PlayerPrefsMgr::intKey.clear();
    PlayerPrefsMgr::fltKey.clear();
    plainChecked = false;
});

bool IsPassword(std::string_view key) {
    return key == kPassword;
}

// Older builds kept the password in the plain store: move it out once. While the
// protected storage cannot take it, the plain copy stays rather than being lost.
void MovePlainPassword() {
    if (!PlayerPrefs::HasKey(kPassword)) return;
    if (PlayerPrefs::KindOf(kPassword) == PrefKind::String && !SecureStore::Has(kPassword)) {
        if (!SecureStore::Set(kPassword, PlayerPrefs::GetString(kPassword))) {
            platform::log::Error(
                "PlayerPrefsMgr: cannot move the stored password to protected storage yet");
            return;
        }
    }
    // A protected value already there is the newer one: every write since goes there.
    PlayerPrefs::DeleteKey(kPassword);
    PlayerPrefs::Save();
    platform::log::Info("PlayerPrefsMgr: moved the stored password to protected storage");
}

// Every call on the password key looks again (a raw write may have put one there);
// other calls look once per run, so a plain copy does not wait for a login.
void CheckPlainPassword(std::string_view key) {
    if (!IsPassword(key) && plainChecked) return;
    plainChecked = true;
    MovePlainPassword();
}

// Deletes one stored key wherever it lives, without saving.
void DeleteStored(std::string_view key) {
    if (IsPassword(key)) SecureStore::Delete(key);
    PlayerPrefs::DeleteKey(key);
}

bool StoredAs(std::string_view key, PrefKind kind) {
    if (IsPassword(key)) return kind == PrefKind::String && PlayerPrefsMgr::HasKey(key);
    return PlayerPrefs::KindOf(key) == kind;
}

template <typename Map>
std::vector<std::string> KeysOf(const Map& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

// Rewrites each key stored with the given kind under its handle. The key lists are
// copies: the writes record the new keys in the maps being walked.
template <typename Get, typename Set>
void Rekey(const std::vector<std::string>& keys, PrefKind kind, Get get, Set set) {
    for (const std::string& key : keys) {
        std::string handle = PlayerPrefsMgr::KeyHandle(key);
        if (handle == key || !StoredAs(key, kind)) continue;
        set(handle, get(key));
        DeleteStored(key);
    }
}

void RefusePasswordNumber() {
    platform::log::Error(
        "PlayerPrefsMgr: \"user_last_password\" holds text only; number write refused");
}

}  // namespace

bool PlayerPrefsMgr::HasKey(std::string_view key) {
    CheckPlainPassword(key);
    if (!IsPassword(key)) return PlayerPrefs::HasKey(key);
    return SecureStore::Has(key) || PlayerPrefs::HasKey(key);
}

int PlayerPrefsMgr::GetInt(std::string_view key, int def) {
    CheckPlainPassword(key);
    return IsPassword(key) ? def : PlayerPrefs::GetInt(key, def);
}

float PlayerPrefsMgr::GetFloat(std::string_view key, float def) {
    CheckPlainPassword(key);
    return IsPassword(key) ? def : PlayerPrefs::GetFloat(key, def);
}

std::string PlayerPrefsMgr::GetString(std::string_view key, std::string_view def) {
    CheckPlainPassword(key);
    if (!IsPassword(key)) return PlayerPrefs::GetString(key, def);
    if (auto value = SecureStore::Get(key)) return *value;
    // Only present when the move above could not be made.
    return PlayerPrefs::GetString(key, def);
}

void PlayerPrefsMgr::SetInt(std::string_view key, int value) {
    CheckPlainPassword(key);
    if (IsPassword(key)) return RefusePasswordNumber();
    if (intKey.find(key) == intKey.end()) intKey.emplace(key, value);
    PlayerPrefs::SetInt(key, value);
}

void PlayerPrefsMgr::SetFloat(std::string_view key, float value) {
    CheckPlainPassword(key);
    if (IsPassword(key)) return RefusePasswordNumber();
    if (fltKey.find(key) == fltKey.end()) fltKey.emplace(key, value);
    PlayerPrefs::SetFloat(key, value);
}

void PlayerPrefsMgr::SetString(std::string_view key, std::string_view value) {
    CheckPlainPassword(key);
    if (IsPassword(key)) {
        if (strKey.find(key) == strKey.end()) strKey.emplace(key, "");
        if (PlayerPrefs::sealed()) return;  // wiped for good: nothing is kept any more
        SecureStore::Set(key, value);       // logs its own failure, never the value
        return;
    }
    if (strKey.find(key) == strKey.end()) strKey.emplace(key, value);
    PlayerPrefs::SetString(key, value);
}

void PlayerPrefsMgr::DeleteKey(std::string_view key) {
    if (!IsPassword(key)) CheckPlainPassword(key);  // the password goes from both stores below
    if (auto it = strKey.find(key); it != strKey.end()) strKey.erase(it);
    if (auto it = intKey.find(key); it != intKey.end()) intKey.erase(it);
    if (auto it = fltKey.find(key); it != fltKey.end()) fltKey.erase(it);
    DeleteStored(key);
    PlayerPrefs::Save();
}

void PlayerPrefsMgr::Save() {
    PlayerPrefs::Save();
}

void PlayerPrefsMgr::DeleteAll() {
    platform::log::Debug("PlayerPrefsMgr.DeleteAll: deleting every stored key");
    PlayerPrefs::DeleteAll();
    SecureStore::Delete(kPassword);
    PlayerPrefs::Save();
    // What still flushes on the way out (the save store, the clock) must not bring
    // anything back.
    PlayerPrefs::SealUntilExit();
    platform::Application::Quit();
}

void PlayerPrefsMgr::DeleteAccount(std::string_view em) {
    platform::log::Debug("PlayerPrefsMgr.DeleteAccount: deleting the keys of the account");
    std::string suffix(em);
    for (const auto& [k, v] : intKey) DeleteStored(k + suffix);
    for (const auto& [k, v] : fltKey) DeleteStored(k + suffix);
    for (const auto& [k, v] : strKey) DeleteStored(k + suffix);
    DeleteAll();
}

void PlayerPrefsMgr::SignInSuccessUpdateKey() {
    Rekey(
        KeysOf(intKey), PrefKind::Int, [](const std::string& k) { return GetInt(k); },
        [](const std::string& k, int v) { SetInt(k, v); });
    Rekey(
        KeysOf(fltKey), PrefKind::Float, [](const std::string& k) { return GetFloat(k); },
        [](const std::string& k, float v) { SetFloat(k, v); });
    Rekey(
        KeysOf(strKey), PrefKind::String, [](const std::string& k) { return GetString(k); },
        [](const std::string& k, const std::string& v) { SetString(k, v); });
}

std::string PlayerPrefsMgr::KeyHandle(std::string_view key) {
    return std::string(key);
}

}  // namespace core
