#include "server/db/Database.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace server {

std::unique_ptr<Database> OpenSqlite(const std::string& path, const DbOptions& options);
std::unique_ptr<Database> OpenPostgres(const std::string& url, const DbOptions& options);

bool DbRow::IsNull(size_t i) const {
    return i >= columns.size() || std::holds_alternative<std::nullptr_t>(columns[i]);
}

int64_t DbRow::Int(size_t i, int64_t def) const {
    if (i >= columns.size()) return def;
    const DbValue& v = columns[i];
    if (auto* n = std::get_if<int64_t>(&v)) return *n;
    if (auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
    if (auto* s = std::get_if<std::string>(&v)) {
        int64_t out = def;
        auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), out);
        if (ec != std::errc() || p != s->data() + s->size()) return def;
        return out;
    }
    return def;
}

double DbRow::Float(size_t i, double def) const {
    if (i >= columns.size()) return def;
    const DbValue& v = columns[i];
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* n = std::get_if<int64_t>(&v)) return static_cast<double>(*n);
    if (auto* s = std::get_if<std::string>(&v)) {
        try {
            return std::stod(*s);
        } catch (const std::exception&) {
            return def;
        }
    }
    return def;
}

std::string DbRow::Text(size_t i) const {
    if (i >= columns.size()) return {};
    const DbValue& v = columns[i];
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* n = std::get_if<int64_t>(&v)) return std::to_string(*n);
    if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return {};
}

struct Database::Pool {
    std::mutex mutex;
    std::condition_variable freed;
    std::vector<std::unique_ptr<DbSession>> idle;
    int open = 0;  // sessions leased or idle
};

std::shared_ptr<Database::Pool> Database::MakePool() {
    return std::make_shared<Pool>();
}

std::unique_ptr<Database> Database::Open(const std::string& url, const DbOptions& options) {
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return OpenPostgres(url, options);
    std::string path = url.rfind("sqlite:", 0) == 0 ? url.substr(7) : url;
    if (path.empty()) throw DbError("no database file given");
    return OpenSqlite(path, options);
}

std::string Database::Describe(const std::string& url) {
    // postgresql://user:secret@host/db -> postgresql://user:***@host/db
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    auto at = url.find('@', scheme + 3);
    if (at == std::string::npos) return url;
    auto colon = url.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}

Database::Lease::Lease(Database& owner, std::unique_ptr<DbSession> session)
    : owner_(&owner), session_(std::move(session)) {}

Database::Lease::~Lease() {
    if (session_) owner_->GiveBack(std::move(session_));
}

Database::Lease Database::Acquire() {
    std::unique_lock lock(pool_->mutex);
    for (;;) {
        if (!pool_->idle.empty()) {
            auto s = std::move(pool_->idle.back());
            pool_->idle.pop_back();
            return Lease(*this, std::move(s));
        }
        if (pool_->open < std::max(1, options_.poolSize)) {
            ++pool_->open;
            lock.unlock();
            try {
                return Lease(*this, Connect());
            } catch (...) {
                lock.lock();
                --pool_->open;
                pool_->freed.notify_one();
                throw;
            }
        }
        pool_->freed.wait(lock);
    }
}

void Database::GiveBack(std::unique_ptr<DbSession> session) {
    std::lock_guard lock(pool_->mutex);
    if (session->broken())
        --pool_->open;
    else
        pool_->idle.push_back(std::move(session));
    pool_->freed.notify_one();
}

void Database::BackOff(int attempt) {
    // Short and growing, with the thread id as jitter so retrying writers spread out.
    auto jitter = std::hash<std::thread::id>{}(std::this_thread::get_id()) % 500;
    auto micros = std::min(50'000, 200 * attempt * attempt) + static_cast<int>(jitter);
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
}

}  // namespace server
