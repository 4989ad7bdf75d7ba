#pragma once
// The backend over HTTPS (cpp-httplib with OpenSSL): every path of the account table
// (LoginNetType) and the pay table (PayNetType) under their paths, the payment page and
// its development payment provider, and the channel icons.
//
// Calling rules:
// - Start binds and serves on a thread pool until Stop; it returns false, with a log
//   line, when the certificate, the key or the address does not work.
// - TLS only (1.2 or newer); there is no plain-HTTP listener.
// - Outside input is bounded (protocol/Limits.h): a request beyond a bound, or one
//   that does not parse, gets the protocol's error envelope; handlers never crash the
//   server, and a failing database answers 500 in the envelope.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "server/Backend.h"
#include "server/protocol/Answer.h"

namespace httplib {
class SSLServer;
class Request;
class Response;
}  // namespace httplib

namespace server {

struct HttpSettings {
    std::string host = "127.0.0.1";
    int port = 8443;  // 0: any free port (Port() tells which)
    std::string certFile, keyFile;
    int threads = 256;  // one per kept-alive connection being served
    int keepAliveSeconds = 5;
};

class HttpService {
  public:
    HttpService(Backend& backend, SealedKeys keys, HttpSettings settings);
    ~HttpService();

    // onBound runs once the port is bound and before the first request is served.
    bool Start(const std::function<void(int port)>& onBound = nullptr);
    // Stops listening and waits for the listener to end. Connections kept alive and
    // idle hold that up to the keep-alive time.
    void Stop();
    // For a process about to exit: stops listening and waits only until no request is
    // being handled (at most timeoutMs); idle kept-alive connections are left to the
    // exit. Nothing of this object may be used afterwards.
    void StopForExit(int timeoutMs);
    int Port() const { return port_; }

    // The request handlers, reachable without a socket (fuzz targets, tests).
    // Plain: the body of a plain request to the path of an account or pay type.
    Answer HandlePlain(int kind, const std::string& body, const std::string& address);
    // Sealed: the form field and the signing headers.
    Answer HandleSealed(int kind, const std::string& requestData, const std::string& rsa,
                        const std::string& sign, const std::string& stamp);

    // Route kinds (the path tables' types, the pay ones shifted past the account ones).
    static constexpr int kPayOffset = 100;

  private:
    void Routes();
    void PayPage(const httplib::Request& req, httplib::Response& res);
    void PayAction(const httplib::Request& req, httplib::Response& res, bool paid);

    Backend& backend_;
    SealedKeys keys_;
    HttpSettings settings_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    std::atomic<int> port_{0};
    std::atomic<int> active_{0};  // requests being handled
};

}  // namespace server
