#pragma once
// The settings file: hosts, keys, identifiers and switches of the build.
// The shipped config/corvath.toml holds every key; a file given with --config
// overrides single entries. Keys are dotted paths: "save.profile_key".
//
// Reads never throw: a missing or mistyped entry gives the default and a log line.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Config {
  public:
    // Loads the shipped file and then the override (when not empty). Returns false,
    // with a log line, when a file is missing or is not valid TOML; what could be
    // read stays loaded.
    static bool Load(const std::filesystem::path& shipped,
                     const std::filesystem::path& overrides = {});
    // The shipped file: $CORVATH_CONFIG if set, else config/corvath.toml of the source tree.
    static std::filesystem::path ShippedPath();

    static bool Has(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static int64_t GetInt(std::string_view key, int64_t def = 0);
    static double GetFloat(std::string_view key, double def = 0.0);
    static bool GetBool(std::string_view key, bool def = false);
    static std::vector<std::string> GetStringArray(std::string_view key);

    // Overrides one entry in memory (tests, command-line switches).
    static void SetString(std::string_view key, std::string_view value);
    static void SetStringArray(std::string_view key, const std::vector<std::string>& values);
    static void SetInt(std::string_view key, int64_t value);
    static void SetBool(std::string_view key, bool value);
};

}  // namespace platform
