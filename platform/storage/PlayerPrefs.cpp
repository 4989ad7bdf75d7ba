#include "platform/storage/PlayerPrefs.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <system_error>
#include <variant>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"

namespace platform {
namespace {

// Alternative index == PrefKind.
using Value = std::variant<int, float, std::string>;

constexpr int kBusyTimeoutMs = 1000;
constexpr int kTransactWaitMs = 5000;
constexpr mode_t kFileMode = 0600;

using Values = std::map<std::string, Value, std::less<>>;

struct State {
    bool openTried = false;  // lazy open happens once; Open() and Close() re-arm it
    bool readOnly = false;
    bool inTransaction = false;
    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    Values values;
    std::set<std::string, std::less<>> dirty;  // keys set or deleted since the last save
    bool clearAll = false;                     // DeleteAll since the last save

    ~State();
};

State& S() {
    static State s;
    return s;
}

void CloseDb(State& s) {
    for (sqlite3_stmt** st : {&s.upsert, &s.erase, &s.eraseAll}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
}

State::~State() {
    CloseDb(*this);
}

void Forget(State& s) {
    CloseDb(s);
    s.openTried = false;
    s.readOnly = false;
    s.inTransaction = false;
    s.file.clear();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
}

// Set by SealUntilExit; outlives Close and Open, cleared only by a class-state reset.
bool g_sealed = false;
bool g_sealNoted = false;

const ClassState::Registrar kReset("platform::PlayerPrefs", [] {
    Forget(S());
    g_sealed = false;
    g_sealNoted = false;
});

// After a seal: pending changes are dropped instead of written (said once).
bool DropSealed(State& s) {
    if (!g_sealed) return false;
    if ((s.clearAll || !s.dirty.empty()) && !g_sealNoted) {
        g_sealNoted = true;
        log::Info("PlayerPrefs: the store was wiped for good; later changes are not stored");
    }
    s.dirty.clear();
    s.clearAll = false;
    return true;
}

std::filesystem::path DefaultFile() {
    return Paths::DataDir() / "settings.db";
}

std::string Describe(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// Resets a statement whichever way the step ends, so a rollback is never blocked.
struct StepGuard {
    sqlite3_stmt* st;
    ~StepGuard() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

enum class OpenResult { Ok, Unreadable, Failed };

bool IsUnreadable(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// One row of the table into a value; nullopt when the row does not fit its kind.
std::optional<Value> ReadRow(std::string_view kind, sqlite3_stmt* st) {
    int type = sqlite3_column_type(st, 2);
    if (kind == "int") {
        if (type != SQLITE_INTEGER) return std::nullopt;
        sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return Value(std::in_place_index<0>, static_cast<int>(v));
    }
    if (kind == "float") {
        // SQLite keeps a NaN as NULL.
        if (type == SQLITE_NULL) return Value(std::in_place_index<1>, std::nanf(""));
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::nullopt;
        double v = sqlite3_column_double(st, 2);
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
            return std::nullopt;
        return Value(std::in_place_index<1>, static_cast<float>(v));
    }
    if (kind == "string") {
        if (type != SQLITE_TEXT && type != SQLITE_BLOB) return std::nullopt;
        const char* p = static_cast<const char*>(sqlite3_column_blob(st, 2));
        int n = sqlite3_column_bytes(st, 2);
        return Value(std::in_place_index<2>, std::string(p ? p : "", p ? n : 0));
    }
    return std::nullopt;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Reads the prefs table of an open database into values. SQLITE_OK, or the code of
// the failure; `foreign` is set when a prefs table has columns other than ours.
int ReadTable(sqlite3* db, Values& values, bool warn, bool& foreign) {
    // Reading the schema shows a file that is no database, reading the rows shows
    // damaged pages.
    sqlite3_stmt* probe = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &probe,
        nullptr);
    bool hasTable = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(probe);
        hasTable = rc == SQLITE_ROW;
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK || !hasTable) return rc;

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        foreign = true;
        return rc;
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        auto* k = static_cast<const char*>(sqlite3_column_blob(select, 0));
        std::string key(k ? k : "", k ? sqlite3_column_bytes(select, 0) : 0);
        auto* kd = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        std::string kind(kd ? kd : "", kd ? sqlite3_column_bytes(select, 1) : 0);
        if (auto v = ReadRow(kind, select)) {
            values.insert_or_assign(std::move(key), std::move(*v));
        } else if (warn) {
            log::Warn("PlayerPrefs: skipped stored key \"" + key + "\" of kind \"" + kind +
                      "\": its value does not fit the kind");
        }
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The store's files are owner-only, as the credential store's are. The file is
// created 0600 before SQLite opens it, so its -wal and -shm (which SQLite creates
// with the file's mode) are too; looser modes left behind are tightened: the file,
// its -wal and -shm, and the copies kept aside beside it.
void MakeOwnerOnly(const std::filesystem::path& file) {
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kFileMode);
    if (fd < 0) return;  // SQLite reports why it cannot open the file
    struct stat st {};
    if (fstat(fd, &st) == 0 && (st.st_mode & 077) && st.st_uid == geteuid() &&
        fchmod(fd, st.st_mode & kFileMode) != 0)
        log::Warn("PlayerPrefs: cannot restrict " + file.string() + ": " + std::strerror(errno));
    close(fd);

    std::string name = file.filename().string();
    std::error_code ec;
    std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string other = entry.path().filename().string();
        if (other.size() <= name.size() || other.compare(0, name.size(), name) != 0) continue;
        std::string_view rest = std::string_view(other).substr(name.size());
        if (rest != "-wal" && rest != "-shm" && rest.rfind(".corrupt-", 0) != 0) continue;
        struct stat ost {};
        if (lstat(entry.path().c_str(), &ost) != 0 || !S_ISREG(ost.st_mode) ||
            (ost.st_mode & 077) == 0 || ost.st_uid != geteuid())
            continue;
        if (chmod(entry.path().c_str(), ost.st_mode & kFileMode) != 0)
            log::Warn("PlayerPrefs: cannot restrict " + entry.path().string() + ": " +
                      std::strerror(errno));
    }
}

// An address for sqlite3_open_v2 with SQLITE_OPEN_URI: the path percent-encoded.
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 0xf]);
        }
    }
    uri += "?";
    uri += query;
    return uri;
}

// A -wal beside the store: another connection has it open (or the last one did
// not close), and part of the store may be in there.
bool HasJournal(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file.string() + "-wal", ec);
}

// Opens the file for reading only into s (db and values; no write statements).
OpenResult OpenReadOnlyFile(State& s, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        log::Error("PlayerPrefs: no settings file " + file.string());
        return OpenResult::Failed;
    }
    // Without a journal the file holds everything and is read as it stands, which
    // creates nothing beside it (a plain read-only connection to a WAL store makes
    // its -wal and -shm) and works in a folder that cannot be written. With one,
    // SQLite reads the two together.
    bool immutable = !HasJournal(file);
    for (;;) {
        sqlite3* db = nullptr;
        int rc = immutable ? sqlite3_open_v2(FileUri(file, "immutable=1").c_str(), &db,
                                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                           : sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        Values values;
        bool foreign = false;
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            rc = ReadTable(db, values, true, foreign);
        }
        if (rc == SQLITE_OK) {
            s.db = db;
            s.values = std::move(values);
            return OpenResult::Ok;
        }
        std::string why = Describe(db, rc);
        sqlite3_close(db);
        // A writer that started meanwhile changes the file under a reader that
        // trusts it to stand still: read again, with its journal.
        if (immutable && HasJournal(file)) {
            immutable = false;
            continue;
        }
        if (foreign || IsUnreadable(rc)) {
            log::Error("PlayerPrefs: " + file.string() +
                       " is not a readable settings store: " + why);
            return OpenResult::Unreadable;
        }
        log::Error("PlayerPrefs: cannot read " + file.string() + ": " + why);
        return OpenResult::Failed;
    }
}

// Opens the file into s (db, statements, values). On anything but Ok, s has no db.
OpenResult OpenFile(State& s, const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    MakeOwnerOnly(file);

    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](OpenResult r, std::string_view what) {
        log::Error("PlayerPrefs: " + std::string(what) + " " + file.string() + ": " +
                   Describe(db, rc));
        sqlite3_close(db);
        return r;
    };
    if (rc != SQLITE_OK) return fail(OpenResult::Failed, "cannot open");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Nothing is written before the file is known to be ours.
    Values values;
    bool foreign = false;
    rc = ReadTable(db, values, true, foreign);
    // A prefs table without our columns belongs to something else: keep it aside too.
    if (foreign) return fail(OpenResult::Unreadable, "unexpected table layout in");
    if (rc != SQLITE_OK)
        return fail(IsUnreadable(rc) ? OpenResult::Unreadable : OpenResult::Failed, "cannot read");

    rc = Exec(db, "PRAGMA journal_mode=WAL");
    // Deleted values (a password moved out of this store) are zeroed, not left in free pages.
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA secure_delete=ON");
    if (rc == SQLITE_OK)
        rc = Exec(db,
                  "CREATE TABLE IF NOT EXISTS prefs("
                  "key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
    if (rc != SQLITE_OK) return fail(OpenResult::Failed, "cannot prepare");

    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
                            -1, &upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &erase, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "DELETE FROM prefs", -1, &eraseAll, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        sqlite3_finalize(eraseAll);
        return fail(OpenResult::Failed, "cannot prepare statements for");
    }

    s.db = db;
    s.upsert = upsert;
    s.erase = erase;
    s.eraseAll = eraseAll;
    s.values = std::move(values);
    return OpenResult::Ok;
}

// Renames an unreadable store (with its WAL companions) out of the way, never over
// an earlier copy. False when it could not be moved: then it must not be touched.
bool MoveAside(const std::filesystem::path& file) {
    std::string base = file.string() + ".corrupt-" + std::to_string(Application::UnixSeconds());
    std::string target = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec); ++n)
        target = base + "-" + std::to_string(n);

    std::filesystem::rename(file, target, ec);
    if (ec) {
        log::Error("PlayerPrefs: cannot move unreadable store " + file.string() +
                   " aside: " + ec.message());
        return false;
    }
    for (const char* companion : {"-wal", "-shm"}) {
        std::filesystem::path from = file.string() + companion;
        std::error_code cec;
        if (std::filesystem::exists(from, cec))
            std::filesystem::rename(from, target + companion, cec);
    }
    log::Error("PlayerPrefs: " + file.string() + " is not a readable settings store; kept as " +
               target + ", starting a fresh store");
    return true;
}

bool OpenInto(State& s, const std::filesystem::path& file, bool readOnly) {
    s.openTried = true;
    s.readOnly = readOnly;
    s.file = file;
    if (readOnly) return OpenReadOnlyFile(s, file) == OpenResult::Ok;
    OpenResult r = OpenFile(s, file);
    if (r == OpenResult::Unreadable && MoveAside(file)) r = OpenFile(s, file);
    if (r != OpenResult::Ok) {
        log::Error("PlayerPrefs: working in memory only; changes will not be kept");
        return false;
    }
    return true;
}

State& Ready() {
    State& s = S();
    if (!s.openTried) OpenInto(s, DefaultFile(), false);
    return s;
}

template <typename T>
const T* Find(std::string_view key) {
    State& s = Ready();
    auto it = s.values.find(key);
    if (it == s.values.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

void Put(std::string_view key, Value v) {
    State& s = Ready();
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), std::move(v));
    } else {
        it->second = std::move(v);
    }
    if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
}

// Binds and runs one write of a pending key. SQLITE_DONE on success.
int WriteKey(State& s, const std::string& key) {
    auto it = s.values.find(key);
    sqlite3_stmt* st = it == s.values.end() ? s.erase : s.upsert;
    StepGuard guard{st};
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (it != s.values.end()) {
        const Value& v = it->second;
        switch (v.index()) {
            case 0:
                sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
                sqlite3_bind_int(st, 3, std::get<0>(v));
                break;
            case 1:
                sqlite3_bind_text(st, 2, "float", -1, SQLITE_STATIC);
                sqlite3_bind_double(st, 3, std::get<1>(v));
                break;
            default: {
                const std::string& text = std::get<2>(v);
                sqlite3_bind_text(st, 2, "string", -1, SQLITE_STATIC);
                sqlite3_bind_text(st, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                break;
            }
        }
    }
    return sqlite3_step(st);
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& file) {
    State& s = S();
    if (s.openTried) Close();
    return OpenInto(s, file, false);
}

bool PlayerPrefs::OpenReadOnly(const std::filesystem::path& file) {
    State& s = S();
    if (s.openTried) Close();
    return OpenInto(s, file, true);
}

void PlayerPrefs::Close() {
    State& s = S();
    if (!s.openTried) return;
    if (!Save())
        log::Error("PlayerPrefs: unsaved changes to " + s.file.string() + " are lost on close");
    Forget(s);
}

std::filesystem::path PlayerPrefs::FilePath() {
    const State& s = S();
    return s.openTried ? s.file : DefaultFile();
}

bool PlayerPrefs::HasKey(std::string_view key) {
    State& s = Ready();
    return s.values.find(key) != s.values.end();
}

std::optional<PrefKind> PlayerPrefs::KindOf(std::string_view key) {
    State& s = Ready();
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    return static_cast<PrefKind>(it->second.index());
}

int PlayerPrefs::GetInt(std::string_view key, int def) {
    const int* v = Find<int>(key);
    return v ? *v : def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) {
    const float* v = Find<float>(key);
    return v ? *v : def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(def);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Put(key, Value(std::in_place_index<0>, value));
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Put(key, Value(std::in_place_index<1>, value));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::in_place_index<2>, std::string(value)));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    State& s = Ready();
    if (auto it = s.values.find(key); it != s.values.end()) s.values.erase(it);
    // Marked even when absent in memory: the file may hold a skipped row under it.
    if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
}

void PlayerPrefs::DeleteAll() {
    State& s = Ready();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = true;
}

std::vector<std::string> PlayerPrefs::Keys() {
    State& s = Ready();
    std::vector<std::string> keys;
    keys.reserve(s.values.size());
    for (const auto& [k, v] : s.values) keys.push_back(k);
    return keys;
}

bool PlayerPrefs::HasPendingChanges() {
    const State& s = Ready();
    return s.clearAll || !s.dirty.empty();
}

namespace {

// Writes every pending change inside the open write transaction and commits it.
// On failure everything is rolled back and the changes stay pending.
bool CommitPending(State& s) {
    int rc = SQLITE_OK;
    auto abort = [&](std::string_view what) {
        std::string reason = Describe(s.db, rc);
        if (!sqlite3_get_autocommit(s.db)) Exec(s.db, "ROLLBACK");
        log::Error("PlayerPrefs: save of " + s.file.string() + " failed (" + std::string(what) +
                   "): " + reason + "; changes kept for the next save");
        return false;
    };
    if (s.clearAll) {
        StepGuard guard{s.eraseAll};
        if ((rc = sqlite3_step(s.eraseAll)) != SQLITE_DONE) return abort("delete all");
    }
    for (const std::string& key : s.dirty) {
        if ((rc = WriteKey(s, key)) != SQLITE_DONE) return abort("write");
    }
    if ((rc = Exec(s.db, "COMMIT")) != SQLITE_OK) return abort("commit");

    s.dirty.clear();
    s.clearAll = false;
    return true;
}

bool Writable(const State& s, std::string_view what) {
    if (!s.db) {
        log::Warn("PlayerPrefs: no settings file open; " + std::string(what));
        return false;
    }
    if (s.readOnly) {
        log::Error("PlayerPrefs: " + s.file.string() + " is open for reading only; " +
                   std::string(what));
        return false;
    }
    return true;
}

}  // namespace

void PlayerPrefs::SealUntilExit() {
    g_sealed = true;
}

bool PlayerPrefs::sealed() {
    return g_sealed;
}

bool PlayerPrefs::Save() {
    State& s = Ready();
    // A change inside Transact is committed when the change is done.
    if (s.inTransaction) return true;
    if (DropSealed(s)) return true;
    if (!s.clearAll && s.dirty.empty()) return true;
    if (!Writable(s, "changes are not saved")) return false;

    int rc = Exec(s.db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        log::Error("PlayerPrefs: cannot start saving " + s.file.string() + ": " +
                   Describe(s.db, rc));
        return false;
    }
    return CommitPending(s);
}

bool PlayerPrefs::Transact(const std::function<bool()>& change) {
    State& s = Ready();
    if (s.inTransaction) return change();
    if (g_sealed) {
        log::Warn("PlayerPrefs: the store was wiped for good; the change is not made");
        return false;
    }
    if (!Writable(s, "the change is not made")) return false;

    sqlite3_busy_timeout(s.db, kTransactWaitMs);
    int rc = Exec(s.db, "BEGIN IMMEDIATE");
    sqlite3_busy_timeout(s.db, kBusyTimeoutMs);
    if (rc != SQLITE_OK) {
        log::Error("PlayerPrefs: cannot lock " + s.file.string() +
                   " for a change: " + Describe(s.db, rc));
        return false;
    }
    // What other processes stored since the open, under this process's pending
    // changes. After a DeleteAll nothing of the file is left to read.
    if (!s.clearAll) {
        Values fresh;
        bool foreign = false;
        rc = ReadTable(s.db, fresh, false, foreign);
        if (rc != SQLITE_OK) {
            log::Error("PlayerPrefs: cannot read " + s.file.string() +
                       " again for a change: " + Describe(s.db, rc));
            Exec(s.db, "ROLLBACK");
            return false;
        }
        for (const std::string& key : s.dirty) {
            auto mine = s.values.find(key);
            if (mine == s.values.end()) {
                fresh.erase(key);
            } else {
                fresh.insert_or_assign(key, mine->second);
            }
        }
        s.values = std::move(fresh);
    }

    // A change that fails or throws leaves nothing of itself, in the file or here.
    struct Undo {
        State& s;
        Values values;
        std::set<std::string, std::less<>> dirty;
        bool clearAll;
        bool done = false;
        ~Undo() {
            s.inTransaction = false;
            if (done) return;
            Exec(s.db, "ROLLBACK");
            s.values = std::move(values);
            s.dirty = std::move(dirty);
            s.clearAll = clearAll;
        }
    } undo{s, s.values, s.dirty, s.clearAll};
    s.inTransaction = true;
    if (!change()) return false;
    undo.done = true;
    s.inTransaction = false;
    return CommitPending(s);
}

}  // namespace platform
