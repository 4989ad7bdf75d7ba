#pragma once
// The HTTP(S) client of the platform, over libcurl's multi interface.
//
// It has no thread of its own. Poll() advances every transfer without blocking and
// delivers completions on the thread that calls it. The shared client polls itself
// once per frame (an engine BeforeUpdate hook made at its first use); a client made
// for a test is polled by the test.
//
// Calling rules:
// - Main thread only (Send, Poll, Cancel, destruction).
// - Send() never calls back from inside itself: every completion, immediate failures
//   included, is delivered by a later Poll(), so a caller can set its busy flag after
//   Send and still see the callback afterwards.
// - Failures never throw: they arrive as HttpResponse::ok = false with an error text.
// - Only https:// addresses are sent; plain http://, an address without a scheme and
//   any other scheme fail without a connection. A GET follows redirects to https
//   addresses only (at most 5); a POST follows none, since its body (a login record
//   with its password) must never go anywhere else: a redirect answer fails it.
// - Every answer is capped by the setting net.max_answer_bytes (header lines and body
//   together, read on every Send): an announced Content-Length beyond it or the byte
//   that passes it stops the transfer, and the request fails with curlCode
//   CURLE_FILESIZE_EXCEEDED and an empty body.
// - Certificates are always verified. The setting net.ca_file (config/corvath.toml)
//   may name an extra PEM bundle trusted on top of the system store, for a
//   development server with its own CA. The setting is looked at on every Send; the
//   file is read again whenever the setting names another one. A file that is not a
//   regular file, is larger than 4 MB, cannot be read or holds anything but PEM
//   certificates is logged and ignored (CaFileProblem tells a tool before it sends).
// - Nothing of a request's headers or body is logged (the request layer decides what
//   may be logged): only method, address without user-info and query, status and
//   time, at debug level. Texts of the server in error texts are escaped.
// - Destroying the client, even from inside one of its callbacks, cancels what is
//   still running: the handles read cancelled and no further callback runs.

#include <functional>
#include <memory>
#include <string>

#include "platform/http/HttpRequest.h"

namespace platform {

struct HttpClientDef {
    // PEM bundle that stands for the system store; empty uses libcurl's built-in one
    // (/etc/ssl/certs/ca-certificates.crt on Debian). Tests point it at a stand-in.
    std::string systemCaFile;
};

class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpClient(HttpClientDef def = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts an exchange and returns at once. onDone (may be empty) runs once, inside
    // a later Poll(), unless the request is cancelled first.
    std::shared_ptr<HttpRequest> Send(HttpRequestDef def, Callback onDone = {});

    // Advances all transfers without blocking and delivers finished ones, in the order
    // they finished. Call once per frame.
    void Poll();

    // Requests started and not yet delivered or cancelled.
    size_t Pending() const;

    // Cancels every request of this client (see HttpRequest::Cancel).
    void CancelAll();

    // Why the bundle that net.ca_file names cannot be used ("" when it can or when the
    // setting is empty), for a tool that refuses to start on a broken setting.
    static std::string CaFileProblem();

    // The game's client, polled each frame by an engine hook. Created on first use;
    // a class-state reset cancels its requests.
    static HttpClient& instance();

  private:
    std::shared_ptr<HttpClientCore> core_;
};

}  // namespace platform
