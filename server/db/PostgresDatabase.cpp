// PostgreSQL engine over libpq: one connection per session, every statement prepared
// once per connection by its text, values sent as text parameters.

#include <libpq-fe.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/db/Database.h"

namespace server {
namespace {

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// 40001 serialization failure, 40P01 deadlock: the transaction may be run again.
bool Retryable(const PGresult* r) {
    // A missing result or one without an SQLSTATE counts as not retryable, so Database::Run passes
    // the error on after one attempt.
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
}

// Seventeen significant digits bring a double back unchanged: 0.1 travels as
// "0.10000000000000001". Null would come out as an empty string, so Run handles it before calling
// this.
std::string ParamText(const DbValue& v) {
    if (auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    if (auto* d = std::get_if<double>(&v)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        return buf;
    }
    if (auto* t = std::get_if<std::string>(&v)) return *t;
    return {};
}

class PostgresSession final : public DbSession {
  public:
    explicit PostgresSession(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            // The message belongs to the connection, so it is copied before PQfinish. A
            // constructor that throws gets no destructor call, hence the connection is freed here.
            std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            throw DbError("cannot connect to PostgreSQL: " + Trim(why));
        }
        // Our migrations speak for themselves; the server's notices are noise here.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }
    ~PostgresSession() override { PQfinish(conn_); }

    DbEngine engine() const override { return DbEngine::Postgres; }
    bool broken() const override { return !conn_ || PQstatus(conn_) != CONNECTION_OK; }

    // The temporary Result lives until the end of the full expression, so Rows has copied
    // everything out before PQclear runs.
    DbRows Query(std::string_view sql, DbParams params) override {
        return Rows(Run(sql, params.begin(), params.size()).get());
    }
    DbRows Query(std::string_view sql, const std::vector<DbValue>& params) override {
        return Rows(Run(sql, params.data(), params.size()).get());
    }
    int64_t Execute(std::string_view sql, DbParams params) override {
        Result r = Run(sql, params.begin(), params.size());
        // PQcmdTuples answers in text, "3" for three rows, and with "" for commands that have no
        // count; std::stoll would throw on the empty text.
        const char* n = PQcmdTuples(r.get());
        return n && *n ? std::stoll(n) : 0;
    }

    void ExecScript(std::string_view sql) override {
        Result r(PQexec(conn_, std::string(sql).c_str()));
        Check(r.get());
    }

    // The write flag changes nothing here: no lock is taken up front, and conflicts between
    // writers surface as 40001 or 40P01 from a later statement or from COMMIT.
    void Begin(bool) override { ExecScript("BEGIN"); }
    void Commit() override { ExecScript("COMMIT"); }
    void Rollback() override {
        // Skipped when no transaction is open, for example after a failed BEGIN. On a lost
        // connection the status is not idle, so ExecScript throws, and Database::Run catches that.
        if (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE) ExecScript("ROLLBACK");
    }

  private:
    static std::string Trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    }

    void Check(const PGresult* r) {
        auto status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        std::string why = r ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
        throw DbError("postgresql: " + Trim(why), Retryable(r));
    }

    // Names count up with the map: "s0", "s1" and so on. A failed prepare adds no entry, so its
    // name goes to the next new text. Prepared statements belong to the connection and survive a
    // rollback, so the map stays right when a transaction is undone.
    const std::string& Prepared(std::string_view sql) {
        std::string key(sql);
        auto it = names_.find(key);
        if (it != names_.end()) return it->second;
        std::string name = "s" + std::to_string(names_.size());
        Result r(PQprepare(conn_, name.c_str(), key.c_str(), 0, nullptr));
        Check(r.get());
        return names_.emplace(std::move(key), std::move(name)).first->second;
    }

    Result Run(std::string_view sql, const DbValue* params, size_t count) {
        const std::string& name = Prepared(sql);
        // Both vectors get their full size first: values points into texts, and growing texts
        // would leave those pointers dangling. A null pointer is how libpq marks SQL NULL, as
        // distinct from an empty string.
        std::vector<std::string> texts(count);
        std::vector<const char*> values(count);
        for (size_t i = 0; i < count; ++i) {
            if (std::holds_alternative<std::nullptr_t>(params[i])) {
                values[i] = nullptr;
            } else {
                texts[i] = ParamText(params[i]);
                values[i] = texts[i].c_str();
            }
        }
        Result r(PQexecPrepared(conn_, name.c_str(), static_cast<int>(count), values.data(),
                                nullptr, nullptr, 0));
        Check(r.get());
        return r;
    }

    // A cell that is not null becomes a string whatever its column type: 42 arrives as "42", and
    // DbRow::Int parses it.
    static DbRows Rows(const PGresult* r) {
        DbRows rows;
        int n = PQntuples(r), cols = PQnfields(r);
        rows.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            DbRow row;
            row.columns.reserve(static_cast<size_t>(cols));
            for (int c = 0; c < cols; ++c) {
                if (PQgetisnull(r, i, c))
                    row.columns.emplace_back(nullptr);
                else
                    row.columns.emplace_back(std::string(
                        PQgetvalue(r, i, c), static_cast<size_t>(PQgetlength(r, i, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    PGconn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> names_;
};

class PostgresDatabase final : public Database {
  public:
    PostgresDatabase(std::string url, const DbOptions& options)
        : Database(options), url_(std::move(url)) {
        Acquire();  // fail at start when the server cannot be reached
    }
    DbEngine engine() const override { return DbEngine::Postgres; }

  protected:
    std::unique_ptr<DbSession> Connect() override {
        return std::make_unique<PostgresSession>(url_);
    }

  private:
    std::string url_;
};

}  // namespace

// The url reaches PQconnectdb as it stands, scheme included.
std::unique_ptr<Database> OpenPostgres(const std::string& url, const DbOptions& options) {
    return std::make_unique<PostgresDatabase>(url, options);
}

}  // namespace server
