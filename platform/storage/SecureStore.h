#pragma once
// The platform's protected credential storage (what a phone's key store is).
//
// Desktop form: one owner-only (0600) file per key in the owner-only (0700) folder
// Paths::DataDir() / "credentials", never the plain settings store. The file name
// is the lower-case hex of the key's bytes, so no key can name a path outside the
// folder ("../x", "/etc/x", "a/b" all stay single names inside it). A write goes to
// a temporary file that is then renamed over the old one, so a crash leaves either
// the old value or the new one. The files are protected by the operating system's
// permissions only, not encrypted: a phone port puts this behind the platform key
// store (Android Keystore, iOS Keychain) and keeps the interface.
//
// Calling rules:
// - Main thread only.
// - Keys are 1..kMaxKeyBytes bytes; other keys are refused with a log line.
// - Values are any bytes and are never logged.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SecureStore {
  public:
    // Two hex digits per byte must fit a file name (255 bytes) with room for the
    // temporary suffix.
    static constexpr size_t kMaxKeyBytes = 120;

    // Stores the value under the key, replacing an older one. False (with a log
    // line, never the value) when it could not be written; the old value then stays.
    static bool Set(std::string_view key, std::string_view value);
    // The value, or nullopt when absent or unreadable (unreadable is logged).
    static std::optional<std::string> Get(std::string_view key);
    // True when the key holds no value afterwards (also when it held none before).
    static bool Delete(std::string_view key);
    static bool Has(std::string_view key);

    // The folder of the credential files.
    static std::filesystem::path Folder();
};

}  // namespace platform
