#include "platform/http/HttpClientCore.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/http/HttpAddress.h"

namespace platform {
namespace {

constexpr double kDefaultTimeoutSeconds = 30.0;
constexpr double kMaxTimeoutSeconds = 24 * 3600.0;  // keeps the milliseconds in a long
constexpr long kMaxRedirects = 5;
// What net.max_answer_bytes reads when the settings do not name it.
constexpr int64_t kDefaultMaxAnswerBytes = 4 * 1024 * 1024;
// Reason phrases and header values quoted in error texts are cut to this.
constexpr size_t kQuotedLimit = 200;

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

const char* MethodName(HttpMethod m) {
    return m == HttpMethod::Post ? "POST" : "GET";
}

// The whole file, when it is a regular file of at most maxBytes; otherwise false with
// the reason. The type is checked on the opened file, so a device or a pipe put in
// place after a check is never read (a CA setting of /dev/zero would never end).
bool ReadBoundedFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        ok = false;
        why = "not a regular file";
    } else if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        ok = false;
        why = "larger than " + std::to_string(maxBytes) + " bytes";
    }
    out.clear();
    char buf[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            why = std::strerror(errno);
        } else if (out.size() + static_cast<size_t>(n) > maxBytes) {
            // It grew while being read.
            ok = false;
            why = "larger than " + std::to_string(maxBytes) + " bytes";
        } else {
            out.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

// libcurl's built-in CA bundle (what "the system store" means for it).
const std::string& BuiltInCaFile() {
    static const std::string path = [] {
        std::string p;
        if (CURL* e = curl_easy_init()) {
            char* info = nullptr;
            if (curl_easy_getinfo(e, CURLINFO_CAINFO, &info) == CURLE_OK && info) p = info;
            curl_easy_cleanup(e);
        }
        return p;
    }();
    return path;
}

// The certificates of a PEM bundle, written out again; false when any entry does not
// read or there is none. libcurl refuses a whole bundle over one bad entry, which
// would end trust in the system store as well.
bool ReadCertificates(const std::string& pem, std::string& out) {
    if (pem.size() > INT_MAX) return false;
    BIO* in = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    BIO* written = BIO_new(BIO_s_mem());
    bool ok = in && written;
    int count = 0;
    ERR_clear_error();
    while (ok) {
        X509* cert = PEM_read_bio_X509(in, nullptr, nullptr, nullptr);
        if (!cert) break;
        ok = PEM_write_bio_X509(written, cert) == 1;
        X509_free(cert);
        ++count;
    }
    // The loop ends cleanly only where no further entry starts.
    const unsigned long err = ERR_peek_last_error();
    ok = ok && count > 0 && ERR_GET_LIB(err) == ERR_LIB_PEM &&
         ERR_GET_REASON(err) == PEM_R_NO_START_LINE;
    ERR_clear_error();
    if (ok) {
        char* data = nullptr;
        long size = BIO_get_mem_data(written, &data);
        out.assign(data, static_cast<size_t>(size));
    }
    BIO_free(in);
    BIO_free(written);
    return ok;
}

// A value that could end the header line and start another one is refused.
bool SafeHeaderText(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool SafeHeaderName(std::string_view s) {
    return !s.empty() && SafeHeaderText(s) && s.find_first_of(": \t") == std::string_view::npos;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Counts n more bytes of answer; false (and the transfer marked) once they pass the limit.
bool Receive(HttpTransfer& t, size_t n) {
    if (n > t.maxAnswerBytes - std::min(t.received, t.maxAnswerBytes)) {
        t.tooLarge = true;
        return false;
    }
    t.received += n;
    return true;
}

// Returning less than was handed in makes libcurl stop the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    if (!Receive(*t, size * count)) return 0;
    t->response.body.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTransfer*>(user);
    if (!Receive(*t, size * count)) return 0;
    std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new answer begins (a redirect or an interim 100): keep only the last one's.
        t->response.headers = HttpHeaders{};
        t->reason.clear();
        auto first = line.find(' ');
        auto second = first == line.npos ? line.npos : line.find(' ', first + 1);
        if (second != line.npos) t->reason = std::string(Trim(line.substr(second + 1)));
        return size * count;
    }
    auto colon = line.find(':');
    if (colon != line.npos && colon > 0) {
        std::string_view name = Trim(line.substr(0, colon));
        std::string_view value = Trim(line.substr(colon + 1));
        if (HttpHeaders::SameName(name, "Content-Length")) {
            // An announced size beyond the limit stops the transfer before its body.
            uint64_t length = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
            const bool beyond = ec == std::errc::result_out_of_range ||
                                (ec == std::errc() && length > t->maxAnswerBytes - t->received);
            if (beyond) {
                t->tooLarge = true;
                return 0;
            }
        }
        t->response.headers.Add(std::string(name), std::string(value));
    }
    return size * count;
}

long Milliseconds(double seconds) {
    return static_cast<long>(seconds * 1000.0 + 0.5);
}

// A trust store of the certificates of a PEM bundle that ReadCertificates passed.
X509_STORE* StoreOf(const std::string& pem) {
    X509_STORE* store = X509_STORE_new();
    BIO* in =
        pem.size() <= INT_MAX ? BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())) : nullptr;
    if (!store || !in) {
        X509_STORE_free(store);
        BIO_free(in);
        return nullptr;
    }
    while (X509* cert = PEM_read_bio_X509(in, nullptr, nullptr, nullptr)) {
        X509_STORE_add_cert(store, cert);  // one in both bundles is kept once
        X509_free(cert);
    }
    ERR_clear_error();
    BIO_free(in);
    // As libcurl sets up the stores it reads itself: a bundle's intermediate may end a chain.
    X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN);
    return store;
}

// Each connection's TLS context trusts the shared store (the context takes a reference).
CURLcode UseTrustStore(CURL*, void* sslContext, void* store) {
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<X509_STORE*>(store));
    return CURLE_OK;
}

}  // namespace

HttpTransfer::~HttpTransfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
}

HttpClientCore::HttpClientCore(HttpClientDef d) : def(std::move(d)) {
    GlobalInit();
    multi = curl_multi_init();
}

HttpClientCore::~HttpClientCore() {
    Close();
    if (multi) curl_multi_cleanup(multi);
    X509_STORE_free(caStore_);
}

void HttpClientCore::Close() {
    CancelAll();
    closed = true;
}

std::shared_ptr<HttpRequest> HttpClientCore::Send(HttpRequestDef d, HttpClient::Callback onDone) {
    auto t = std::make_unique<HttpTransfer>();
    t->id = nextId++;
    t->request = std::shared_ptr<HttpRequest>(new HttpRequest(weak_from_this(), t->id, d.method));
    t->onDone = std::move(onDone);
    t->logUrl = HttpAddress::ForLog(d.url);
    t->started = std::chrono::steady_clock::now();
    auto request = t->request;

    std::string error;
    int curlCode = 0;
    if (closed || !multi) {
        Fail(std::move(t), "HTTP client is not available");
    } else if (!Configure(*t, d, error, curlCode)) {
        Fail(std::move(t), error, curlCode);
    } else if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
        Fail(std::move(t), "could not start the transfer");
    } else {
        active.emplace(t->id, std::move(t));
    }
    return request;
}

bool HttpClientCore::Configure(HttpTransfer& t, const HttpRequestDef& d, std::string& error,
                               int& curlCode) {
    // Nothing goes out in clear text: a password in a body, a session in a header.
    if (!HttpAddress::IsHttps(d.url)) {
        error = "not sent: only https:// addresses are allowed (" + t.logUrl + ")";
        curlCode = CURLE_UNSUPPORTED_PROTOCOL;
        return false;
    }
    const int64_t cap = Config::GetInt("net.max_answer_bytes", kDefaultMaxAnswerBytes);
    if (cap <= 0) {
        error = "not sent: the setting net.max_answer_bytes must be a positive number of bytes (" +
                std::to_string(cap) + ")";
        return false;
    }
    t.maxAnswerBytes = static_cast<size_t>(cap);
    for (auto& [name, value] : d.headers) {
        if (!SafeHeaderName(name) || !SafeHeaderText(value)) {
            error = "invalid header field: names and values must not hold line breaks";
            return false;
        }
    }
    if (!SafeHeaderText(d.contentType)) {
        error = "invalid content type: it must not hold line breaks";
        return false;
    }
    t.easy = curl_easy_init();
    if (!t.easy) {
        error = "could not create the transfer";
        return false;
    }
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_URL, d.url.c_str());
    // Addresses may come from server data: nothing but https, redirects included.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A POST is never sent again to where a redirect points: its body may hold a
    // password. A GET (a picture, a time source) follows redirects to https only.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, d.method == HttpMethod::Get ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    double timeout = d.timeoutSeconds > 0 ? d.timeoutSeconds : kDefaultTimeoutSeconds;
    timeout = std::min(timeout, kMaxTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, Milliseconds(timeout)));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    ConfigureCa(e);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Corvath");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);

    if (d.method == HttpMethod::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(d.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, d.body.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }

    bool hasExpect = false;
    auto add = [&](const std::string& line) {
        if (auto* l = curl_slist_append(t.headerList, line.c_str())) t.headerList = l;
    };
    for (auto& [name, value] : d.headers) {
        if (!d.contentType.empty() && HttpHeaders::SameName(name, "Content-Type")) continue;
        hasExpect = hasExpect || HttpHeaders::SameName(name, "Expect");
        // "Name;" is libcurl's way to send a field with an empty value.
        add(value.empty() ? name + ";" : name + ": " + value);
    }
    if (!d.contentType.empty()) add("Content-Type: " + d.contentType);
    // No 100-continue round trip before larger bodies; our servers answer at once.
    if (!hasExpect) add("Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    return true;
}

bool ReadCaBundle(const std::string& path, std::string& certificates, std::string& why) {
    std::string pem;
    if (!ReadBoundedFile(path, kMaxCaFileBytes, pem, why)) return false;
    if (!ReadCertificates(pem, certificates)) {
        why = "not a list of PEM certificates";
        return false;
    }
    return true;
}

void HttpClientCore::ConfigureCa(CURL* easy) {
    const std::string extra = Config::GetString("net.ca_file");
    if (!def.systemCaFile.empty()) {
        // The stand-in is the whole system store.
        curl_easy_setopt(easy, CURLOPT_CAINFO, def.systemCaFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    if (extra.empty()) return;

    if (!caBuilt_ || caFileFor_ != extra) {
        caBuilt_ = true;
        caFileFor_ = extra;
        X509_STORE_free(caStore_);
        caStore_ = nullptr;
        std::string extraCerts, why;
        if (!ReadCaBundle(extra, extraCerts, why)) {
            log::Warn("HTTP: the CA bundle of net.ca_file (" + log::Escaped(extra) +
                      ") cannot be used: " + why + "; only the system store is trusted");
        } else {
            // libcurl takes one bundle: the system store and the extra file together.
            const std::string& system =
                def.systemCaFile.empty() ? BuiltInCaFile() : def.systemCaFile;
            std::string systemPem;
            if (!system.empty() && !ReadBoundedFile(system, kMaxCaFileBytes, systemPem, why))
                log::Warn("HTTP: the system CA bundle (" + log::Escaped(system) +
                          ") cannot be read: " + why);
            // Read here once: libcurl would read a bundle handed to it (over a hundred
            // system certificates) again for every connection.
            caStore_ = StoreOf(systemPem + "\n" + extraCerts);
            if (!caStore_) log::Warn("HTTP: no memory for the CA bundle of net.ca_file");
        }
    }
    if (!caStore_) return;
    // The store holds the whole trust: libcurl reads no file of its own.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, UseTrustStore);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, caStore_);
    // libcurl's own cache of stores would put the store of an earlier connection back
    // in place of this one after the function above has run.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
}

void HttpClientCore::Perform() {
    if (closed || !multi) return;
    int running = 0;
    CURLMcode rc = curl_multi_perform(multi, &running);
    if (rc != CURLM_OK) log::Error(std::string("HTTP: ") + curl_multi_strerror(rc));
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        char* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        auto* raw = reinterpret_cast<HttpTransfer*>(priv);
        CURLcode result = msg->data.result;  // msg is invalid after remove_handle
        auto it = raw ? active.find(raw->id) : active.end();
        if (it == active.end()) {
            curl_multi_remove_handle(multi, msg->easy_handle);
            continue;
        }
        auto t = std::move(it->second);
        active.erase(it);
        curl_multi_remove_handle(multi, t->easy);
        Finish(std::move(t), result);
    }
}

void HttpClientCore::Finish(std::unique_ptr<HttpTransfer> t, CURLcode result) {
    HttpResponse& r = t->response;
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    r.curlCode = static_cast<int>(result);
    r.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t->started).count();
    const long ms = Milliseconds(r.seconds);
    const char* method = MethodName(t->request->method());
    const bool redirect = status >= 300 && status < 400;
    auto statusText = [&] {
        return "HTTP " + std::to_string(status) +
               (t->reason.empty() ? "" : " " + log::Escaped(t->reason, kQuotedLimit));
    };
    auto target = [&] {
        char* url = nullptr;
        curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &url);
        std::string to = url ? url : r.headers.Get("Location");
        return to.empty() ? std::string() : " to " + HttpAddress::ForLog(to);
    };
    if (t->tooLarge) {
        // Stopped by us: what arrived is no answer, and is let go at once.
        r.ok = false;
        r.curlCode = CURLE_FILESIZE_EXCEEDED;
        r.error = "the answer is larger than the limit of " + std::to_string(t->maxAnswerBytes) +
                  " bytes (net.max_answer_bytes); the transfer was stopped";
        std::string().swap(r.body);
        log::Debug(std::string("HTTP ") + method + " " + t->logUrl + " stopped after " +
                   std::to_string(t->received) + " bytes, over the answer limit (" +
                   std::to_string(ms) + " ms)");
    } else if (result == CURLE_OK) {
        // A redirect that is not followed is no answer either: reading it as one would
        // hand the caller a redirect page for the reply to its request.
        r.ok = status >= 200 && status < 300;
        if (redirect)
            r.error = statusText() + ": redirect" + target() + " not followed" +
                      (t->request->method() == HttpMethod::Post
                           ? " (a POST is never sent again elsewhere)"
                           : "");
        else if (!r.ok)
            r.error = statusText();
        log::Debug(std::string("HTTP ") + method + " " + t->logUrl + " " + std::to_string(status) +
                   " (" + std::to_string(ms) + " ms)");
    } else {
        r.ok = false;
        if (result == CURLE_UNSUPPORTED_PROTOCOL && redirect) {
            r.error = statusText() + ": redirect" + target() +
                      " refused, only https:// addresses are allowed";
        } else {
            r.error = curl_easy_strerror(result);
            if (t->errorBuffer[0]) r.error += ": " + log::Escaped(t->errorBuffer, kQuotedLimit);
        }
        log::Debug(std::string("HTTP ") + method + " " + t->logUrl + " failed, curl code " +
                   std::to_string(r.curlCode) + " (" + std::to_string(ms) + " ms)");
    }
    ready.push_back(std::move(t));
}

void HttpClientCore::Fail(std::unique_ptr<HttpTransfer> t, std::string error, int curlCode) {
    t->response = HttpResponse{};
    t->response.error = std::move(error);
    t->response.curlCode = curlCode;
    log::Debug(std::string("HTTP ") + MethodName(t->request->method()) + " " + t->logUrl +
               " not sent");
    ready.push_back(std::move(t));
}

void HttpClientCore::Deliver() {
    while (!ready.empty() && !closed) {
        auto t = std::move(ready.front());
        ready.pop_front();
        std::shared_ptr<HttpRequest> request = t->request;
        request->response_ = std::move(t->response);
        request->done_ = true;
        auto onDone = std::move(t->onDone);
        t.reset();
        // The callback may send, cancel or even destroy the client: nothing of this
        // loop's state is held across it but the request and the core itself.
        if (onDone) onDone(request->response_);
    }
}

void HttpClientCore::Cancel(uint64_t id) {
    if (auto it = active.find(id); it != active.end()) {
        auto t = std::move(it->second);
        active.erase(it);
        curl_multi_remove_handle(multi, t->easy);
        log::Debug(std::string("HTTP ") + MethodName(t->request->method()) + " " + t->logUrl +
                   " cancelled");
        t->request->MarkCancelled();
        return;
    }
    auto it = std::find_if(ready.begin(), ready.end(), [&](auto& t) { return t->id == id; });
    if (it != ready.end()) {
        (*it)->request->MarkCancelled();
        ready.erase(it);
    }
}

void HttpClientCore::CancelAll() {
    auto running = std::move(active);
    active.clear();
    for (auto& [id, t] : running) {
        curl_multi_remove_handle(multi, t->easy);
        t->request->MarkCancelled();
    }
    auto waiting = std::move(ready);
    ready.clear();
    for (auto& t : waiting) t->request->MarkCancelled();
}

}  // namespace platform
