#pragma once
// The engine's stored settings: a persistent store of ints, floats and strings.
//
// Backed by one SQLite file (settings.db in the data directory) with the table
// prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value), kind in int|float|string.
// The whole table is read into memory when the file opens. Reads and writes act on
// memory at once; Save() commits every pending change (sets and deletes) in one
// transaction (WAL), so a crash never leaves a half-written store.
//
// Calling rules:
// - Main thread only.
// - Without an explicit Open, the first call of any function opens
//   Paths::DataDir() / "settings.db".
// - A key has one kind at a time. A read with another kind gives the default, as
//   an engine's stored settings do: GetInt of a float or string key gives def,
//   GetFloat of an int or string key gives def, GetString of a number gives def.
//   A Set of another kind replaces the value and its kind. HasKey is true for
//   every kind.
// - A file that is not a readable settings store (not a database, damaged pages,
//   a foreign table) is never written over: it is renamed to
//   "settings.db.corrupt-<unix seconds>" with an error line, and a fresh store
//   starts. Rows of an unknown kind or with a value that does not fit their kind
//   are skipped with a warning and stay in the file until their key is set,
//   deleted, or DeleteAll is saved.
// - Close() saves; ClassState::ResetAll() closes without saving and forgets all
//   in-memory state (tests).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class PrefKind { Int, Float, String };

class PlayerPrefs {
  public:
    // Opens (creating when needed) the store file, saving and closing the one open
    // before. Returns false with a log line when no file could be opened; the store
    // then works in memory only and Save() returns false.
    static bool Open(const std::filesystem::path& file);
    // Saves pending changes and closes the file. The next use opens the default file.
    static void Close();
    // The file in use, or the default file when none is open yet.
    static std::filesystem::path FilePath();

    static bool HasKey(std::string_view key);
    // The kind of a stored key; nullopt when absent.
    static std::optional<PrefKind> KindOf(std::string_view key);
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    // Any bytes, embedded zeros included.
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every stored key, in byte order.
    static std::vector<std::string> Keys();

    // Commits every pending change in one transaction; waits up to 1 s while another
    // process writes the file. True when nothing is left pending. On failure the transaction is
    // rolled back, an error is logged and the changes stay pending for the next Save.
    static bool Save();
    // Whether something changed since the last successful Save.
    static bool HasPendingChanges();
};

}  // namespace platform
