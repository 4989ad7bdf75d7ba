/*
 * Serves the game's account and pay requests and the payment page over HTTPS, and hands the work
 * to the backend. Start sets up TLS, the limits and the handlers, calls Routes, binds the port and
 * then listens on a thread of its own, while requests run on the library's pool threads. A path
 * from the tables goes through HandleSealed or HandlePlain, and the resulting Answer is encoded in
 * the matching form and sent by Envelope. The payment pages write their responses directly. Pool
 * threads share the backend, the keys and active_, the count that StopForExit waits on.
 */
#include "server/HttpService.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <chrono>
#include <map>

#include "net/LoginNetType.h"
#include "net/PayNetType.h"
#include "platform/engine/Log.h"
#include "server/Clock.h"
#include "server/PayPage.h"
#include "server/protocol/Fields.h"
#include "server/protocol/Limits.h"
#include "server/protocol/Sealed.h"
#include "server/protocol/WireCrypto.h"

namespace server {
namespace {

using net::LoginNetType;
using net::PayNetType;

constexpr int Account(LoginNetType t) {
    return static_cast<int>(t);
}
// Shifts pay types so that both enums fit in one int: a pay type of value 3 becomes kind 103. This
// stays unambiguous as long as account values are below kPayOffset.
constexpr int Pay(PayNetType t) {
    return HttpService::kPayOffset + static_cast<int>(t);
}

// The answer decides both how a request is read and how its reply is encoded, so a kind listed
// here also needs a case in HandleSealed.
bool IsSealed(int kind) {
    return kind == Account(LoginNetType::GetPayConfig) ||
           kind == Account(LoginNetType::GetPayLink) || kind == Account(LoginNetType::UpLoadData) ||
           kind == Account(LoginNetType::LoadData);
}

// Path -> route kind, from the game's own path tables under an empty base URL. Where
// both tables name one path (the reward list and claim), the pay type serves it.
std::map<std::string, int> RouteTable() {
    std::map<std::string, int> routes;
    for (const auto& [type, url] : net::LoginNetUrls("")) routes[url] = type;
    // Runs second on purpose: assigning to an existing key replaces the account kind with the pay
    // kind.
    for (const auto& [type, url] : net::PayNetUrls(""))
        routes[url] = HttpService::kPayOffset + type;
    return routes;
}

// The status is passed separately because the code inside the JSON body can differ from the HTTP
// status.
void Envelope(httplib::Response& res, const std::string& body, int status) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body, "application/json");
}

// A missing header gives an empty string, so absent and empty look the same to the caller. With
// repeated headers, one value is returned.
std::string Header(const httplib::Request& req, const char* name) {
    auto it = req.headers.find(name);
    return it == req.headers.end() ? std::string() : it->second;
}

}  // namespace

HttpService::HttpService(Backend& backend, SealedKeys keys, HttpSettings settings)
    : backend_(backend), keys_(std::move(keys)), settings_(std::move(settings)) {
    // Parses the PEM once here, so requests share the parsed key. A key the caller has already
    // parsed is kept.
    if (!keys_.privateKey) keys_.privateKey = WireCrypto::ParsePrivateKey(keys_.privateKeyPem);
}

// Stopping here joins the listening thread; destroying a std::thread that is still joinable would
// end the process.
HttpService::~HttpService() {
    Stop();
}

// Checks the parts common to plain requests first, then picks the backend call by kind. Malformed
// input leaves as a BadRequest exception, which the route handler turns into a 400, so a direct
// caller must catch it.
Answer HttpService::HandlePlain(int kind, const std::string& body, const std::string& address) {
    nlohmann::json envelope = ParseJsonBody(body);
    Fields outer(envelope, "request");
    if (!outer.Has("requestData")) throw BadRequest("request.requestData is missing");
    Fields record = outer.Object("requestData");
    Caller caller;
    caller.address = address;
    caller.userId = record.Id("user_id");
    // basic carries the product id; its type is checked, its value is not needed.
    record.Object("basic").Int("product_id", INT32_MIN, INT32_MAX, 0);
    switch (kind) {
        case Account(LoginNetType::Register):
            return backend_.Register(record, caller);
        case Account(LoginNetType::Login):
            return backend_.Login(record, caller);
        case Account(LoginNetType::Logout):
            return backend_.Logout(record, caller);
        case Account(LoginNetType::RefreshToken):
            return backend_.RefreshToken(record, caller);
        case Account(LoginNetType::ResetPwd):
            return backend_.ResetPwd(record, caller);
        case Account(LoginNetType::GetSecureCode):
            return backend_.GetSecureCode(record, caller);
        case Account(LoginNetType::VistorLogin):
            return backend_.VisitorLogin(record, caller);
        case Account(LoginNetType::GetCoin):
            return backend_.GetCoin(record, caller);
        case Account(LoginNetType::AddCoin):
            return backend_.AddCoin(record, caller);
        case Account(LoginNetType::DeleteAccount):
            return backend_.DeleteAccount(record, caller);
        // Account and pay kinds share a case here. Over HTTP a path named by both tables arrives
        // with the pay kind, but a direct caller may pass either one.
        case Account(LoginNetType::RewardList):
        case Pay(PayNetType::RewardList):
            return backend_.RewardList(record, caller);
        case Account(LoginNetType::Claim):
        case Pay(PayNetType::Claim):
            return backend_.Claim(record, caller);
        case Account(LoginNetType::List_History):
        case Pay(PayNetType::List_History):
            return backend_.History(record, caller);
        case Pay(PayNetType::Get):
            return backend_.ConfigGet(record, caller);
        case Pay(PayNetType::Set):
            return backend_.ConfigSet(record, caller);
        default:
            break;
    }
    return Answer::Error(codes::kNotFound, "No such request.", 404);
}

// Opens the seal before looking at the kind, so the backend sees parameters only after OpenSealed
// has accepted them. A failure there becomes a kBadSeal answer; a BadRequest raised later, while
// fields are read, passes on to the route handler.
Answer HttpService::HandleSealed(int kind, const std::string& requestData, const std::string& rsa,
                                 const std::string& sign, const std::string& stamp) {
    nlohmann::json params;
    try {
        params = OpenSealed({requestData, rsa, sign, stamp}, keys_);
    } catch (const BadRequest& e) {
        return Answer::Error(codes::kBadSeal, e.what(), 400);
    }
    Fields p(params, "params");
    switch (kind) {
        case Account(LoginNetType::GetPayConfig):
            return backend_.PayConfig(p);
        case Account(LoginNetType::GetPayLink):
            return backend_.PayLink(p);
        case Account(LoginNetType::LoadData):
            return backend_.LoadData(p);
        case Account(LoginNetType::UpLoadData):
            return backend_.UploadData(p);
        default:
            break;
    }
    return Answer::Error(codes::kNotFound, "No such request.", 404);
}

void HttpService::PayPage(const httplib::Request& req, httplib::Response& res) {
    // The route pattern has already limited the token to 1 to 64 lowercase hex digits.
    std::string token = req.matches[1];
    auto order = backend_.FindOrder(token);
    // Set before the order is looked at, so the 404 page carries the same headers as the payment
    // page.
    res.set_header("Content-Security-Policy", PayPage::kSecurityPolicy);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("Cache-Control", "no-store");
    if (!order) {
        res.status = 404;
        res.set_content(PayPage::NotFoundHtml(), "text/html; charset=utf-8");
        return;
    }
    res.set_content(PayPage::Html(*order, token), "text/html; charset=utf-8");
}

void HttpService::PayAction(const httplib::Request& req, httplib::Response& res, bool paid) {
    std::string token = req.matches[1];
    res.set_header("Cache-Control", "no-store");
    // The page's script posts JSON; a cross-site form cannot, so no other site can
    // make a visitor's browser finish the order.
    if (req.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
        res.status = 415;
        res.set_content(R"({"state":"error"})", "application/json");
        return;
    }
    // Finishing comes before the lookup so that the reply shows the state after the change. When
    // nothing changed, as the flag tells, the current state is still returned but no log line is
    // written.
    bool changed = backend_.FinishOrder(token, paid);
    auto order = backend_.FindOrder(token);
    if (!order) {
        res.status = 404;
        res.set_content(R"({"state":"error"})", "application/json");
        return;
    }
    if (changed)
        platform::log::Info(std::string("payment ") + (paid ? "completed" : "cancelled") +
                            " for order " + order->orderId);
    nlohmann::json j{{"state", order->state}, {"orderId", order->orderId}};
    res.set_content(j.dump(), "application/json");
}

namespace {

// Counts a request as being handled for as long as it lives.
class Busy {
  public:
    // The counter is atomic because handlers run on many pool threads. The destructor lowers it on
    // an exception too, so a failing handler cannot leave StopForExit waiting for its full
    // timeout.
    explicit Busy(std::atomic<int>& n) : n_(n) { ++n_; }
    ~Busy() { --n_; }

  private:
    std::atomic<int>& n_;
};

}  // namespace

void HttpService::Routes() {
    auto& s = *server_;
    for (const auto& [path, kind] : RouteTable()) {
        // A plain copy, because before C++20 a lambda cannot capture a structured binding.
        int k = kind;
        s.Post(path, [this, k](const httplib::Request& req, httplib::Response& res) {
            Busy busy(active_);
            Answer a;
            // Worked out before the try block, since the reply to a failed request must be encoded
            // in the same form as a successful one.
            bool sealed = IsSealed(k);
            try {
                a = sealed ? HandleSealed(k, req.get_param_value("request_data"),
                                          Header(req, "s-encode-rsa"), Header(req, "s-encode-sign"),
                                          Header(req, "s-encode-timestamp"))
                           : HandlePlain(k, req.body, req.remote_addr);
            } catch (const BadRequest& e) {
                // The client is told what was wrong with its own input. For database and other
                // failures the details go to the log and the client gets a fixed text.
                a = Answer::Error(codes::kBadRequest, e.what(), 400);
            } catch (const DbError& e) {
                platform::log::Error(std::string("database: ") + e.what());
                a = Answer::Error(codes::kInternal, "The server is busy. Try again.", 500);
            } catch (const std::exception& e) {
                platform::log::Error(std::string("request failed: ") + e.what());
                a = Answer::Error(codes::kInternal, "The server failed. Try again.", 500);
            }
            int64_t now = NowMillis();
            Envelope(res, sealed ? EncodeSealed(a, keys_, now) : EncodePlain(a, now), a.httpStatus);
        });
    }
    // The library matches the whole path, so /pay/0a1b fits here while /pay/static/pay.js does
    // not: it has a further slash and letters outside a-f.
    s.Get(R"(/pay/([0-9a-f]{1,64}))", [this](const httplib::Request& req, httplib::Response& res) {
        Busy busy(active_);
        PayPage(req, res);
    });
    s.Post(R"(/pay/([0-9a-f]{1,64})/pay)",
           [this](const httplib::Request& req, httplib::Response& res) {
               Busy busy(active_);
               PayAction(req, res, true);
           });
    s.Post(R"(/pay/([0-9a-f]{1,64})/cancel)",
           [this](const httplib::Request& req, httplib::Response& res) {
               Busy busy(active_);
               PayAction(req, res, false);
           });
    // Builds a handler that owns a copy of the body, made once when the routes are set up. The
    // type is kept as a bare pointer, so pass a string literal.
    auto asset = [](const std::string& body, const char* type) {
        return [body, type](const httplib::Request&, httplib::Response& res) {
            res.set_header("Cache-Control", "max-age=3600");
            res.set_header("X-Content-Type-Options", "nosniff");
            res.set_content(body, type);
        };
    };
    s.Get("/pay/static/pay.js", asset(PayPage::Script(), "text/javascript; charset=utf-8"));
    s.Get("/pay/static/pay.css", asset(PayPage::Style(), "text/css; charset=utf-8"));
    s.Get("/pay/icons/card.png", asset(PayPage::CardIcon(), "image/png"));
    s.Get("/pay/icons/wallet.png", asset(PayPage::WalletIcon(), "image/png"));
    // Answers without touching the backend, so a 200 here says that HTTP is being served and
    // nothing about the database.
    s.Get("/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"code":200})", "application/json");
    });
}

bool HttpService::Start(const std::function<void(int port)>& onBound) {
    const std::string cert = settings_.certFile, key = settings_.keyFile;
    // The callback runs inside the constructor, which is why it may hold the local strings by
    // reference. The checks stop at the first failure, and the last one confirms that the key
    // belongs to the certificate; false makes is_valid() fail below.
    server_ = std::make_unique<httplib::SSLServer>([&cert, &key](SSL_CTX& ctx) {
        SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
        return SSL_CTX_use_certificate_chain_file(&ctx, cert.c_str()) == 1 &&
               SSL_CTX_use_PrivateKey_file(&ctx, key.c_str(), SSL_FILETYPE_PEM) == 1 &&
               SSL_CTX_check_private_key(&ctx) == 1;
    });
    if (!server_->is_valid()) {
        platform::log::Error("TLS set-up failed: check the certificate " + cert + " and its key");
        return false;
    }
    // Small settings are raised to four threads: 1 becomes 4, while 256 stays 256.
    int threads = std::max(4, settings_.threads);
    // The library calls this when it starts listening and takes ownership of the pool.
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Headers and body go out in separate writes; without this each answer would wait
    // for the peer's delayed acknowledgement (tens of milliseconds).
    server_->set_tcp_nodelay(true);
    server_->set_keep_alive_timeout(settings_.keepAliveSeconds);
    server_->set_keep_alive_max_count(1000);
    server_->set_read_timeout(10, 0);
    server_->set_write_timeout(10, 0);
    // A larger body is refused with status 413, which the error handler below puts into an
    // envelope.
    server_->set_payload_max_length(limits::kMaxBody);
    server_->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        size_t bytes = 0;
        for (const auto& [name, value] : req.headers) bytes += name.size() + value.size();
        // The body of a refused request is not read, so the connection cannot go on.
        res.set_header("Connection", "close");
        if (req.headers.size() > limits::kMaxHeaders || bytes > limits::kMaxHeaderBytes) {
            Envelope(
                res,
                EncodePlain(Answer::Error(431, "The request headers are too large."), NowMillis()),
                431);
            return httplib::Server::HandlerResponse::Handled;
        }
        // Compressed bodies would be inflated past the size limit before it applies.
        if (req.has_header("Content-Encoding")) {
            Envelope(res,
                     EncodePlain(Answer::Error(415, "Compressed requests are not accepted."),
                                 NowMillis()),
                     415);
            return httplib::Server::HandlerResponse::Handled;
        }
        // The request passed, so the close header set above is taken back and the connection can
        // be kept alive.
        res.headers.erase("Connection");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Called for error statuses. A handler that already wrote an envelope or page keeps it; an
    // unknown path arrives with 404 and no body and gets its text here.
    server_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        int code = res.status == 413 ? codes::kTooLarge : res.status;
        const char* text = res.status == 413   ? "The request is too large."
                           : res.status == 404 ? "No such request."
                                               : "The request was not understood.";
        Envelope(res, EncodePlain(Answer::Error(code, text), NowMillis()), res.status);
    });
    // Catches what the payment page handlers let through; the table routes already turn standard
    // exceptions into answers themselves.
    server_->set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            Envelope(res,
                     EncodePlain(Answer::Error(codes::kInternal, "The server failed. Try again."),
                                 NowMillis()),
                     500);
        });
    // Routes are registered before listening starts, because pool threads later read them without
    // a lock.
    Routes();

    // The library listens with a backlog of 5; a burst of connects (hundreds of
    // players after a restart) would see SYNs dropped and retried a second later.
    int listenFd = -1;
    // The callback replaces the library's default options, so they are applied by hand. It runs
    // during the bind below, while listenFd is still in scope.
    server_->set_socket_options([&listenFd](socket_t fd) {
        httplib::default_socket_options(fd);
        listenFd = fd;
    });
    int port = settings_.port;
    if (port == 0) {
        // Returns the port the system chose, or a negative value on failure, so one check below
        // covers both ways of binding.
        port = server_->bind_to_any_port(settings_.host);
    } else if (!server_->bind_to_port(settings_.host, port)) {
        port = -1;
    }
    if (port <= 0) {
        platform::log::Error("cannot listen on " + settings_.host + ":" +
                             std::to_string(settings_.port));
        return false;
    }
    // Calling listen again on a listening socket raises its backlog; the system may cap the
    // number.
    if (listenFd >= 0) ::listen(listenFd, 1024);
    // Stored before onBound runs, so Port() is already right inside the callback.
    port_ = port;
    if (onBound) onBound(port);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The listener starts on another thread, so wait up to five seconds for it to report that it
    // is running.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->is_running();
}

// Stopping first lets the listening thread return; joining before that would block. Works after a
// failed Start and when called twice, since both steps check what exists.
void HttpService::Stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

void HttpService::StopForExit(int timeoutMs) {
    if (!server_) return;
    server_->stop();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (active_ > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Detached rather than joined, because the listener may wait for idle connections. The
    // destructor's Stop then finds no server and no joinable thread.
    if (thread_.joinable()) thread_.detach();
    server_.release();  // its threads may still wait on idle connections until the exit
}

}  // namespace server
