#pragma once
// Delivers the outbox: mails written by the backend's transactions (secure codes) are
// sent by a thread of each server process. With SMTP configured they go out through
// libcurl (TLS required); without it (development) each mail is written to the
// server's log instead, and `corvath-server outbox` shows them.
//
// Several processes may share one outbox: a mail is leased to one sender at a time,
// so it goes out once.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "server/db/Database.h"

namespace server {

struct SmtpSettings {
    std::string url;  // "smtps://mail.example:465" or "smtp://mail.example:587"; "" = log only
    std::string from;
    std::string user;
    std::string password;  // from the secrets file
};

class Mailer {
  public:
    Mailer(Database& db, SmtpSettings smtp);
    ~Mailer();
    void Start();
    void Stop();
    // Sends what is due now (the thread calls it every second); returns how many went.
    int SendDue();

  private:
    bool Deliver(const std::string& to, const std::string& subject, const std::string& body,
                 std::string& error);

    Database& db_;
    SmtpSettings smtp_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
};

}  // namespace server
