/*
 * Exercises a settings store that answers reads from memory and keeps its values in an SQLite
 * file. A change stays pending until Save, Close or the end of Transact writes it, while a class
 * reset drops it. The store is static state, so tests steer it by opening, closing and resetting
 * it, and they check the result through a separate SQLite connection that sees only committed
 * rows. Damaged files, file modes and read-only use are checked on the folder itself, by comparing
 * names, bytes and permissions.
 */
#include "platform/storage/PlayerPrefs.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <stdexcept>
#include <tuple>
#include <variant>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Paths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::PlayerPrefs;
using platform::PrefKind;
namespace fs = std::filesystem;

// A second connection to the same file: what another reader (or the next run) sees.
class RawDb {
  public:
    explicit RawDb(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        // Waits up to two seconds for a lock held by the store instead of failing at once with a
        // busy error.
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawDb() { sqlite3_close(db_); }
    // A copy would close the same handle twice.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
            << (err ? err : "");
        // err stays null when the statement succeeds, and sqlite3_free accepts null.
        sqlite3_free(err);
    }

    // key -> "kind:value" for every row, NULL values as "NULL".
    std::map<std::string, std::string> Rows() {
        std::map<std::string, std::string> rows;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Read as a blob with its byte count, so a key with a NUL inside keeps its full
            // length. SQLite returns a null pointer for a zero-length blob, which is why the empty
            // key needs the fallback.
            auto* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
            std::string key(k ? k : "", k ? sqlite3_column_bytes(st, 0) : 0);
            std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            std::string value = "NULL";
            // The type is checked first because an empty value also comes back as a null pointer
            // and must not be shown as NULL.
            if (sqlite3_column_type(st, 2) != SQLITE_NULL) {
                // SQLite turns a number into its text for this read, so an int row holding 10 is
                // listed as "int:10".
                auto* v = static_cast<const char*>(sqlite3_column_blob(st, 2));
                value.assign(v ? v : "", v ? sqlite3_column_bytes(st, 2) : 0);
            }
            rows[key] = kind + ":" + value;
        }
        sqlite3_finalize(st);
        return rows;
    }

    std::string JournalMode() {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &st, nullptr);
        // The text belongs to the statement, so it is copied into a string before the finalize.
        std::string mode = sqlite3_step(st) == SQLITE_ROW
                               ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                               : "";
        sqlite3_finalize(st);
        return mode;
    }

  private:
    sqlite3* db_ = nullptr;
};

std::string ReadFile(const fs::path& p) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    // Replaces any earlier content. The temporary stream closes at the end of the statement, so
    // the bytes are in the file when the function returns.
    std::ofstream(p, std::ios::binary) << bytes;
}

class PlayerPrefsFile : public testing::Test {
  protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on a store that did not
    // open.
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(file)); }
    // Closing as a quit does, then opening as the next run does.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(file));
    }

    testsupport::TempDir dir;
    // Built from dir, so it must stay declared after it.
    fs::path file = dir.path() / "settings.db";
};

using Stored = std::variant<int, float, std::string>;

TEST_F(PlayerPrefsFile, EveryKindSurvivesCloseAndOpen) {
    // Edge values of each kind: integer limits, signed zero, a denormal, infinity, NaN, an empty
    // string, multi-byte text and a long string. The explicit length 10 keeps the part after the
    // NUL, which a plain literal would lose.
    const std::vector<Stored> values = {
        std::numeric_limits<int>::max(),
        std::numeric_limits<int>::min(),
        0,
        1.5f,
        -0.0f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        std::string(),
        std::string("h\xc3\xa9llo \xe2\x9c\x93"),
        std::string("nul\0inside", 10),
        std::string(100000, 'x'),
    };
    for (size_t i = 0; i < values.size(); ++i) {
        std::string key = "k" + std::to_string(i);
        // The visit recovers the static type, so each value goes through the setter of its own
        // kind.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) PlayerPrefs::SetInt(key, v);
                if constexpr (std::is_same_v<T, float>) PlayerPrefs::SetFloat(key, v);
                if constexpr (std::is_same_v<T, std::string>) PlayerPrefs::SetString(key, v);
            },
            values[i]);
    }
    // Nothing was saved explicitly: the close has to write the pending values.
    Reopen();
    // WAL mode is recorded in the database file, so a new connection reports it too.
    EXPECT_EQ(RawDb(file).JournalMode(), "wal");
    for (size_t i = 0; i < values.size(); ++i) {
        std::string key = "k" + std::to_string(i);
        SCOPED_TRACE(key);
        ASSERT_TRUE(PlayerPrefs::KindOf(key).has_value());
        // Ties the numbering of PrefKind to the order of the alternatives in Stored: int 0, float
        // 1, string 2. Reordering either one breaks this check.
        EXPECT_EQ(static_cast<size_t>(*PlayerPrefs::KindOf(key)), values[i].index());
        if (auto* n = std::get_if<int>(&values[i])) {
            EXPECT_EQ(PlayerPrefs::GetInt(key), *n);
        }
        if (auto* f = std::get_if<float>(&values[i])) {
            // 7.0 is not among the stored values, so a read that falls back to the default cannot
            // pass.
            float got = PlayerPrefs::GetFloat(key, 7.0f);
            // NaN is unequal to itself and needs its own check.
            if (std::isnan(*f)) {
                EXPECT_TRUE(std::isnan(got));
            } else {
                EXPECT_EQ(got, *f);
                // -0.0f equals 0.0f, so the comparison above would not notice a lost sign.
                EXPECT_EQ(std::signbit(got), std::signbit(*f));
            }
        }
        if (auto* s = std::get_if<std::string>(&values[i])) {
            EXPECT_EQ(PlayerPrefs::GetString(key, "default"), *s);
        }
    }
}

TEST_F(PlayerPrefsFile, ChangesReachTheFileOnlyOnSave) {
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::SetInt("gone", 2);
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::SetInt("kept", 10);
    PlayerPrefs::SetString("new", "n");
    PlayerPrefs::DeleteKey("gone");
    // Reads see the change at once, before any save.
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 10);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_TRUE(PlayerPrefs::HasPendingChanges());

    RawDb raw(file);
    using Rows = std::map<std::string, std::string>;
    // The file still holds the state of the first save, including the key already deleted in
    // memory.
    EXPECT_EQ(raw.Rows(), (Rows{{"gone", "int:2"}, {"kept", "int:1"}}));
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
    EXPECT_EQ(raw.Rows(), (Rows{{"kept", "int:10"}, {"new", "string:n"}}));
}

TEST_F(PlayerPrefsFile, FailedSaveRollsBackEverythingAndKeepsChangesPending) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    RawDb raw(file);
    // Refuses only the last write of the batch: the earlier ones must not land alone.
    raw.Exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'zz' "
        "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");

    // Three pending changes of which the trigger refuses only zz; the delete and the write of b
    // would succeed on their own.
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::SetString("b", "bee");
    PlayerPrefs::SetInt("zz", 26);
    // Must exist before the save to catch the error it logs.
    testsupport::LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.ContainsError("refused by test"));
    // RAISE(ABORT) undoes only the statement that hit it, so "a" is still here only because the
    // whole transaction was rolled back.
    EXPECT_EQ(raw.Rows(), (std::map<std::string, std::string>{{"a", "int:1"}}));
    EXPECT_TRUE(PlayerPrefs::HasPendingChanges());
    EXPECT_EQ(PlayerPrefs::GetString("b"), "bee");

    raw.Exec("DROP TRIGGER refuse");
    // Nothing is set again: the changes kept from the failed save are written now.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(raw.Rows(),
              (std::map<std::string, std::string>{{"b", "string:bee"}, {"zz", "int:26"}}));
}

TEST_F(PlayerPrefsFile, ReadingAnotherKindGivesTheDefault) {
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 2.5f);
    // Looks like a number on purpose: a read that converted text would return 12 instead of the
    // default.
    PlayerPrefs::SetString("s", "12");
    // key, whether an int / float / string read sees the value
    struct Case {
        const char* key;
        bool asInt, asFloat, asString;
    };
    for (const Case& c : {Case{"i", true, false, false}, Case{"f", false, true, false},
                          Case{"s", false, false, true}}) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
        // The defaults differ from the stored 7, 2.5 and "12", so getting anything but the default
        // means the value was seen.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1) != -1, c.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f) != -1.0f, c.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "def") != "def", c.asString);
    }

    // Setting a key with another kind replaces kind and value together, in memory and in its
    // single row.
    PlayerPrefs::SetString("i", "now text");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::KindOf("i"), PrefKind::String);
    EXPECT_EQ(PlayerPrefs::GetInt("i", -1), -1);
    EXPECT_EQ(RawDb(file).Rows().at("i"), "string:now text");
}

TEST_F(PlayerPrefsFile, DeletesPersist) {
    for (const char* k : {"a", "b", "c"}) PlayerPrefs::SetInt(k, 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    // No Save follows, so the delete reaches the file through the close in Reopen.
    PlayerPrefs::DeleteKey("b");
    Reopen();
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"a", "c"}));

    PlayerPrefs::DeleteAll();
    // Set after DeleteAll, so it must survive the clearing when both are written together.
    PlayerPrefs::SetInt("after", 2);
    // The two rows are a and c, left from the reopen above.
    EXPECT_EQ(RawDb(file).Rows().size(), 2u) << "DeleteAll must wait for Save";
    Reopen();
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"after"}));
}

TEST_F(PlayerPrefsFile, KeysAndValuesAreStoredLiterally) {
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE prefs; --",
        "%",
        "_",
        "a%",
        "",
        std::string("nul\0key", 7),
        "\xe9\xbe\x8d",
    };
    // The values carry SQL as well, so both columns are tested for literal storage.
    for (const auto& k : keys) PlayerPrefs::SetString(k, k + "'; DELETE FROM prefs; --");
    PlayerPrefs::SetString("abc", "plain");
    ASSERT_TRUE(PlayerPrefs::Save());
    // Patterns must not match other keys.
    PlayerPrefs::DeleteKey("%");
    PlayerPrefs::DeleteKey("_");
    Reopen();

    auto rows = RawDb(file).Rows();
    // Nine listed keys plus abc, minus the two deleted: 8 rows.
    EXPECT_EQ(rows.size(), keys.size() + 1 - 2);
    EXPECT_EQ(PlayerPrefs::GetString("abc"), "plain");
    for (const auto& k : keys) {
        if (k == "%" || k == "_") {
            EXPECT_FALSE(PlayerPrefs::HasKey(k));
            continue;
        }
        EXPECT_EQ(PlayerPrefs::GetString(k), k + "'; DELETE FROM prefs; --");
        EXPECT_EQ(rows.count(k), 1u) << k;
    }
}

TEST_F(PlayerPrefsFile, RowsThatDoNotFitTheirKindAreSkippedAndKept) {
    // Rows are read at Open, so the store is closed while the raw connection adds them.
    PlayerPrefs::Close();
    {
        RawDb raw(file);
        // An unknown kind, 2^40 which does not fit an int, text under int and text under float are
        // skipped. The integer 3 under float is accepted and reads as 3.0.
        raw.Exec(
            "INSERT INTO prefs VALUES ('odd', 'bool', 1), ('big', 'int', 1099511627776), "
            "('txt', 'int', 'abc'), ('nokind', 'float', 'x'), ('whole', 'float', 3)");
    }
    testsupport::LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_TRUE(log.ContainsError("\"odd\""));
    for (const char* k : {"odd", "big", "txt", "nokind"}) EXPECT_FALSE(PlayerPrefs::HasKey(k)) << k;
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 3.0f);

    // Gives Save something to write; the skipped rows must survive it, so a save may not replace
    // the whole table.
    PlayerPrefs::SetInt("other", 1);
    // HasKey reports this key as absent, yet deleting it still has to remove its row.
    PlayerPrefs::DeleteKey("txt");
    ASSERT_TRUE(PlayerPrefs::Save());
    auto rows = RawDb(file).Rows();
    EXPECT_EQ(rows.count("odd"), 1u);
    EXPECT_EQ(rows.count("big"), 1u);
    EXPECT_EQ(rows.count("txt"), 0u) << "an explicit delete removes a skipped row";
}

TEST_F(PlayerPrefsFile, ClassResetClosesWithoutSaving) {
    PlayerPrefs::SetInt("unsaved", 1);
    platform::ClassState::ResetAll();
    EXPECT_TRUE(RawDb(file).Rows().empty());
    // The reset also forgets which file was open.
    EXPECT_NE(PlayerPrefs::FilePath(), file);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST(PlayerPrefsDefaultFile, FirstUseOpensSettingsInTheDataDir) {
    testsupport::TempDir dir;
    platform::Paths::SetDataDir(dir.path());
    // No Open was called: the first setter opens the file, so the data dir has to be set before
    // it.
    PlayerPrefs::SetInt("lazy", 3);
    EXPECT_EQ(PlayerPrefs::FilePath(), dir.path() / "settings.db");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(RawDb(dir.path() / "settings.db").Rows().at("lazy"), "int:3");
    // The store is static and outlives this test, so it is closed before the temporary folder goes
    // away.
    platform::ClassState::ResetAll();
    platform::Paths::SetDataDir({});
}

TEST(PlayerPrefsNoFile, UnopenableFileWorksInMemoryAndSaveReportsFailure) {
    testsupport::TempDir dir;
    WriteFile(dir.path() / "plainfile", "x");
    testsupport::LogCapture log;
    // A regular file stands where a folder is needed, so this path cannot be opened by any user.
    EXPECT_FALSE(PlayerPrefs::Open(dir.path() / "plainfile" / "settings.db"));
    EXPECT_TRUE(log.ContainsError("cannot open"));
    PlayerPrefs::SetInt("mem", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("mem"), 5);
    EXPECT_FALSE(PlayerPrefs::Save());
    // The failed save keeps the value pending instead of dropping it.
    EXPECT_TRUE(PlayerPrefs::HasPendingChanges());
    EXPECT_EQ(ReadFile(dir.path() / "plainfile"), "x");
}

// Files that are no readable store: kept aside byte for byte, a fresh store starts.
struct Unreadable {
    const char* name;
    std::string (*make)(const fs::path& file);  // writes the file, returns its bytes
};

// gtest finds this by its name and argument type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const Unreadable& c, std::ostream* os) {
    *os << c.name;
}

class PlayerPrefsUnreadable : public testing::TestWithParam<Unreadable> {};

std::string GarbageText(const fs::path& file) {
    std::string text(5000, 'g');
    // Replaces exactly 20 characters, so the length stays 5000, and the file no longer starts with
    // the text SQLite expects in its header.
    text.replace(0, 20, "this is no database!");
    WriteFile(file, text);
    return text;
}

std::string DamagedPages(const fs::path& file) {
    PlayerPrefs::Open(file);
    // Enough rows to push the file past its first 4096 bytes, so that the loop below has pages to
    // overwrite.
    for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("key" + std::to_string(i), "value");
    PlayerPrefs::Close();
    platform::ClassState::ResetAll();
    // Read after the close, when the journal has been folded into the main file.
    std::string bytes = ReadFile(file);
    // Keep the header page, wreck every table page after it.
    for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = '\xff';
    WriteFile(file, bytes);
    return bytes;
}

std::string ForeignTable(const fs::path& file) {
    {
        RawDb raw(file);
        // A valid database with a table of the expected name but other columns: only a check of
        // the table's layout can reject it. The inner scope closes the connection before the bytes
        // are read.
        raw.Exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', 'b')");
    }
    return ReadFile(file);
}

TEST_P(PlayerPrefsUnreadable, IsKeptAsideAndAFreshStoreStarts) {
    testsupport::TempDir dir;
    fs::path file = dir.path() / "settings.db";
    std::string original = GetParam().make(file);
    // The clock counts milliseconds and the kept file's name uses seconds: 1700000000123 becomes
    // 1700000000.
    platform::Application::SetClock([] { return int64_t{1700000000123}; });
    // An earlier copy with the same time stamp must survive too.
    fs::path earlier = dir.path() / "settings.db.corrupt-1700000000";
    WriteFile(earlier, "earlier copy");

    testsupport::LogCapture log;
    // Opening succeeds although the old content is unusable, because a new store takes its place.
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_TRUE(log.ContainsError("not a readable settings store"));
    EXPECT_EQ(ReadFile(earlier), "earlier copy");
    // The plain name is already taken by the earlier copy, so this one gets the suffix "-1".
    EXPECT_EQ(ReadFile(dir.path() / "settings.db.corrupt-1700000000-1"), original);
    EXPECT_TRUE(PlayerPrefs::Keys().empty());

    PlayerPrefs::SetInt("fresh", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(RawDb(file).Rows().at("fresh"), "int:1");
}

// The last argument names each case after its maker, so a failure reads "GarbageText" instead of
// an index.
INSTANTIATE_TEST_SUITE_P(Files, PlayerPrefsUnreadable,
                         testing::Values(Unreadable{"GarbageText", GarbageText},
                                         Unreadable{"DamagedPages", DamagedPages},
                                         Unreadable{"ForeignTable", ForeignTable}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerPrefsEmptyFile, IsAnEmptyStoreNotACorruptOne) {
    testsupport::TempDir dir;
    fs::path file = dir.path() / "settings.db";
    // SQLite takes a file of zero length as an empty database, so nothing has to be kept aside.
    WriteFile(file, "");
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos);
}

mode_t Mode(const fs::path& p) {
    struct stat st {};
    // lstat looks at a link itself and not at its target. If it fails, the zeroed struct gives
    // mode 0.
    EXPECT_EQ(lstat(p.c_str(), &st), 0) << p;
    // Cuts off the file type bits and leaves the permissions.
    return st.st_mode & 07777;
}

// Every file of the folder: name -> size and a hash of the bytes.
std::map<std::string, std::string> Listing(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::string bytes = ReadFile(e.path());
        // Size and hash keep failure messages short. std::hash need only be stable within one run,
        // which is enough because listings are compared inside one test.
        files[e.path().filename().string()] =
            std::to_string(bytes.size()) + "#" + std::to_string(std::hash<std::string>()(bytes));
    }
    return files;
}

TEST(PlayerPrefsModes, FilesAreCreatedOwnerOnlyWhateverTheUmask) {
    testsupport::TempDir dir;
    fs::path file = dir.path() / "settings.db";
    // With a mask of 0 the system removes no bits, so the modes found below are those the store
    // asked for.
    mode_t old = umask(0);
    bool opened = PlayerPrefs::Open(file);
    PlayerPrefs::SetInt("a", 1);
    bool saved = PlayerPrefs::Save();
    // Restored before the assertion, because a failed ASSERT leaves the function at once and the
    // mask belongs to the whole process.
    umask(old);
    ASSERT_TRUE(opened && saved);
    // The -wal and -shm exist while the store is open.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        names.push_back(e.path().filename().string());
        EXPECT_EQ(Mode(e.path()), 0600u) << e.path();
    }
    // The database, its -wal and its -shm.
    EXPECT_EQ(names.size(), 3u);
}

TEST(PlayerPrefsModes, LooserFilesOfTheStoreAreTightenedAtOpen) {
    testsupport::TempDir dir;
    fs::path file = dir.path() / "settings.db";
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Close();
    // file name, mode left by an older version, mode after the open
    const std::vector<std::tuple<std::string, mode_t, mode_t>> files = {
        {"settings.db", 0644, 0600},
        {"settings.db-wal", 0666, 0600},
        {"settings.db.corrupt-1700000000", 0644, 0600},
        {"settings.db.corrupt-1700000000-2", 0640, 0600},
        {"other.txt", 0644, 0644},  // not the store's
    };
    for (const auto& [name, before, after] : files) {
        // Only missing files are created: settings.db holds the value read at the end and must not
        // be replaced.
        if (!fs::exists(dir.path() / name)) WriteFile(dir.path() / name, "");
        // Sets the exact mode, since a file just created gets one shaped by the umask.
        ASSERT_EQ(chmod((dir.path() / name).c_str(), before), 0);
    }
    ASSERT_TRUE(PlayerPrefs::Open(file));
    for (const auto& [name, before, after] : files)
        EXPECT_EQ(Mode(dir.path() / name), after) << name;
    // The empty -wal put beside the store does not disturb its content.
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST(PlayerPrefsModes, AnUnreadableStoreIsKeptAsideOwnerOnly) {
    testsupport::TempDir dir;
    fs::path file = dir.path() / "settings.db";
    std::string original = GarbageText(file);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(Mode(e.path()), 0600u) << e.path();
        // Finds the kept copy by its content, so the test does not depend on its name.
        if (ReadFile(e.path()) == original) ++kept;
    }
    EXPECT_EQ(kept, 1);
}

// A store written and closed as a game leaves it: the file alone, its journal
// folded in.
void WriteClosedStore(const fs::path& file) {
    // ASSERT needs a function returning void, and a failure here leaves only this helper, not the
    // test that called it.
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetString("profile", "the player's progress");
    PlayerPrefs::Close();
    // SQLite removes the -wal when the last connection closes cleanly.
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));
}

TEST(PlayerPrefsReadOnly, ReadsWithoutChangingAnything) {
    testsupport::TempDir dir;
    fs::path file = dir.path() / "settings.db";
    WriteClosedStore(file);
    auto before = Listing(dir.path());
    ASSERT_TRUE(PlayerPrefs::OpenReadOnly(file));
    EXPECT_EQ(PlayerPrefs::GetString("profile"), "the player's progress");
    // A read-only store still accepts changes in memory; it is Save that refuses.
    PlayerPrefs::SetInt("a", 1);
    testsupport::LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(log.ContainsError("reading only"));
    // Closes with a change pending, which must be dropped here and not written as a normal close
    // would do.
    PlayerPrefs::Close();
    EXPECT_EQ(Listing(dir.path()), before);
}

TEST(PlayerPrefsReadOnly, ReadsWhatARunningGameHasStoredInItsJournal) {
    testsupport::TempDir dir;
    fs::path file = dir.path() / "settings.db";
    WriteClosedStore(file);
    // Stays open to the end of the test: closing the last connection would fold the journal into
    // the main file.
    RawDb game(file);
    // Switches off automatic checkpoints, so the new row exists only in the -wal and reading the
    // main file alone would give the old text.
    game.Exec("PRAGMA wal_autocheckpoint=0");
    game.Exec("INSERT OR REPLACE INTO prefs VALUES ('profile', 'string', 'saved a moment ago')");
    ASSERT_TRUE(fs::exists(file.string() + "-wal"));
    ASSERT_TRUE(PlayerPrefs::OpenReadOnly(file));
    EXPECT_EQ(PlayerPrefs::GetString("profile"), "saved a moment ago");
}

TEST(PlayerPrefsReadOnly, AnUnreadableOrMissingStoreIsLeftAsItIs) {
    testsupport::TempDir dir;
    fs::path file = dir.path() / "settings.db";
    testsupport::LogCapture log;
    EXPECT_FALSE(PlayerPrefs::OpenReadOnly(file));
    EXPECT_TRUE(log.ContainsError("no settings file"));
    EXPECT_TRUE(fs::is_empty(dir.path())) << "nothing created";

    for (auto make : {GarbageText, DamagedPages, ForeignTable}) {
        // Closes whatever the last round left open before its files are deleted.
        platform::ClassState::ResetAll();
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        make(file);
        auto before = Listing(dir.path());
        // The same message is expected in each round, so an old one must not satisfy the check.
        log.Clear();
        EXPECT_FALSE(PlayerPrefs::OpenReadOnly(file));
        EXPECT_TRUE(log.ContainsError("not a readable settings store"));
        EXPECT_TRUE(PlayerPrefs::Keys().empty());
        PlayerPrefs::Close();
        EXPECT_EQ(Listing(dir.path()), before) << "never moved aside nor written";
    }
}

// Runs f in a child process that can write nothing in the folder: a read-only
// folder of another user, as root too (root writes everywhere, so the child
// drops to the unprivileged user). The child's exit code is f's result.
int InReadOnlyFolder(const fs::path& dir, int (*f)(const fs::path&)) {
    const uid_t nobody = 65534;
    bool root = geteuid() == 0;
    if (root) {
        for (const auto& e : fs::recursive_directory_iterator(dir))
            EXPECT_EQ(lchown(e.path().c_str(), nobody, nobody), 0);
        EXPECT_EQ(chown(dir.c_str(), nobody, nobody), 0);
    }
    // The owner may list and enter the folder but not write. The child is that owner, either
    // because it runs as the same user or through the chown above.
    EXPECT_EQ(chmod(dir.c_str(), 0500), 0);
    pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, since after setuid the process may no longer change it. Code 100
        // tells a failed drop apart from f's own results.
        if (root && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(100);
        // _exit skips destructors and exit handlers, so the child does not delete the parent's
        // temporary folder.
        _exit(f(dir));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Lets the folder be cleaned up again.
    chmod(dir.c_str(), 0700);
    // A child ended by a signal has no exit code and gives -1, which no exit code can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PlayerPrefsReadOnly, ReadsAStoreInAFolderItCannotWrite) {
    testsupport::TempDir dir;
    WriteClosedStore(dir.path() / "settings.db");
    auto before = Listing(dir.path());
    // Without captures the lambda converts to the plain function pointer. It reports by number,
    // because a failed expectation in the child would not reach the parent's gtest.
    int rc = InReadOnlyFolder(dir.path(), [](const fs::path& d) {
        if (!PlayerPrefs::OpenReadOnly(d / "settings.db")) return 1;
        return PlayerPrefs::GetString("profile") == "the player's progress" ? 0 : 2;
    });
    EXPECT_EQ(rc, 0) << "1: not opened, 2: profile not read";
    EXPECT_EQ(Listing(dir.path()), before);
}

// Another process (the raw connection) writes while this one has the store open.
TEST_F(PlayerPrefsFile, TransactReadsWhatOthersStoredAndKeepsIt) {
    PlayerPrefs::SetInt("mine", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetString("pending", "here");
    RawDb raw(file);
    // Written behind the back of the open store: "theirs" is unknown to its memory, and "pending"
    // clashes with its unsaved value.
    raw.Exec(
        "INSERT INTO prefs VALUES ('theirs', 'string', 'stored elsewhere'), "
        "('pending', 'string', 'older')");

    std::string seen;
    ASSERT_TRUE(PlayerPrefs::Transact([&] {
        // Transact has read the file again before it runs the function, or this would be empty.
        seen = PlayerPrefs::GetString("theirs");
        PlayerPrefs::SetString("theirs", seen + ", changed here");
        return true;
    }));
    EXPECT_EQ(seen, "stored elsewhere");
    EXPECT_EQ(PlayerPrefs::GetString("pending"), "here") << "this process's pending change wins";
    using Rows = std::map<std::string, std::string>;
    EXPECT_EQ(raw.Rows(), (Rows{{"mine", "int:1"},
                                {"pending", "string:here"},
                                {"theirs", "string:stored elsewhere, changed here"}}));
    EXPECT_FALSE(PlayerPrefs::HasPendingChanges());
}

TEST_F(PlayerPrefsFile, ASaveInsideTransactIsPartOfItsCommit) {
    RawDb raw(file);
    ASSERT_TRUE(PlayerPrefs::Transact([&] {
        PlayerPrefs::SetInt("a", 1);
        EXPECT_TRUE(PlayerPrefs::Save());
        // In WAL mode another connection can read during a write transaction and sees the last
        // committed state.
        EXPECT_TRUE(raw.Rows().empty()) << "not committed before the change is done";
        return true;
    }));
    EXPECT_EQ(raw.Rows().at("a"), "int:1");
}

TEST_F(PlayerPrefsFile, AFailedOrThrowingChangeLeavesNothing) {
    PlayerPrefs::SetInt("kept", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("pending", 2);
    RawDb raw(file);
    // Overwrites, deletes, adds and even saves, so that undoing it has to cover both the memory
    // and the open transaction.
    auto change = [] {
        PlayerPrefs::SetInt("kept", 10);
        PlayerPrefs::DeleteKey("pending");
        PlayerPrefs::SetInt("new", 3);
        EXPECT_TRUE(PlayerPrefs::Save());
    };
    EXPECT_FALSE(PlayerPrefs::Transact([&] {
        change();
        return false;
    }));
    // The exception passes through to the caller after the same undoing as for a false result.
    EXPECT_THROW(PlayerPrefs::Transact([&]() -> bool {
                     change();
                     throw std::runtime_error("change failed");
                 }),
                 std::runtime_error);
    EXPECT_EQ(raw.Rows(), (std::map<std::string, std::string>{{"kept", "int:1"}}));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    // Back as an unsaved 2, although the function had deleted it; the rows above lack it because
    // it was never committed.
    EXPECT_EQ(PlayerPrefs::GetInt("pending"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("new"));
    // The lock went with the failed change.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(raw.Rows().at("pending"), "int:2");
}

TEST_F(PlayerPrefsFile, TransactOnAReadOnlyStoreChangesNothing) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::OpenReadOnly(file));
    bool ran = false;
    // The assignment also returns true, so a false result cannot come from the function itself.
    EXPECT_FALSE(PlayerPrefs::Transact([&] { return ran = true; }));
    EXPECT_FALSE(ran);
}

}  // namespace
