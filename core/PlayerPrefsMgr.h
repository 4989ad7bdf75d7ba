#pragma once
// The framework's layer over the stored settings: reads and writes, and a record
// of which keys this run has written (so they can be re-keyed or wiped as a group).
// "user_last_password" goes to the protected credential storage, never the plain store.
// Main thread only.

#include <map>
#include <string>
#include <string_view>

namespace core {

class PlayerPrefsMgr {
public:
    static constexpr std::string_view kProtectedPasswordKey = "user_last_password";

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void Save();
    // Deletes every stored key, saves, and asks the application to quit.
    static void DeleteAll();
    static void DeleteAccount(std::string_view em);
    static void SignInSuccessUpdateKey();
    static std::string KeyHandle(std::string_view key);
    static void LoginQuit() {}
    static void LoginQuitAfter() {}

    // The keys written this run (first value kept; only the key set matters).
    static std::map<std::string, std::string, std::less<>> strKey;
    static std::map<std::string, int, std::less<>> intKey;
    static std::map<std::string, float, std::less<>> fltKey;
};

}  // namespace core
