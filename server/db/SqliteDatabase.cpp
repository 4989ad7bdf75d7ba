// SQLite engine: one connection per session on one database file in WAL mode, so
// readers never wait for the writer and writers queue on the file lock.

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/db/Database.h"

namespace server {
namespace {

// Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY. Without the mask such conflicts would not be retried.
bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A plain handle that frees nothing itself, so it can be moved into the cache; the session's
// destructor finalises it.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    // Parameter index in the statement of $1, $2 ... (0: not used by the text).
    std::vector<int> slots;
};

class SqliteSession final : public DbSession {
  public:
    SqliteSession(const std::string& path, const DbOptions& options, std::mutex& writer)
        : writer_(writer) {
        // SQLITE_OPEN_NOMUTEX leaves out SQLite's own lock on the connection, which relies on one
        // thread using a session at a time. A failed open may still hand back a handle, so it is
        // closed once its message is copied.
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError("cannot open the database file: " + why);
        }
        sqlite3_busy_timeout(db_, options.busyTimeoutMs);
        sqlite3_extended_result_codes(db_, 1);
        // FULL: a commit is on the disk before it is answered. With NORMAL a paid order
        // or a credited balance could roll back after a power loss or an OS crash.
        ExecScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    }
    ~SqliteSession() override {
        // SQLite refuses to close a connection that still has statements, so the cache is
        // finalised first.
        for (auto& [_, s] : cache_) sqlite3_finalize(s.stmt);
        sqlite3_close(db_);
    }

    DbEngine engine() const override { return DbEngine::Sqlite; }
    bool broken() const override { return false; }

    DbRows Query(std::string_view sql, DbParams params) override {
        return Run(sql, params.begin(), params.size(), nullptr);
    }
    DbRows Query(std::string_view sql, const std::vector<DbValue>& params) override {
        return Run(sql, params.data(), params.size(), nullptr);
    }
    int64_t Execute(std::string_view sql, DbParams params) override {
        int64_t changed = 0;
        Run(sql, params.begin(), params.size(), &changed);
        return changed;
    }

    void ExecScript(std::string_view sql) override {
        char* err = nullptr;
        // The message is allocated by SQLite, so it is copied and freed before anything throws.
        int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &err);
        std::string why = err ? err : "";
        sqlite3_free(err);
        if (rc != SQLITE_OK) throw DbError("sqlite: " + why, IsBusy(rc));
    }

    // Writers of this process queue on a mutex: SQLite's own busy handler would make
    // them sleep and poll in steps of up to 100 ms. Writers of other processes still
    // meet on the file lock.
    void Begin(bool write) override {
        if (write) {
            // The mutex is taken before the file lock and held until Commit or Rollback. A
            // function running inside Transact must therefore not start a second write transaction
            // on the same database: it would wait for its own thread.
            writing_ = std::unique_lock(writer_);
            try {
                ExecScript("BEGIN IMMEDIATE");
            } catch (...) {
                // No transaction was opened, so the next writer may go ahead.
                writing_ = {};
                throw;
            }
        } else {
            // Takes no lock yet; the snapshot starts with the first read.
            ExecScript("BEGIN DEFERRED");
        }
    }
    void Commit() override {
        // If COMMIT throws, the mutex stays held until Rollback, which Database::Run calls next.
        ExecScript("COMMIT");
        writing_ = {};
    }
    void Rollback() override {
        // Autocommit is off only inside a transaction. Some errors, such as a full disk, can make
        // SQLite roll back by itself, and another ROLLBACK would then fail.
        if (!sqlite3_get_autocommit(db_)) ExecScript("ROLLBACK");
        writing_ = {};
    }

  private:
    Statement& Prepare(std::string_view sql) {
        std::string key(sql);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        Statement s;
        int rc = sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()),
                                    SQLITE_PREPARE_PERSISTENT, &s.stmt, nullptr);
        if (rc != SQLITE_OK)
            throw DbError(std::string("sqlite: ") + sqlite3_errmsg(db_), IsBusy(rc));
        // SQLite numbers $n by first appearance, not by n. In "SET a = $2 WHERE b = $1", $2 has
        // index 1 and $1 has index 2, so slots becomes {2, 1}. The loop looks no further than the
        // number of distinct parameters, so they must run from $1 without gaps.
        int count = sqlite3_bind_parameter_count(s.stmt);
        for (int n = 1; n <= count; ++n) {
            std::string name = "$" + std::to_string(n);
            s.slots.push_back(sqlite3_bind_parameter_index(s.stmt, name.c_str()));
        }
        return cache_.emplace(std::move(key), std::move(s)).first->second;
    }

    DbRows Run(std::string_view sql, const DbValue* params, size_t count, int64_t* changed) {
        Statement& s = Prepare(sql);
        sqlite3_stmt* st = s.stmt;
        // Binding is allowed only after a reset, and a reset keeps the old bindings. Clearing them
        // makes a parameter missing from this call NULL instead of the previous call's value.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        // params[0] belongs to $1. Values beyond the statement's parameters are ignored.
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's strings need not outlive
        // the call.
        for (size_t i = 0; i < count && i < s.slots.size(); ++i) {
            int slot = s.slots[i];
            if (slot == 0) continue;
            const DbValue& v = params[i];
            if (auto* n = std::get_if<int64_t>(&v))
                sqlite3_bind_int64(st, slot, *n);
            else if (auto* d = std::get_if<double>(&v))
                sqlite3_bind_double(st, slot, *d);
            else if (auto* t = std::get_if<std::string>(&v))
                sqlite3_bind_text(st, slot, t->data(), static_cast<int>(t->size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(st, slot);
        }
        DbRows rows;
        for (;;) {
            int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                std::string why = sqlite3_errmsg(db_);
                sqlite3_reset(st);
                throw DbError("sqlite: " + why, IsBusy(rc));
            }
            DbRow row;
            int cols = sqlite3_column_count(st);
            row.columns.reserve(static_cast<size_t>(cols));
            for (int c = 0; c < cols; ++c) {
                switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER:
                        row.columns.emplace_back(static_cast<int64_t>(sqlite3_column_int64(st, c)));
                        break;
                    case SQLITE_FLOAT:
                        row.columns.emplace_back(sqlite3_column_double(st, c));
                        break;
                    case SQLITE_NULL:
                        row.columns.emplace_back(nullptr);
                        break;
                    default: {
                        // Text and blobs both become strings. sqlite3_column_text goes first
                        // because it may convert the value, and the byte count must describe the
                        // converted form. An empty blob can give a null pointer, hence the ""
                        // fallback.
                        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                        int n = sqlite3_column_bytes(st, c);
                        row.columns.emplace_back(std::string(p ? p : "", static_cast<size_t>(n)));
                    }
                }
            }
            rows.push_back(std::move(row));
        }
        // SQLite keeps the count of the latest finished INSERT, UPDATE or DELETE per connection,
        // so it is read before another statement runs.
        if (changed) *changed = sqlite3_changes64(db_);
        sqlite3_reset(st);
        return rows;
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Statement> cache_;
    // Belongs to the SqliteDatabase. Idle sessions in the base class's pool can be destroyed after
    // it, which works because writing_ is empty then and the mutex is not touched.
    std::mutex& writer_;
    std::unique_lock<std::mutex> writing_;
};

class SqliteDatabase final : public Database {
  public:
    SqliteDatabase(std::string path, const DbOptions& options)
        : Database(options), path_(std::move(path)) {
        auto parent = std::filesystem::path(path_).parent_path();
        std::error_code ec;
        // A bare file name has no parent folder. If the folder cannot be made, the open below
        // reports it.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        // Fail at start, not at the first request, when the file cannot be opened.
        Acquire();
        // Password hashes live here: only the server's user reads the file. SQLite
        // gives its -wal and -shm files the same mode.
        std::filesystem::permissions(
            path_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
    }
    DbEngine engine() const override { return DbEngine::Sqlite; }

  protected:
    // Sessions share the one mutex, which is what makes this process's writers queue.
    std::unique_ptr<DbSession> Connect() override {
        return std::make_unique<SqliteSession>(path_, options(), writer_);
    }

  private:
    // Every second: a passive checkpoint, which never blocks readers or writers.
    void Checkpoints() {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return;
        }
        std::unique_lock lock(stopMutex_);
        while (!stop_) {
            stopCv_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; });
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        sqlite3_close(db);
    }

    std::string path_;
    std::mutex writer_;
    std::thread checkpointer_;
    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stop_ = false;
};

}  // namespace

// The path is used as a file name as it stands, so a "sqlite:" prefix must be gone by now.
std::unique_ptr<Database> OpenSqlite(const std::string& path, const DbOptions& options) {
    return std::make_unique<SqliteDatabase>(path, options);
}

}  // namespace server
