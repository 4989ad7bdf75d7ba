#pragma once
// The backend's one storage interface: SQL over a pool of sessions, with two engines
// behind it, SQLite (the default: one file, WAL) and PostgreSQL (libpq; several server
// processes may share one database).
//
//   auto db = server::Database::Open("sqlite:/var/lib/corvath/backend.db");
//   db->Transact([&](server::DbSession& s) {
//       s.Execute("UPDATE wallets SET gem = $1 WHERE account_id = $2", {gem, id});
//   });
//
// Calling rules:
// - Every statement is prepared: values travel only as $1, $2 ... parameters, never
//   spliced into the text. Statements are cached per session by their text.
// - SQL is written once in the dialect both engines share ($n parameters, RETURNING,
//   ON CONFLICT); the schema's few differences are spelled out in Schema.cpp.
// - A session serves one thread at a time. Transact leases one from the pool, runs the
//   function inside one transaction, commits, and gives the session back; an exception
//   rolls the transaction back and propagates. A conflict with another writer (SQLite
//   busy, PostgreSQL serialization failure or deadlock) reruns the function, so it must
//   have no effects outside the database.
// - Failures throw DbError; nothing here logs values (they may be secrets).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace server {

enum class DbEngine { Sqlite, Postgres };

class DbError : public std::runtime_error {
  public:
    DbError(const std::string& what, bool retryable = false)
        : std::runtime_error(what), retryable_(retryable) {}
    // A conflict with a concurrent transaction: running it again may succeed.
    bool retryable() const { return retryable_; }

  private:
    bool retryable_;
};

// A parameter or a column value. Booleans are stored as integers 0 and 1.
using DbValue = std::variant<std::nullptr_t, int64_t, double, std::string>;

struct DbRow {
    std::vector<DbValue> columns;

    bool IsNull(size_t i) const;
    // Integer columns; text that holds a decimal integer is read too (PostgreSQL
    // answers in text). Null reads as def.
    int64_t Int(size_t i, int64_t def = 0) const;
    double Float(size_t i, double def = 0.0) const;
    // Text columns; null reads as "".
    std::string Text(size_t i) const;
};

using DbRows = std::vector<DbRow>;
using DbParams = std::initializer_list<DbValue>;

class DbSession {
  public:
    virtual ~DbSession() = default;
    virtual DbEngine engine() const = 0;
    // Runs one statement and returns its rows (RETURNING rows too).
    virtual DbRows Query(std::string_view sql, DbParams params = {}) = 0;
    virtual DbRows Query(std::string_view sql, const std::vector<DbValue>& params) = 0;
    // Runs one statement and returns the number of rows it changed.
    virtual int64_t Execute(std::string_view sql, DbParams params = {}) = 0;
    // Several statements without parameters (migrations only).
    virtual void ExecScript(std::string_view sql) = 0;

    // Transaction control; Transact and Read are the usual way in. A write
    // transaction takes the write lock at once (SQLite: BEGIN IMMEDIATE), so two
    // writers queue instead of failing on a lock upgrade.
    virtual void Begin(bool write) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // The connection is lost or unusable; the pool drops it instead of reusing it.
    virtual bool broken() const = 0;
};

struct DbOptions {
    // Sessions kept open at most; a lease waits when all are busy.
    int poolSize = 16;
    // How long SQLite waits for a lock held by another connection, milliseconds.
    int busyTimeoutMs = 5000;
};

class Database {
  public:
    virtual ~Database() = default;

    // "sqlite:PATH" (or a plain file path) or "postgresql://..." / "postgres://...".
    // Throws DbError when the database cannot be opened.
    static std::unique_ptr<Database> Open(const std::string& url, const DbOptions& options = {});
    // A readable form of the url without its password, for log lines.
    static std::string Describe(const std::string& url);

    virtual DbEngine engine() const = 0;

    // A session of the pool for the caller's thread; given back when the lease ends.
    class Lease {
      public:
        Lease(Database& owner, std::unique_ptr<DbSession> session);
        ~Lease();
        Lease(Lease&&) = default;
        DbSession& operator*() { return *session_; }
        DbSession* operator->() { return session_.get(); }

      private:
        Database* owner_;
        std::unique_ptr<DbSession> session_;
    };
    Lease Acquire();

    // Runs fn in one transaction (see the calling rules above) and returns its result.
    template <class F>
    auto Transact(F&& fn) -> decltype(fn(std::declval<DbSession&>())) {
        return Run(true, fn);
    }
    // The same for a function that only reads: readers never wait for SQLite's writer.
    template <class F>
    auto Read(F&& fn) -> decltype(fn(std::declval<DbSession&>())) {
        return Run(false, fn);
    }

    // How often a conflicting transaction is run again before its DbError propagates.
    static constexpr int kMaxAttempts = 20;

  protected:
    explicit Database(const DbOptions& options) : options_(options) {}
    virtual std::unique_ptr<DbSession> Connect() = 0;
    const DbOptions& options() const { return options_; }

  private:
    template <class F>
    auto Run(bool write, F& fn) -> decltype(fn(std::declval<DbSession&>()));
    void GiveBack(std::unique_ptr<DbSession> session);
    static void BackOff(int attempt);

    DbOptions options_;
    struct Pool;
    std::shared_ptr<Pool> pool_ = MakePool();
    static std::shared_ptr<Pool> MakePool();
};

template <class F>
auto Database::Run(bool write, F& fn) -> decltype(fn(std::declval<DbSession&>())) {
    for (int attempt = 1;; ++attempt) {
        Lease lease = Acquire();
        DbSession& s = *lease;
        try {
            s.Begin(write);
            if constexpr (std::is_void_v<decltype(fn(s))>) {
                fn(s);
                s.Commit();
                return;
            } else {
                auto result = fn(s);
                s.Commit();
                return result;
            }
        } catch (const DbError& e) {
            try {
                s.Rollback();
            } catch (const DbError&) {
                // The session is broken; the lease drops it below.
            }
            if (!e.retryable() || attempt >= kMaxAttempts) throw;
            BackOff(attempt);
        } catch (...) {
            try {
                s.Rollback();
            } catch (const DbError&) {
                // As above.
            }
            throw;
        }
    }
}

}  // namespace server
