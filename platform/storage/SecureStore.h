#pragma once
// The platform's protected credential storage (what a phone's key store is).
// Here: one owner-only (0600) file per key in an owner-only (0700) folder
// "credentials" of the data directory, never the plain settings store.
// Values are never logged.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SecureStore {
public:
    static bool Set(std::string_view key, std::string_view value);
    static std::optional<std::string> Get(std::string_view key);
    static bool Delete(std::string_view key);
    static bool Has(std::string_view key);
};

}  // namespace platform
