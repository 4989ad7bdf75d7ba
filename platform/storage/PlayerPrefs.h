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
//   a foreign table) is never written over: Open renames it to
//   "settings.db.corrupt-<unix seconds>" with an error line, and a fresh store
//   starts. Rows of an unknown kind or with a value that does not fit their kind
//   are skipped with a warning and stay in the file until their key is set,
//   deleted, or DeleteAll is saved.
// - The store's files are owner-only (0600): the file, its -wal and -shm, and the
//   copies kept aside; Open tightens looser ones it finds.
// - OpenReadOnly (tools that only look) creates, writes, tightens and moves
//   nothing, also in a read-only folder; Save then fails.
// - Several processes may use one file: Save writes only what this process
//   changed. A read-modify-write that must not lose another process's write runs
//   inside Transact, which holds the file's write lock from the read to the commit.
// - Close() saves; ClassState::ResetAll() closes without saving and forgets all
//   in-memory state (tests).

#include <cstdint>
#include <filesystem>
#include <functional>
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
    // Opens an existing store for reading only. False with a log line when the file
    // is missing or is not a readable store (it is left as it is); the store is then
    // empty.
    static bool OpenReadOnly(const std::filesystem::path& file);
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

    // Keeps a wipe a wipe until the process ends (an account deletion, where the
    // save store and the clock still flush on the way out): from now on Save drops
    // what is pending instead of writing it, and Transact changes nothing. Reads
    // and sets in memory still work. Only a class-state reset lifts it.
    static void SealUntilExit();
    static bool sealed();

    // Runs change() holding the file's write lock (one transaction, waiting up to 5 s
    // for another process's write): the table is first read again from the file,
    // with this process's pending changes on top, so change() sees what others
    // stored; then everything pending is committed with it. A Save inside change()
    // is part of that commit. When change() returns false or throws, or the lock or
    // the commit fails, nothing of the change is stored or left in memory (a failed
    // commit keeps it pending, as a failed Save does); the result is then false.
    // change() never calls Open or Close; a nested Transact joins the outer one.
    static bool Transact(const std::function<bool()>& change);
};

}  // namespace platform
