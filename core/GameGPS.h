#pragma once
// The game's one persistent store of progress: a process-wide table of string
// keys to string values, read and written by every game system through typed
// gets and sets, and saved as a whole, encrypted, into the stored-settings entry
// "profile".
//
// - Writes change only the in-memory table; nothing reaches stored settings until Save().
// - While in memory, values are held scrambled (B64X); the stored JSON has them plain.
// - Save() does nothing until the hub tutorial is finished (TutorialFlags::isOverTut).
// - A stored profile that cannot be decrypted or parsed is kept aside under
//   "profile.corrupt" (never overwritten), logged, and the game starts from an
//   empty table.
// - The table is read through Data() and replaced whole through SetData(); every
//   change goes through this class, so its key index is always in step and a
//   lookup costs one hash, hit or miss, however large the table. A key held twice
//   (a stored profile edited by hand) reads and writes its first entry.
// Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core {

struct SaveData {
    std::string Key;
    std::string Value;
};

struct DataState {
    float realtimeSinceStartup = 0;
    std::vector<SaveData> items;
};

class GameGPS {
  public:
    static constexpr std::string_view kProfileKey = "profile";
    static constexpr std::string_view kCorruptKey = "profile.corrupt";

    static std::function<void(const std::string&)> complete;
    static bool isInit;

    static void Initialize(bool googleSavedGames, std::function<void(const std::string&)> complete,
                           std::function<void(const std::vector<std::string>&)> achievements);
    static void Authenticated();
    // The table as held in memory (values scrambled).
    static const DataState& Data();
    // Replaces the whole table (values scrambled, as Data() holds them).
    static void SetData(DataState table);
    static void ReplaceItem(std::string_view name, std::string_view value);
    static bool HasKey(std::string_view name);
    static void SetBool(std::string_view name, bool value);
    static void SetInt(std::string_view name, int value);
    static void SetFloat(std::string_view name, float value);
    static void SetString(std::string_view name, std::string_view value);
    static bool GetBool(std::string_view name, bool def = false);
    static int GetInt(std::string_view name, int def = 0);
    static float GetFloat(std::string_view name, float def = 0.0f);
    static std::string GetString(std::string_view name);
    static int intParse(std::string_view text);
    static float floatParse(std::string_view text);
    // Writes the profile, or, while a SaveBatch lives, once when the last one ends.
    static void Save();

    // Saves asked for while one lives are made once, when the last one ends: a run's
    // payout (its gear, gold, parts and rune upgrades), a grant with its record, a
    // purchase of several. Scoped; main thread only.
    class SaveBatch {
      public:
        SaveBatch() { ++depth_; }
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

      private:
        friend class GameGPS;
        static int depth_;
        static bool pending_;
    };

    // Writes the profile now, whatever the tutorial flag says (explicit edits by
    // the save tool). Returns false when it could not be encrypted or stored.
    static bool WriteProfile();
    // The table as the stored JSON: compact, values plain.
    static std::string ToJson();
    // Parses the stored JSON into a table with plain values; false when malformed.
    static bool FromJson(std::string_view json, DataState& out);
    // The text of a number as the table stores it.
    static std::string FormatFloat(float v);

    // Called at the end of every Save (the bag writes its snapshot then).
    static std::vector<std::function<void()>> onSaved;

    // Forgets the table, its index, the callbacks and the tutorial flags (class reset).
    static void Reset();

  private:
    static DataState data_;
    static SaveData* Find(std::string_view name);
    static void RebuildIndex();
    // Looked up by string_view: a get or set allocates no key.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index_;
};

}  // namespace core
