#pragma once
// The engine's stored settings: a persistent store of ints, floats and strings.
//
// Backed by one SQLite file (settings.db in the data directory) with the table
// prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value), kind in int|float|string.
// Reads and writes act on memory at once; Save() commits every pending change in
// one transaction (WAL), so a crash never leaves a half-written store.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PlayerPrefs {
public:
    // Opens (creating when needed) the store file. Without an explicit Open, the
    // first use opens Paths::DataDir() / "settings.db". Returns false with a log
    // line when the file cannot be opened; the store then works in memory only.
    static bool Open(const std::filesystem::path& file);
    // Saves pending changes and closes the file.
    static void Close();
    static std::filesystem::path FilePath();

    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static std::vector<std::string> Keys();

    // Commits every pending change in one transaction.
    static bool Save();
};

}  // namespace platform
