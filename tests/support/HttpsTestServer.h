#pragma once
// A real HTTPS server on 127.0.0.1 (ephemeral port, own thread) for tests that talk
// to the network layer. Each server makes its own CA and a server certificate for
// "127.0.0.1" and "localhost" at start, kept in a TempDir; a test trusts it with
//   platform::Config::SetString("net.ca_file", server.CaFile().string());
//
// Routes can be added at any time; a route not registered answers 404. Handlers run
// on the server's threads: a test reads what arrived through Requests() (or guards
// what its handler captures).
//
//   testsupport::HttpsTestServer server;
//   server.Post("/login", HttpsTestServer::Reply(200, R"({"code":200})"));
//   server.Post("/slow", server.Slow(std::chrono::seconds(2), HttpsTestServer::Reply(200, "{}")));
//   server.Post("/drop", HttpsTestServer::CloseConnection());
//   server.Get("/huge", HttpsTestServer::Stream(150'000'000, true, stats));
//
// ClearTextListener stands for the plain http:// side that a server may redirect to:
// a test asks it afterwards whether anything connected or arrived in clear text.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

#include "tests/support/TempDir.h"

namespace testsupport {

class HttpsTestServer {
  public:
    enum class Trust {
        Trusted,    // the certificate is signed by the CA of CaFile()
        Untrusted,  // signed by another CA that no one trusts; CaFile() is still the
                    // first CA, so trusting it must not be enough
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // What arrived, in order of arrival.
    struct Received {
        std::string method;
        std::string path;
        httplib::Headers headers;  // case-insensitive names
        httplib::Params params;    // query and form fields, decoded
        std::string body;          // raw body as sent
    };

    // Makes the certificates and starts listening; a failure is reported as a test
    // failure and Port() reads 0.
    explicit HttpsTestServer(Trust trust = Trust::Trusted);
    // Stops: slow handlers wake at once, the thread is joined.
    ~HttpsTestServer();
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    void Stop();

    int Port() const { return port_; }
    // "https://127.0.0.1:<port>" + path (host "localhost" works too).
    std::string Url(std::string_view path, std::string_view host = "127.0.0.1") const;
    // PEM file of the CA a test trusts.
    const std::filesystem::path& CaFile() const { return caFile_; }

    void Get(std::string path, Handler handler);
    void Post(std::string path, Handler handler);

    std::vector<Received> Requests() const;
    size_t RequestCount() const;

    // Scripted answers.
    // A fixed answer. Content type "" leaves the body untyped.
    static Handler Reply(int status, std::string body, httplib::Headers headers = {},
                         std::string contentType = "application/json");
    // Waits (longer than the client's time-out, say) and then answers with `then`.
    // The wait ends early when the server stops, so tests stay bounded.
    Handler Slow(std::chrono::milliseconds delay, Handler then);
    // Reads the request and closes the connection without a byte of answer.
    static Handler CloseConnection();

    // What a streamed answer did; read while it runs or after.
    struct StreamStats {
        std::atomic<uint64_t> sent{0};   // body bytes the connection took
        std::atomic<bool> ended{false};  // the answer is complete or was given up
    };
    // Answers 200 with `bytes` bytes of body made piece by piece as the connection
    // takes them, so even a huge answer costs the server no memory. With
    // announceLength the size goes out as Content-Length, else the body is chunked.
    static Handler Stream(uint64_t bytes, bool announceLength,
                          std::shared_ptr<StreamStats> stats = nullptr);

  private:
    void Dispatch(const char* method, const httplib::Request& req, httplib::Response& res);

    TempDir dir_;
    std::filesystem::path caFile_;
    std::unique_ptr<httplib::SSLServer> server_;
    const SSL_CTX* ctx_ = nullptr;  // the server's TLS context
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Handler> routes_;  // (method, path)
    std::vector<Received> received_;

    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stopping_ = false;
};

// A plain TCP listener on 127.0.0.1 that never answers. The kernel completes a
// client's connection and keeps what it sends until the test looks, so the counts
// are complete once the client is done, without a thread of its own.
class ClearTextListener {
  public:
    ClearTextListener();  // a failure is reported as a test failure; Port() reads 0
    ~ClearTextListener();
    ClearTextListener(const ClearTextListener&) = delete;
    ClearTextListener& operator=(const ClearTextListener&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(std::string_view path) const;

    // Connections made to it and bytes that arrived on them, so far.
    size_t Connections();
    size_t BytesReceived();

  private:
    void Drain();

    int listenFd_ = -1;
    int port_ = 0;
    std::vector<int> connections_;
    size_t bytes_ = 0;
};

}  // namespace testsupport
