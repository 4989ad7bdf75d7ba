/*
 * Plays the account backend for tests: each path the constructor registers gets one handler, which
 * waits while the path is held, records the request, and answers with a scripted envelope if one
 * is queued or else with what Answer works out from the accounts in memory. The test's thread and
 * the server's handler threads share the accounts, codes, scripts, holds and records under mutex_.
 * Scripts and holds are looked at when a request is handled, so a test sets them before it sends
 * the request they are meant for.
 */
#include "tests/support/AccountTestService.h"

#include <algorithm>
#include <thread>

namespace testsupport {
namespace {

using nlohmann::json;

// A null data leaves the "data" key out altogether; true or an empty object is kept, since neither
// is null.
json Envelope(int code, const std::string& message, json data = nullptr) {
    json out = {{"code", code}, {"message", message}, {"description", ""}, {"timestamp", 0}};
    if (!data.is_null()) out["data"] = std::move(data);
    return out;
}

// A missing member and one that isn't text both read as "", so Answer needs no type checks of its
// own.
std::string Member(const json& record, const char* name) {
    auto it = record.find(name);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

AccountTestService::AccountTestService() {
    for (const char* path : {"register", "login", "password/find", "password/reset", "vistorLogin",
                             "del", "token/refresh"})
        Route(path);
}

AccountTestService::~AccountTestService() {
    {
        // closing_ changes under the mutex, so a handler can't test its wait condition just before
        // the change and then sleep through the notification.
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    released_.notify_all();
    // The handlers use the members below the server: they end before those go.
    server_.Stop();
}

std::string AccountTestService::Host() const {
    return "127.0.0.1:" + std::to_string(server_.Port());
}

void AccountTestService::Route(const std::string& path) {
    server_.Post("/hpay/sys/" + path, [this, path](const httplib::Request& req,
                                                   httplib::Response& res) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Waiting gives the mutex up, so other paths are still answered and the test can call
            // Release. A held request isn't in records_ yet: Count rises only after the wait ends.
            released_.wait(lock, [&] { return closing_ || !held_[path]; });
        }
        // With exceptions off, a body that isn't JSON becomes a discarded value, which is no
        // object, so the request is recorded as {}.
        json body = json::parse(req.body, nullptr, false);
        json record =
            body.is_object() && body.contains("requestData") ? body["requestData"] : json::object();
        json answer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            records_[path].push_back(record);
            auto& queue = scripted_[path];
            if (!queue.empty()) {
                // A script stands in for Answer completely: a scripted "login" or "del" leaves
                // accounts_ and codes_ as they were. Each script serves one request, in the order
                // queued.
                answer = Envelope(queue.front().code, queue.front().message, queue.front().data);
                queue.erase(queue.begin());
            } else {
                answer = Answer(path, record);
            }
        }
        // Errors travel in the envelope's code; the HTTP status is 200 for them too.
        res.status = 200;
        res.set_content(answer.dump(), "application/json");
    });
}

// Under the lock.
json AccountTestService::Answer(const std::string& path, const json& record) {
    const std::string email = Member(record, "email");
    const std::string phone = Member(record, "phone");
    // A phone, when given, decides alone; the e-mail counts only without one, and a record with
    // neither matches no account. The pointer leads into accounts_, so it must not be kept across
    // a push_back or erase.
    auto find = [&]() -> Account* {
        for (Account& a : accounts_)
            if (phone.empty() ? (!email.empty() && a.email == email) : a.phone == phone) return &a;
        return nullptr;
    };
    if (path == "register") {
        if (find()) return Envelope(kAccountExists, "This account is already registered.");
        // With a phone the e-mail is not stored, so that account can later be found by phone only.
        // Visitors and AddAccount draw on the same counter, which keeps ids distinct.
        Account a{std::to_string(nextId_++), phone.empty() ? email : "", phone,
                  Member(record, "password")};
        accounts_.push_back(a);
        return Envelope(200, "", {{"id", a.id}});
    }
    if (path == "login") {
        Account* a = find();
        if (!a || a->password != Member(record, "password"))
            return Envelope(kWrongCredentials, "Wrong e-mail or password.");
        return Envelope(200, "", {{"id", a->id}, {"liveUserId", "lv" + a->id}});
    }
    if (path == "password/find") {
        // A second request for the same e-mail replaces the first code: after 731904 comes 731905,
        // and only the latter is accepted. No account needs to exist for it.
        codes_[email] = std::to_string(nextCode_++);
        return Envelope(200, "", true);
    }
    if (path == "password/reset") {
        auto code = codes_.find(email);
        if (code == codes_.end() || code->second != Member(record, "captcha"))
            return Envelope(kWrongSecureCode, "The secure code is wrong or has expired.");
        // A code works once; repeating the reset with it gives kWrongSecureCode.
        codes_.erase(code);
        for (Account& a : accounts_)
            if (a.email == email) a.password = Member(record, "newPassword");
        return Envelope(200, "", json::object());
    }
    if (path == "vistorLogin") {
        // With neither e-mail nor phone, find never returns a visitor; it can be reached by id
        // only.
        Account a{std::to_string(nextId_++), "", "", ""};
        accounts_.push_back(a);
        return Envelope(200, "", {{"id", a.id}, {"token", "t" + a.id}});
    }
    if (path == "del") {
        const std::string id = Member(record, "user_id");
        auto it = std::find_if(accounts_.begin(), accounts_.end(),
                               [&](const Account& a) { return !id.empty() && a.id == id; });
        if (it == accounts_.end()) return Envelope(1002104, "No such account.");
        accounts_.erase(it);
        return Envelope(200, "", true);
    }
    if (path == "token/refresh") return Envelope(200, "", {{"expireTime", 3600}, {"token", "r"}});
    return Envelope(404, "no such path");
}

std::string AccountTestService::AddAccount(const std::string& email, const std::string& phone,
                                           const std::string& password) {
    std::lock_guard<std::mutex> lock(mutex_);
    Account a{std::to_string(nextId_++), email, phone, password};
    accounts_.push_back(a);
    return a.id;
}

bool AccountTestService::HasAccount(const std::string& id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Account& a : accounts_)
        if (a.id == id) return true;
    return false;
}

std::string AccountTestService::LatestCode(const std::string& email) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = codes_.find(email);
    return it == codes_.end() ? std::string() : it->second;
}

void AccountTestService::ScriptNext(const std::string& path, int code, const std::string& message,
                                    json data) {
    std::lock_guard<std::mutex> lock(mutex_);
    scripted_[path].push_back({code, message, std::move(data)});
}

void AccountTestService::Hold(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_[path] = true;
}

void AccountTestService::Release(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_[path] = false;
    }
    // One condition variable serves all paths, so every waiting handler wakes and checks its own
    // path again.
    released_.notify_all();
}

std::vector<json> AccountTestService::Records(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = records_.find(path);
    return it == records_.end() ? std::vector<json>() : it->second;
}

}  // namespace testsupport
