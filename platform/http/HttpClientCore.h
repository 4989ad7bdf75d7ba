#pragma once
// Private to platform/http: the state behind an HttpClient, shared (weakly) with the
// request handles so that Cancel works whichever of the two goes first.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include <curl/curl.h>
#include <openssl/types.h>

#include "platform/http/HttpClient.h"

namespace platform {

// The certificates of the PEM bundle at path, written out again for libcurl; false
// with the reason when the file is not a regular file, is larger than
// kMaxCaFileBytes, does not read, or holds anything but PEM certificates.
inline constexpr size_t kMaxCaFileBytes = 4 * 1024 * 1024;
bool ReadCaBundle(const std::string& path, std::string& certificates, std::string& why);

struct HttpTransfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::shared_ptr<HttpRequest> request;
    HttpClient::Callback onDone;
    HttpResponse response;
    std::string reason;  // reason phrase of the last status line
    std::string logUrl;  // scheme, host, port and path only (HttpAddress::ForLog)
    // Bytes an answer may have, header lines and body together, and how many came.
    size_t maxAnswerBytes = 0;
    size_t received = 0;
    bool tooLarge = false;  // the transfer was stopped at maxAnswerBytes
    std::chrono::steady_clock::time_point started;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    HttpTransfer() = default;
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer();
};

struct HttpClientCore : std::enable_shared_from_this<HttpClientCore> {
    explicit HttpClientCore(HttpClientDef def);
    ~HttpClientCore();
    HttpClientCore(const HttpClientCore&) = delete;
    HttpClientCore& operator=(const HttpClientCore&) = delete;

    std::shared_ptr<HttpRequest> Send(HttpRequestDef def, HttpClient::Callback onDone);
    void Perform();
    // Hands finished requests to their callbacks; stops early once closed.
    void Deliver();
    void Cancel(uint64_t id);
    void CancelAll();
    void Close();

    HttpClientDef def;
    CURLM* multi = nullptr;
    uint64_t nextId = 1;
    bool closed = false;
    // In the multi handle, by id.
    std::map<uint64_t, std::unique_ptr<HttpTransfer>> active;
    // Finished (or failed before starting), waiting for Deliver, in order.
    std::deque<std::unique_ptr<HttpTransfer>> ready;

  private:
    bool Configure(HttpTransfer& t, const HttpRequestDef& def, std::string& error, int& curlCode);
    void ConfigureCa(CURL* easy);
    void Finish(std::unique_ptr<HttpTransfer> t, CURLcode result);
    void Fail(std::unique_ptr<HttpTransfer> t, std::string error, int curlCode = 0);

    // Extra CA bundle: the setting it was built for, and the trust store of the system
    // store + the extra file, read once and shared by every connection (null: none).
    std::string caFileFor_;
    X509_STORE* caStore_ = nullptr;
    bool caBuilt_ = false;
};

}  // namespace platform
