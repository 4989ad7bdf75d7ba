/*
 * Sends mails queued in the outbox table from a background thread. About once a second the thread
 * calls SendDue, which leases one mail at a time, passes it to Deliver and records the outcome.
 * The table holds the queue state, so unsent mails survive a restart and several senders can share
 * it.
 */
#include "server/Mailer.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/engine/Log.h"
#include "server/Clock.h"

namespace server {
namespace {

// Attempts are counted when a mail is leased, so a crash while sending uses one up. After the
// eighth the row stays unsent and is no longer picked.
constexpr int kMaxAttempts = 8;
// Must stay longer than the 30 second transfer timeout in Deliver, or another sender could take a
// mail still being sent. It also spaces out retries.
constexpr int64_t kLeaseMs = 60'000;

struct Upload {
    std::string text;
    size_t at = 0;
};

// Curl calls this until it returns 0. With a 16384-byte buffer, a 20000-byte text goes out as
// 16384, then 3616, then 0.
size_t ReadMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    size_t n = std::min(size * count, u->text.size() - u->at);
    std::memcpy(buffer, u->text.data() + u->at, n);
    u->at += n;
    return n;
}

// SMTP lines end in CR LF. Input must use \n alone, as an existing \r would be doubled.
std::string Crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string DateHeader() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return buf;
}

}  // namespace

Mailer::Mailer(Database& db, SmtpSettings smtp) : db_(db), smtp_(std::move(smtp)) {}

Mailer::~Mailer() {
    Stop();
}

void Mailer::Start() {
    if (smtp_.url.empty())
        platform::log::Warn(
            "no SMTP server configured: mails are written to this log (development only)");
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            // The lock is released while sending, so Stop can set its flag during a delivery.
            lock.unlock();
            try {
                // An exception leaving the thread function would end the process, so it is logged
                // and the next round tries again.
                SendDue();
            } catch (const std::exception& e) {
                platform::log::Error(std::string("outbox: ") + e.what());
            }
            lock.lock();
            wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; });
        }
    });
}

void Mailer::Stop() {
    {
        // Setting the flag under the lock keeps the wake-up from falling between the thread's
        // check and its wait.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

int Mailer::SendDue() {
    int sent = 0;
    for (;;) {
        int64_t now = NowMillis();
        // Lease the oldest unsent mail; a concurrent sender re-checks the lease after
        // waiting for the row and finds it taken.
        auto rows = db_.Transact([&](DbSession& s) {
            auto due = s.Query(
                "SELECT id FROM outbox WHERE sent_at IS NULL AND attempts < $1 AND "
                "lease_until < $2 ORDER BY id LIMIT 1",
                {int64_t{kMaxAttempts}, now});
            if (due.empty()) return DbRows{};
            // Repeating the conditions lets one sender win; the other gets no row and ends its
            // round. At now = 1000000 the lease runs to 1060000.
            return s.Query(
                "UPDATE outbox SET lease_until = $1, attempts = attempts + 1 "
                "WHERE id = $2 AND sent_at IS NULL AND lease_until < $3 "
                "RETURNING id, recipient, subject, body",
                {now + kLeaseMs, due[0].Int(0), now});
        });
        if (rows.empty()) return sent;
        int64_t id = rows[0].Int(0);
        std::string error;
        bool ok = Deliver(rows[0].Text(1), rows[0].Text(2), rows[0].Text(3), error);
        // A separate transaction, so none stays open during the slow delivery.
        db_.Transact([&](DbSession& s) {
            if (ok)
                s.Execute("UPDATE outbox SET sent_at = $1, last_error = '' WHERE id = $2",
                          {NowMillis(), id});
            else  // tried again after the lease runs out
                s.Execute("UPDATE outbox SET last_error = $1 WHERE id = $2", {error, id});
        });
        // Ends the round after a failure. The failed mail is still leased, so the next round moves
        // on to another.
        if (!ok) {
            platform::log::Warn("outbox: mail " + std::to_string(id) + " not sent: " + error);
            return sent;
        }
        ++sent;
    }
}

bool Mailer::Deliver(const std::string& to, const std::string& subject, const std::string& body,
                     std::string& error) {
    if (smtp_.url.empty()) {
        platform::log::Info("outbox (development, not sent): to " + to + "\nSubject: " + subject +
                            "\n" + body);
        return true;
    }
    CURL* c = curl_easy_init();
    if (!c) {
        error = "curl could not start";
        return false;
    }
    Upload upload;
    // The empty line separates the headers from the body.
    upload.text = Crlf("Date: " + DateHeader() + "\nTo: <" + to + ">\nFrom: <" + smtp_.from +
                       ">\nSubject: " + subject +
                       "\nMIME-Version: 1.0\nContent-Type: text/plain; charset=utf-8\n\n" + body);
    curl_slist* rcpt = curl_slist_append(nullptr, ("<" + to + ">").c_str());
    curl_easy_setopt(c, CURLOPT_URL, smtp_.url.c_str());
    // Requires TLS: the transfer fails if the server does not offer it.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (!smtp_.user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, smtp_.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, smtp_.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, ("<" + smtp_.from + ">").c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 30L);
    // Keeps curl from using signals for timeouts, which do not suit a process with threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    CURLcode rc = curl_easy_perform(c);
    // The list and the upload must last until the transfer ends. Freeing before the result check
    // covers both outcomes.
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(c);
    if (rc != CURLE_OK) {
        error = curl_easy_strerror(rc);
        return false;
    }
    platform::log::Info("outbox: mail " + subject + " sent");
    return true;
}

}  // namespace server
