#pragma once
// The settings file: hosts, keys, identifiers and switches of the build.
// The shipped config/corvath.toml holds every key; a file given with --config
// overrides single entries. Keys are dotted paths: "save.profile_key".
//
// Loading is strict, because a setting that silently falls back can cost a
// player the save (a wrong profile key) or send wrong numbers to a server:
// - a file that is missing, not a regular file (a directory, a device), larger
//   than kMaxFileBytes or not valid TOML is refused with the reason;
// - an override may only name keys the shipped file has, with the shipped
//   value's type (an integer is also accepted where the shipped value is a float);
// - Check() holds the loaded values against limits (integer ranges, strings
//   that must not be empty) that the program states at start.
// Reads never throw: a missing or mistyped entry gives the default and a log line.
// Load and Set* are for the start of the program and for tests; reads may come
// from any thread.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Config {
  public:
    // Settings files are a few kilobytes; anything past this is not one.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

    // Loads the shipped file and then the override (when not empty). Returns false
    // when a file cannot be used or the override does not fit the shipped file;
    // the reason goes to *error when given, else to the log. What could be read
    // stays loaded: the shipped values, without a refused override.
    static bool Load(const std::filesystem::path& shipped,
                     const std::filesystem::path& overrides = {}, std::string* error = nullptr);
    // The shipped file: $CORVATH_CONFIG if set, else config/corvath.toml of the game's
    // shipped files (Paths::ShareDir: the installed share/corvath or the source tree).
    static std::filesystem::path ShippedPath();

    // What a setting must hold once loaded. Every limit's key must be present
    // with the kind given.
    enum class Kind { String, Integer, Float, Bool };
    struct Limit {
        std::string_view key;
        Kind kind = Kind::String;
        int64_t min = std::numeric_limits<int64_t>::min();  // integers
        int64_t max = std::numeric_limits<int64_t>::max();
        bool nonEmpty = false;  // strings
    };
    // One sentence for each broken limit ("game.product_id is 3000000000; it must be
    // from 1 to 2147483647"); empty when all hold. Values of secrets are not repeated.
    static std::vector<std::string> Check(std::span<const Limit> limits);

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
