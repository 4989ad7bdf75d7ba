#pragma once
// The framework's layer over the stored settings: reads and writes, and a record
// of which keys this run has written (so they can be re-keyed or wiped as a group).
//
// "user_last_password" never touches the plain store: it is read, written and
// deleted in platform::SecureStore. A value still found under that key in the
// plain store (older builds kept it there) is moved to SecureStore and deleted
// from the plain store, which is then saved: on the first call of a run and on
// every call on that key. If SecureStore cannot take it, the plain copy stays. The
// password key holds text only: its int and float reads give the default and its
// int and float writes are refused with a log line.
//
// Calling rules: main thread only. Sets write memory only (Save() persists);
// DeleteKey saves at once; DeleteAll and DeleteAccount end the run.

#include <map>
#include <string>
#include <string_view>

namespace core {

class PlayerPrefsMgr {
  public:
    static constexpr std::string_view kProtectedPasswordKey = "user_last_password";

    static bool HasKey(std::string_view key);
    // A missing key gives the default; so does a key stored with another kind.
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = "");
    // Records the key in the map of its type on its first write, then writes the
    // store (not saved).
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // Forgets the key in all three maps, deletes it from the store (also when it
    // was never written through this layer) and saves at once.
    static void DeleteKey(std::string_view key);
    static void Save();
    // Deletes every stored key (the protected password too), saves, seals the store
    // (PlayerPrefs::SealUntilExit: nothing is written again this run) and asks the
    // application to quit.
    static void DeleteAll();
    // Deletes the stored key k + em for every recorded key k, then DeleteAll().
    static void DeleteAccount(std::string_view em);
    // After a registration: moves the stored value of every recorded key (ints,
    // then floats, then strings) to KeyHandle(key) where the two differ. A key not
    // stored with its map's kind is left alone, so nothing is overwritten by a
    // default. With the identity KeyHandle every value stays where it is.
    static void SignInSuccessUpdateKey();
    // The per-account form of a key; this build keeps one account per device, so
    // it is the key itself.
    static std::string KeyHandle(std::string_view key);
    static void LoginQuit() {}
    static void LoginQuitAfter() {}

    // The keys written this run (first value kept; only the key set matters). The
    // password key is recorded with an empty value so the secret stays out of it.
    static std::map<std::string, std::string, std::less<>> strKey;
    static std::map<std::string, int, std::less<>> intKey;
    static std::map<std::string, float, std::less<>> fltKey;
};

}  // namespace core
