/*
 * Serves HTTPS answers chosen by the test on loopback and, separately, counts what arrives on a
 * plain TCP port. The HttpsTestServer constructor makes a CA and a server certificate, sets up
 * TLS, binds a port and starts the listening thread; requests then pass through Dispatch, which
 * records them and runs the handler registered for method and path. Connections run on threads of
 * their own, and a process-wide table of open ones lets Stop end those of its server.
 * ClearTextListener has no thread: it accepts and reads only when one of its counters is asked.
 */
#include "tests/support/HttpsTestServer.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// A failed MakeCertificate returns this with both pointers null, so callers need to test cert
// only.
struct Credentials {
    KeyPtr key{nullptr, EVP_PKEY_free};
    CertPtr cert{nullptr, X509_free};
};

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    // X509_add_ext stores a copy, so ext is freed here whether or not it was added.
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// An EC P-256 key and a certificate for it, signed by `issuer` (itself when null).
Credentials MakeCertificate(const char* commonName, const Credentials* issuer, bool isCa) {
    Credentials c;
    c.key.reset(EVP_EC_gen("P-256"));
    c.cert.reset(X509_new());
    if (!c.key || !c.cert) return {};
    X509* x = c.cert.get();
    uint64_t serial = 0;
    RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial);
    // The version field counts from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(x, 2);
    // The shift clears the top bit and the "or" sets the lowest, so the serial is never zero: 0
    // becomes 1. Being random, it differs between runs although the issuer's name stays the same.
    ASN1_INTEGER_set_uint64(X509_get_serialNumber(x), (serial >> 1) | 1);
    // Valid from an hour ago, so a slightly different clock doesn't find it not yet valid, until a
    // day from now.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    X509_set_pubkey(x, c.key.get());
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Corvath tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate signs itself. Its subject and public key must be set by
    // now, because the issuer name and key identifiers below are taken from them.
    X509* issuerCert = issuer ? issuer->cert.get() : x;
    EVP_PKEY* issuerKey = issuer ? issuer->key.get() : c.key.get();
    X509_set_issuer_name(x, X509_get_subject_name(issuerCert));

    // The order matters for a self-signed certificate: the authority key identifier is read from
    // the issuer's subject key identifier, which here has just been added to the same certificate.
    bool ok = AddExtension(x, issuerCert, NID_subject_key_identifier, "hash") &&
              AddExtension(x, issuerCert, NID_authority_key_identifier, "keyid:always");
    if (isCa) {
        ok = ok && AddExtension(x, issuerCert, NID_basic_constraints, "critical,CA:TRUE") &&
             AddExtension(x, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && AddExtension(x, issuerCert, NID_basic_constraints, "critical,CA:FALSE") &&
             AddExtension(x, issuerCert, NID_key_usage, "critical,digitalSignature") &&
             AddExtension(x, issuerCert, NID_ext_key_usage, "serverAuth") &&
             AddExtension(x, issuerCert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // The signature covers all the fields and extensions, so signing comes last.
    if (!ok || X509_sign(x, issuerKey, EVP_sha256()) == 0) return {};
    return c;
}

// Writes the certificate if there is one, else the key, without a passphrase.
bool WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = cert ? PEM_write_X509(f, cert) == 1
                   : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // fclose runs even after a failed write, and its own result counts: buffered bytes may fail to
    // reach the disk only here.
    return std::fclose(f) == 0 && ok;
}

// The TLS connection the current server thread is serving: each connection is read,
// answered and closed on one worker thread, and OpenSSL reports its handshake there.
thread_local const SSL* currentConnection = nullptr;

// Open TLS connections of every server, so that Stop can end the ones a client
// keeps alive at once instead of waiting out the keep-alive time (a second per
// server). An entry goes when its SSL is freed, which the library does before it
// closes the socket: an fd found here is still the connection's own.
struct OpenConnection {
    const SSL_CTX* ctx;
    int fd;
};
std::mutex gOpenMutex;
// Callers hold gOpenMutex for as long as they use the map.
std::map<const SSL*, OpenConnection>& OpenConnections() {
    static std::map<const SSL*, OpenConnection> open;
    return open;
}

// OpenSSL calls this for each SSL freed once the index exists, also for those that have no entry;
// erasing a missing key does nothing.
void ForgetConnectionOnFree(void* parent, void*, CRYPTO_EX_DATA*, int, long, void*) {
    std::lock_guard lock(gOpenMutex);
    OpenConnections().erase(static_cast<const SSL*>(parent));
}
int OpenIndex() {
    static const int index =
        SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, ForgetConnectionOnFree);
    return index;
}

// OpenSSL reports many steps of a connection here. Each one refreshes the thread's
// currentConnection, but only the start of a handshake adds to the table.
void RememberConnection(const SSL* ssl, int where, int) {
    currentConnection = ssl;
    if (!(where & SSL_CB_HANDSHAKE_START)) return;
    std::lock_guard lock(gOpenMutex);
    // A handshake start can be reported again on the same connection; the first entry stays.
    if (OpenConnections().count(ssl)) return;
    SSL_set_ex_data(const_cast<SSL*>(ssl), OpenIndex(), const_cast<SSL*>(ssl));
    OpenConnections()[ssl] = {SSL_get_SSL_CTX(ssl), SSL_get_fd(ssl)};
}

// Ends the connections of one server: a worker waiting for the next request on
// a kept-alive connection sees it closed and returns.
void EndConnections(const SSL_CTX* ctx) {
    // The lock is held across shutdown: ForgetConnectionOnFree has to wait for it, so no fd in the
    // table is closed and reused in the meantime.
    std::lock_guard lock(gOpenMutex);
    for (const auto& [ssl, open] : OpenConnections())
        if (open.ctx == ctx && open.fd >= 0) ::shutdown(open.fd, SHUT_RDWR);
}

// The library hands each accepted connection to enqueue and calls shutdown when its listening loop
// ends. The done flag is shared by the list and the thread, so it stays valid when the vector
// moves its workers.
class ThreadPerConnection : public httplib::TaskQueue {
  public:
    void enqueue(std::function<void()> fn) override {
        std::lock_guard lock(mutex_);
        // Threads that are done are joined as new ones come, so a long test keeps few.
        std::erase_if(threads_, [](Worker& w) {
            // A worker that has set done has nothing left but to exit, so joining it hardly holds
            // up the caller, which has the mutex.
            if (!*w.done) return false;
            w.thread.join();
            return true;
        });
        auto done = std::make_shared<std::atomic<bool>>(false);
        threads_.push_back({std::thread([fn = std::move(fn), done] {
                                fn();
                                *done = true;
                            }),
                            done});
    }
    void shutdown() override {
        std::vector<Worker> all;
        {
            std::lock_guard lock(mutex_);
            // The threads are taken out under the lock and joined outside it.
            all.swap(threads_);
        }
        for (Worker& w : all) w.thread.join();
    }

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex mutex_;
    std::vector<Worker> threads_;
};

}  // namespace

HttpsTestServer::HttpsTestServer(Trust trust) {
    // A peer that hangs up makes writes fail with EPIPE; that must not end the test run.
    std::signal(SIGPIPE, SIG_IGN);

    Credentials ca = MakeCertificate("Corvath Test CA", nullptr, true);
    Credentials rogue;
    if (trust == Trust::Untrusted) rogue = MakeCertificate("Corvath Untrusted CA", nullptr, true);
    // The CA file always holds ca. For Trust::Untrusted the server certificate is signed by rogue
    // instead, so a client that trusts only the CA file refuses the connection.
    const Credentials& signer = trust == Trust::Untrusted ? rogue : ca;
    Credentials leaf = signer.cert ? MakeCertificate("127.0.0.1", &signer, false) : Credentials{};
    caFile_ = dir_.path() / "ca.pem";
    if (!ca.cert || !leaf.cert || !WritePem(caFile_, ca.cert.get(), nullptr) ||
        !WritePem(dir_.path() / "server.pem", leaf.cert.get(), nullptr) ||
        !WritePem(dir_.path() / "server.key", nullptr, leaf.key.get())) {
        ADD_FAILURE() << "HttpsTestServer: could not make the test certificates";
        return;
    }

    // Registers the free callback before the first connection is made.
    OpenIndex();
    // The library runs this set-up inside the SSLServer constructor, so the reference to leaf is
    // still good. The SSL_CTX takes its own references to certificate and key, and leaf may go
    // afterwards.
    server_ = std::make_unique<httplib::SSLServer>([this, &leaf](SSL_CTX& ctx) {
        ctx_ = &ctx;
        SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
        SSL_CTX_set_info_callback(&ctx, RememberConnection);
        return SSL_CTX_use_certificate(&ctx, leaf.cert.get()) == 1 &&
               SSL_CTX_use_PrivateKey(&ctx, leaf.key.get()) == 1;
    });
    if (!server_->is_valid()) {
        ADD_FAILURE() << "HttpsTestServer: TLS set-up failed";
        return;
    }
    // A thread per connection, made when it arrives: parallel requests never queue
    // behind kept-alive connections, and a server that sees one connection does not
    // start (and join) a whole pool.
    server_->new_task_queue = [] { return new ThreadPerConnection; };
    server_->set_keep_alive_timeout(1);
    // The library sees one catch-all route per method; the test's own routes are looked up when a
    // request arrives, so they can be added or replaced while the server runs.
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Dispatch("GET", req, res);
    });
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Dispatch("POST", req, res);
    });

    int listenFd = -1;
    // This callback is what gives access to the listening socket. It runs within bind_to_any_port
    // below, while listenFd is still in scope.
    server_->set_socket_options([&listenFd](socket_t fd) {
        httplib::default_socket_options(fd);
        listenFd = fd;
    });
    int port = server_->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        ADD_FAILURE() << "HttpsTestServer: no port on 127.0.0.1";
        return;
    }
    // The library listens with a backlog of 5; a burst of parallel connects beyond that
    // would have its SYNs dropped and retried a second later.
    if (listenFd >= 0) ::listen(listenFd, 128);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the loop runs would be lost; wait until it listens.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server_->is_running()) {
        ADD_FAILURE() << "HttpsTestServer: the server did not start";
        return;
    }
    port_ = port;
}

HttpsTestServer::~HttpsTestServer() {
    Stop();
}

// The join has to come last: the listening thread ends only when its workers are joined. So
// sleeping Slow handlers are woken first, then the loop is told to stop, then connections that are
// kept alive are shut down. A second call finds no thread to join.
void HttpsTestServer::Stop() {
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopCv_.notify_all();
    if (server_) server_->stop();
    if (ctx_) EndConnections(ctx_);
    if (thread_.joinable()) thread_.join();
}

std::string HttpsTestServer::Url(std::string_view path, std::string_view host) const {
    return "https://" + std::string(host) + ":" + std::to_string(port_) + std::string(path);
}

void HttpsTestServer::Get(std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    // Registering the same method and path again replaces the handler.
    routes_[{"GET", std::move(path)}] = std::move(handler);
}

void HttpsTestServer::Post(std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[{"POST", std::move(path)}] = std::move(handler);
}

std::vector<HttpsTestServer::Received> HttpsTestServer::Requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

size_t HttpsTestServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return received_.size();
}

void HttpsTestServer::Dispatch(const char* method, const httplib::Request& req,
                               httplib::Response& res) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the route is looked up, so requests answered with 404 count as well.
        received_.push_back({req.method, req.path, req.headers, req.params, req.body});
        auto it = routes_.find({method, req.path});
        // The handler is copied and runs after the lock is released: a slow one doesn't block
        // other requests or Requests(), and a handler may itself register routes.
        if (it != routes_.end()) handler = it->second;
    }
    if (!handler) {
        res.status = 404;
        res.set_content("no such route", "text/plain");
        return;
    }
    handler(req, res);
}

HttpsTestServer::Handler HttpsTestServer::Reply(int status, std::string body,
                                                httplib::Headers headers, std::string contentType) {
    // Captures copies, so one handler can answer any number of requests.
    return [=](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        for (auto& [name, value] : headers) res.set_header(name, value);
        // With no content type the body is set directly and no Content-Type header is added.
        if (contentType.empty()) {
            res.body = body;
        } else {
            res.set_content(body, contentType);
        }
    };
}

HttpsTestServer::Handler HttpsTestServer::Slow(std::chrono::milliseconds delay, Handler then) {
    return
        [this, delay, then = std::move(then)](const httplib::Request& req, httplib::Response& res) {
            {
                std::unique_lock lock(stopMutex_);
                // wait_for returns the predicate: false after the full delay, when then answers,
                // and true as soon as Stop begins, when the handler returns without calling then.
                if (stopCv_.wait_for(lock, delay, [this] { return stopping_; })) return;
            }
            then(req, res);
        };
}

HttpsTestServer::Handler HttpsTestServer::CloseConnection() {
    return [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;  // never sent: the socket is gone before the answer is written
        // The handler runs on the thread that did the connection's handshake, so the thread-local
        // pointer is this request's own connection.
        int fd = currentConnection ? SSL_get_fd(currentConnection) : -1;
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    };
}

HttpsTestServer::Handler HttpsTestServer::Stream(uint64_t bytes, bool announceLength,
                                                 std::shared_ptr<StreamStats> stats) {
    // A caller who doesn't want the figures may pass null; the callbacks then write to an object
    // of their own and need no check.
    if (!stats) stats = std::make_shared<StreamStats>();
    return [bytes, announceLength, stats](const httplib::Request&, httplib::Response& res) {
        static const std::string piece(64 * 1024, 'x');
        auto write = [bytes, announceLength, stats](size_t offset, httplib::DataSink& sink) {
            // offset is the number of bytes already written. For 150000 bytes the pieces are
            // 65536, 65536 and 18928. The minimum is taken in 64 bits, before narrowing to size_t.
            const size_t n = static_cast<size_t>(std::min<uint64_t>(piece.size(), bytes - offset));
            // Returning false ends the stream when the client is gone; the failed piece is not
            // added to sent.
            if (n > 0 && !sink.write(piece.data(), n)) return false;
            stats->sent += n;
            // Without a length only done() tells the client that the body is complete; with one,
            // the library stops at the announced count. Zero bytes without a length end on the
            // first call.
            if (offset + n >= bytes && !announceLength) sink.done();
            return true;
        };
        // Runs when the library lets the body go, whether it was sent in full or broken off, so
        // ended says nothing about success.
        auto released = [stats](bool) { stats->ended = true; };
        res.status = 200;
        if (announceLength) {
            res.set_content_provider(
                static_cast<size_t>(bytes), "application/octet-stream",
                [write](size_t offset, size_t, httplib::DataSink& sink) {
                    return write(offset, sink);
                },
                released);
        } else {
            res.set_chunked_content_provider("application/octet-stream", write, released);
        }
    };
}

ClearTextListener::ClearTextListener() {
    // Non-blocking, so that Drain comes back at once when no connection is waiting.
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 has the system choose; getsockname below writes the chosen port back into addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ADD_FAILURE() << "ClearTextListener: no port on 127.0.0.1";
        return;
    }
    port_ = ntohs(addr.sin_port);
}

ClearTextListener::~ClearTextListener() {
    // Accepted connections stay open until here and are never answered, so a client waiting for a
    // reply gets none while the listener lives.
    for (int fd : connections_) ::close(fd);
    if (listenFd_ >= 0) ::close(listenFd_);
}

std::string ClearTextListener::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// Takes in what has arrived since the last call: all waiting connections first, then the bytes
// readable on each. Nothing is counted until it is called, so a test polls the counters when it
// expects traffic.
void ClearTextListener::Drain() {
    if (listenFd_ < 0) return;
    for (;;) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        connections_.push_back(fd);
    }
    char buf[4096];
    for (int fd : connections_) {
        // read gives 0 once the peer has closed and -1 when nothing is there yet; both move on to
        // the next connection.
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes_ += static_cast<size_t>(n);
    }
}

size_t ClearTextListener::Connections() {
    Drain();
    // Connections the peer has closed remain in the list, so this is the number accepted so far,
    // not the number still open.
    return connections_.size();
}

size_t ClearTextListener::BytesReceived() {
    Drain();
    return bytes_;
}

}  // namespace testsupport
