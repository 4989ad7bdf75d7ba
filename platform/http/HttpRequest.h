#pragma once
// One HTTP exchange: what to send (HttpRequestDef), what came back (HttpResponse)
// and the handle a caller keeps while it runs (HttpRequest).
//
// Calling rules: main thread only, like HttpClient. A handle's state changes only
// inside HttpClient::Poll() or by Cancel(), so a routine may wait on it with
// WaitUntil([&] { return req->done(); }).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/http/FormEncoding.h"
#include "platform/http/HttpHeaders.h"

namespace platform {

enum class HttpMethod { Get, Post };

struct HttpRequestDef {
    HttpMethod method = HttpMethod::Get;
    // https:// only; any other address (http://, no scheme) fails the request unsent.
    std::string url;
    // Sent in this order. Names and values must not hold CR, LF or NUL (the request
    // fails instead of letting a value start a new header line).
    HttpHeaders headers;
    // Raw bytes of a POST body (JSON text, an encoded form).
    std::string body;
    // Content-Type of the body; replaces one given in headers. Empty on a POST means
    // libcurl's default, application/x-www-form-urlencoded.
    std::string contentType;
    // Limit for the whole exchange, connect included, in seconds. Usually 5 to 30;
    // values <= 0 use 30, values above a day are cut to a day.
    double timeoutSeconds = 30.0;

    static HttpRequestDef Get(std::string url, double timeoutSeconds = 30.0);
    // POST of a raw JSON body with Content-Type: application/json.
    static HttpRequestDef PostJson(std::string url, std::string json, double timeoutSeconds = 30.0);
    // POST of form fields, percent-encoded, as application/x-www-form-urlencoded.
    static HttpRequestDef PostForm(std::string url, const FormFields& fields,
                                   double timeoutSeconds = 30.0);
};

struct HttpResponse {
    // The exchange completed with an HTTP status of 2xx. A time-out, an unreachable
    // host, a certificate that does not verify, an answer over the size limit, a
    // redirect that is not followed and an error status are all false.
    bool ok = false;
    // HTTP status of the answer; 0 when none arrived.
    long status = 0;
    // libcurl's CURLcode (0 when the transfer itself completed, even with status >= 400).
    int curlCode = 0;
    // Empty when ok; otherwise a readable reason ("Timeout was reached: ...", "HTTP 404").
    std::string error;
    // Header fields of the final answer (after redirects).
    HttpHeaders headers;
    // Raw bytes of the answer (JSON text, a PNG, ...); kept on error statuses too,
    // empty when the answer passed the size limit.
    std::string body;
    // Time from Send to completion, seconds.
    double seconds = 0.0;
};

struct HttpClientCore;

class HttpRequest {
  public:
    // True once the exchange has finished, failed or been cancelled.
    bool done() const { return done_; }
    bool cancelled() const { return cancelled_; }
    // The result; meaningful once done().
    const HttpResponse& response() const { return response_; }
    HttpMethod method() const { return method_; }

    // Stops the exchange and closes its connection. done() becomes true, the response
    // reads ok = false with error "cancelled", and the completion callback is never
    // called. Safe at any time: mid-transfer, after completion (no effect), after the
    // client is gone, from inside another request's callback.
    void Cancel();

  private:
    friend struct HttpClientCore;
    HttpRequest(std::weak_ptr<HttpClientCore> core, uint64_t id, HttpMethod method)
        : core_(std::move(core)), id_(id), method_(method) {}
    void MarkCancelled();

    std::weak_ptr<HttpClientCore> core_;
    uint64_t id_;
    HttpMethod method_;
    bool done_ = false;
    bool cancelled_ = false;
    HttpResponse response_;
};

}  // namespace platform
