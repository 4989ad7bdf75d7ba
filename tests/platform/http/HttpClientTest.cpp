/*
 * Runs the http client against local https servers and compares what the caller gets with what the
 * server saw. A request is handed over with Send, completes through Poll, and leaves its response
 * on the request handle and with the callback, so the tests loop over Poll up to a deadline. The
 * extra CA file and the answer limit are process-wide settings and are put back after use. Tables
 * of cases cover failures, plain http addresses, answer sizes and certificates; the later tests
 * cancel requests, destroy the client, run many requests together and read the log.
 */
#include "platform/http/HttpClient.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/ClassState.h"
#include "platform/engine/Config.h"
#include "platform/http/HttpAddress.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpClientDef;
using platform::HttpRequestDef;
using platform::HttpResponse;
using testsupport::HttpsTestServer;

// Drives the client as the frame loop would until `done` holds or the deadline passes.
bool PollUntil(HttpClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit = 10s) {
    // A steady clock, so that a change of the system time neither shortens nor prolongs the wait.
    auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition comes before the deadline and before Poll, so one that already holds returns
    // true without a pass through the client, even with a limit of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.Poll();
        // Leaves the processor to the server between passes instead of spinning.
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Waits out the whole span by giving PollUntil a condition that is never met; the false it returns
// is the expected end and is dropped. Tests use it to show that nothing more arrives, such as a
// late callback or a late connection.
void PollFor(HttpClient& client, std::chrono::milliseconds span) {
    PollUntil(
        client, [] { return false; }, span);
}

// Changes the setting for the whole process, so it also reaches a client that exists already: one
// test below sets it between two requests of the same client.
void TrustExtraCa(const std::filesystem::path& file) {
    platform::Config::SetString("net.ca_file", file.string());
}

// Every test leaves net.ca_file as shipped, whatever its assertions did.
class HttpTest : public testing::Test {
  protected:
    // gtest runs TearDown after a fatal assertion too, which a reset at the end of the test body
    // would miss.
    void TearDown() override { platform::Config::SetString("net.ca_file", ""); }
};

// A server whose CA the client trusts through net.ca_file.
class HttpClientTest : public HttpTest {
  protected:
    // The members are built before SetUp runs, so the server's CA file exists by now. The client
    // is built before the setting is made as well, and has to pick it up later.
    void SetUp() override { TrustExtraCa(server.CaFile()); }

    // Moves the definition into Send, polls until the request is done and returns a copy of the
    // response, which stays valid after the handle is gone. A time-out is reported with EXPECT,
    // because ASSERT cannot be used in a function that returns a value; the caller then gets the
    // response as it stands.
    HttpResponse SendAndWait(HttpRequestDef def) {
        auto req = client.Send(std::move(def));
        EXPECT_TRUE(PollUntil(client, [&] { return req->done(); }));
        return req->response();
    }

    // Declared before the client, so the client is destroyed first and the server is still there
    // while the client drops its transfers.
    HttpsTestServer server;
    HttpClient client;
};

// The body holds a letter outside ASCII to show that its bytes pass unchanged, and the answer is
// compared field by field, so that a success also means no curl code and no error text.
TEST_F(HttpClientTest, PostJsonArrivesWithItsHeadersAndBody) {
    server.Post("/json", HttpsTestServer::Reply(200, R"({"code":200})"));
    auto def = HttpRequestDef::PostJson(server.Url("/json"), R"({"name":"Ärger","n":1})");
    def.headers = {{"X-Trace", "abc"}, {"REQ_POST_ID", "0"}};

    HttpResponse r = SendAndWait(def);

    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.curlCode, 0);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.body, R"({"code":200})");
    auto got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].body, R"({"name":"Ärger","n":1})");
    // The server's header map ignores the case of names, so the lower-case lookups here and the
    // mixed-case ones in the next test find the same field.
    EXPECT_EQ(got[0].headers.find("content-type")->second, "application/json");
    EXPECT_EQ(got[0].headers.find("x-trace")->second, "abc");
    EXPECT_EQ(got[0].headers.find("REQ_POST_ID")->second, "0");
    // libcurl can add an Expect header to a POST by itself and then wait for the server's go-ahead
    // before it sends the body; the client must not let that happen.
    EXPECT_EQ(got[0].headers.count("Expect"), 0u);
}

// The fields hold characters with a meaning of their own in a form: plus, slash, equals,
// ampersand, percent and space, and one name and value outside ASCII. The server decodes what it
// receives, so equal values show that the encoding lost nothing.
TEST_F(HttpClientTest, PostFormFieldsArriveDecodedAsSent) {
    server.Post("/form", HttpsTestServer::Reply(200, "{}"));
    const platform::FormFields fields = {
        {"request_data", "q9+/Zw=="}, {"note", "a b&c=d%"}, {"\xE5\x90\x8D", "\xE5\x80\xBC"}};
    auto def = HttpRequestDef::PostForm(server.Url("/form"), fields);
    def.headers = {{"s-encode-v1", "s0514"}};

    EXPECT_TRUE(SendAndWait(def).ok);

    auto got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
    EXPECT_EQ(got[0].headers.find("s-encode-v1")->second, "s0514");
    for (auto& [name, value] : fields) {
        // Looked up by the decoded name; a missing field ends the test before the iterator is
        // read.
        auto it = got[0].params.find(name);
        ASSERT_NE(it, got[0].params.end()) << name;
        EXPECT_EQ(it->second, value) << name;
    }
}

// PostJson brings a content type of its own. A header of the same name in another case has to give
// way to it, and the count of 1 rules out that both are sent side by side.
TEST_F(HttpClientTest, ContentTypeReplacesOneGivenAmongTheHeaders) {
    server.Post("/json", HttpsTestServer::Reply(200, "{}"));
    auto def = HttpRequestDef::PostJson(server.Url("/json"), "{}");
    def.headers = {{"content-type", "text/plain"}};

    SendAndWait(def);

    auto got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].headers.count("Content-Type"), 1u);
    EXPECT_EQ(got[0].headers.find("Content-Type")->second, "application/json");
}

// The status is 204, an answer without a body, so this also shows that success is not tied to 200
// or to received bytes.
TEST_F(HttpClientTest, GetReturnsTheAnswerHeadersWhateverTheirCase) {
    const std::string date = "Tue, 15 Nov 1994 08:12:31 GMT";
    server.Get("/time", HttpsTestServer::Reply(204, "", {{"Date", date}, {"X-Mixed-Case", "v"}}));

    // "localhost" checks the certificate's DNS name as well as its address.
    HttpResponse r = SendAndWait(HttpRequestDef::Get(server.Url("/time", "localhost"), 5));

    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 204);
    EXPECT_EQ(r.headers.Get("date"), date);
    EXPECT_EQ(r.headers.Get("DATE"), date);
    EXPECT_EQ(r.headers.Get("x-mixed-case"), "v");
}

// libcurl passes on the headers of each answer in turn, the 302 first. The client has to drop
// those when the next answer begins, or X-Hop and Location would be left among the headers of the
// final one.
TEST_F(HttpClientTest, RedirectKeepsOnlyTheFinalAnswersHeaders) {
    server.Get("/old", HttpsTestServer::Reply(302, "", {{"Location", "/new"}, {"X-Hop", "1"}}));
    server.Get("/new", HttpsTestServer::Reply(200, "here", {{"X-Final", "1"}}));

    HttpResponse r = SendAndWait(HttpRequestDef::Get(server.Url("/old")));

    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "here");
    EXPECT_TRUE(r.headers.Has("X-Final"));
    EXPECT_FALSE(r.headers.Has("X-Hop"));
    EXPECT_FALSE(r.headers.Has("Location"));
}

TEST_F(HttpClientTest, PictureDownloadKeepsEveryByte) {
    // 64 rounds of all 256 byte values make 16,384 bytes. NUL and line breaks are among them, so a
    // body treated as a C string or as text would come back different.
    std::string png;
    for (int round = 0; round < 64; ++round)
        for (int b = 0; b < 256; ++b) png += static_cast<char>(b);
    server.Get("/icon.png", HttpsTestServer::Reply(200, png, {}, "image/png"));

    HttpResponse r = SendAndWait(HttpRequestDef::Get(server.Url("/icon.png")));

    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.headers.Get("Content-Type"), "image/png");
    EXPECT_EQ(r.body, png);
}

// ---- Failures: ok = false with a clear error, delivered by Poll, never thrown.

struct FailureCase {
    // Becomes part of the test's name, where gtest accepts only letters, digits and underscores
    // and needs each name to be unique in the suite.
    const char* name;
    // Registers what the server does and returns the request to send.
    std::function<HttpRequestDef(HttpsTestServer&)> setUp;
    std::vector<int> curlCodes;  // any of these
    // 0 where no answer arrived.
    long status;
    const char* errorText;  // part of the error
    const char* body;       // what arrived all the same
};

// gtest builds the fixture anew for each case, so the routes and requests of one case do not show
// up in the next.
class HttpClientFailure : public HttpClientTest, public testing::WithParamInterface<FailureCase> {};

// Follows one request from Send to its callback. Even one that is refused before it reaches the
// network must not fail inside Send: it is still unfinished afterwards and ends in Poll like the
// others, so callers have one way of learning of a failure.
TEST_P(HttpClientFailure, EndsNotOkWithAReadableError) {
    const FailureCase& c = GetParam();
    int calls = 0;
    HttpResponse seen;
    // setUp runs before Send is entered, so the route is there when the request goes out. The
    // callback copies the response, as the reference is not to be relied on after the call.
    auto req = client.Send(c.setUp(server), [&](const HttpResponse& r) {
        ++calls;
        seen = r;
    });
    EXPECT_FALSE(req->done()) << "completions come from Poll only";
    EXPECT_EQ(calls, 0);

    ASSERT_TRUE(PollUntil(client, [&] { return req->done(); }));

    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(seen.ok);
    // Failing and being cancelled are separate ends, and a failure must not look like the caller's
    // own doing.
    EXPECT_FALSE(req->cancelled());
    EXPECT_EQ(seen.status, c.status);
    EXPECT_THAT(c.curlCodes, testing::Contains(seen.curlCode)) << seen.error;
    EXPECT_THAT(seen.error, testing::HasSubstr(c.errorText));
    EXPECT_EQ(seen.body, c.body);
    // The handle and the callback have to tell the same story.
    EXPECT_EQ(req->response().error, seen.error);
}

// Takes the address of a server that ran a moment ago and has been stopped, so the port is one the
// system handed out and nobody listens on it now. A fixed port number might be in use on some
// machine.
std::string UnusedPortUrl() {
    HttpsTestServer gone;
    std::string url = gone.Url("/nobody");
    gone.Stop();
    return url;
}

INSTANTIATE_TEST_SUITE_P(
    Transport, HttpClientFailure,
    testing::Values(
        // name, server set-up and request, curl codes, status, error text, body
        FailureCase{"TimeOut",
                    [](HttpsTestServer& s) {
                        // The server holds its answer for 2 s and the request allows 1 s, so the
                        // request's own limit ends it first.
                        s.Post("/slow", s.Slow(2s, HttpsTestServer::Reply(200, "{}")));
                        return HttpRequestDef::PostJson(s.Url("/slow"), "{}", 1.0);
                    },
                    {CURLE_OPERATION_TIMEDOUT},
                    0,
                    "timed out",
                    ""},
        FailureCase{"ConnectionClosedWithoutAnswer",
                    [](HttpsTestServer& s) {
                        // Which code libcurl reports depends on the point at which it notices the
                        // closed connection, hence the list of three.
                        s.Post("/drop", HttpsTestServer::CloseConnection());
                        return HttpRequestDef::PostJson(s.Url("/drop"), "{}", 5.0);
                    },
                    {CURLE_GOT_NOTHING, CURLE_RECV_ERROR, CURLE_SSL_CONNECT_ERROR},
                    0,
                    "",
                    ""},
        FailureCase{"ErrorStatus",
                    [](HttpsTestServer& s) {
                        // The transfer itself succeeds, so the curl code is CURLE_OK. The status
                        // alone makes this a failure, and the body still reaches the caller, who
                        // may need the server's explanation.
                        s.Post("/busy", HttpsTestServer::Reply(503, "busy"));
                        return HttpRequestDef::PostJson(s.Url("/busy"), "{}");
                    },
                    {CURLE_OK},
                    503,
                    "HTTP 503",
                    "busy"},
        FailureCase{"UnreachableHost",
                    [](HttpsTestServer&) { return HttpRequestDef::Get(UnusedPortUrl(), 5.0); },
                    {CURLE_COULDNT_CONNECT},
                    0,
                    "connect",
                    ""},
        FailureCase{"NotAWebAddress",
                    [](HttpsTestServer&) { return HttpRequestDef::Get("file:///etc/hostname"); },
                    {CURLE_UNSUPPORTED_PROTOCOL},
                    0,
                    "file",
                    ""},
        FailureCase{"HeaderValueWithLineBreak",
                    [](HttpsTestServer& s) {
                        // The line break in the value would begin a second header. The client
                        // turns the request down before any transfer, so the status and the curl
                        // code both stay 0.
                        auto def = HttpRequestDef::PostJson(s.Url("/json"), "{}");
                        def.headers = {{"X-Name", "a\r\nX-Injected: 1"}};
                        return def;
                    },
                    {CURLE_OK},
                    0,
                    "invalid header",
                    ""}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Here the line break is in the header's name, where the case above has it in the value. The
// caller's error is not enough: the server's count shows that nothing was sent.
TEST_F(HttpClientTest, RefusedHeaderNeverReachesTheServer) {
    auto def = HttpRequestDef::PostJson(server.Url("/json"), "{}");
    def.headers = {{"X-Name\r\nX-Injected", "1"}};
    auto req = client.Send(def);
    PollUntil(client, [&] { return req->done(); });
    // Goes on polling after the request has ended, so that something sent late would still be
    // counted.
    PollFor(client, 50ms);
    EXPECT_EQ(server.RequestCount(), 0u);
}

// ---- Over https only: nothing goes out in clear text, and a POST goes out once.

constexpr const char* kLoginBody = R"({"email":"a@b.c","password":"hunter2"})";

// An address or redirect that must not be followed, and how far the request may get. reachedServer
// is 0 when the first address is refused outright, and 1 when the https server answers with a
// redirect and the request ends there.
struct HttpsOnlyCase {
    const char* name;
    // Registers what the https server does and returns the request to send; `clear`
    // stands for every plain http:// address.
    std::function<HttpRequestDef(HttpsTestServer&, testsupport::ClearTextListener& clear)> setUp;
    size_t reachedServer;  // requests the https server saw
    const char* errorText;
};

class HttpClientHttpsOnly : public HttpClientTest,
                            public testing::WithParamInterface<HttpsOnlyCase> {
  protected:
    // Counts connections and bytes separately, so a connection that was opened but carried nothing
    // is noticed too.
    testsupport::ClearTextListener clear;
};

// An error at the caller does not prove that nothing left the process, so the counts at both
// servers are read as well, after another 50 ms of polling for anything late.
TEST_P(HttpClientHttpsOnly, FailsAndSendsNothingInClearText) {
    const HttpsOnlyCase& c = GetParam();
    int calls = 0;
    HttpResponse seen;
    auto req = client.Send(c.setUp(server, clear), [&](const HttpResponse& r) {
        ++calls;
        seen = r;
    });
    ASSERT_TRUE(PollUntil(client, [&] { return req->done(); }));
    PollFor(client, 50ms);

    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(seen.ok);
    EXPECT_THAT(seen.error, testing::HasSubstr(c.errorText));
    EXPECT_EQ(server.RequestCount(), c.reachedServer);
    EXPECT_EQ(clear.Connections(), 0u);
    EXPECT_EQ(clear.BytesReceived(), 0u);
}

// Cuts off everything up to the end of the separator, which is 3 characters long. The address must
// contain one: without it find gives npos, and npos + 3 wraps round to 2.
std::string WithoutScheme(const std::string& url) {
    return url.substr(url.find("://") + 3);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HttpClientHttpsOnly,
    testing::Values(
        // name, server set-up and request, requests at the https server, error text
        HttpsOnlyCase{"PlainHttpPost",
                      [](HttpsTestServer&, testsupport::ClearTextListener& clear) {
                          // Carries a whole login, so that anything sent would show in the
                          // listener's byte count.
                          return HttpRequestDef::PostJson(clear.Url("/login"), kLoginBody, 5.0);
                      },
                      0, "only https:// addresses"},
        HttpsOnlyCase{"PlainHttpGet",
                      [](HttpsTestServer&, testsupport::ClearTextListener& clear) {
                          return HttpRequestDef::Get(clear.Url("/icon.png"), 5.0);
                      },
                      0, "only https:// addresses"},
        // libcurl alone would take an address without a scheme for http.
        HttpsOnlyCase{"NoSchemePost",
                      [](HttpsTestServer&, testsupport::ClearTextListener& clear) {
                          return HttpRequestDef::PostJson(WithoutScheme(clear.Url("/login")),
                                                          kLoginBody, 5.0);
                      },
                      0, "only https:// addresses"},
        HttpsOnlyCase{"NoSchemeGet",
                      [](HttpsTestServer&, testsupport::ClearTextListener& clear) {
                          // A name before a colon has the form of a scheme, so localhost with a
                          // port could be taken for an address of a scheme called localhost. It
                          // must be refused like the numeric form above.
                          return HttpRequestDef::Get(
                              "localhost:" + std::to_string(clear.Port()) + "/icon.png", 5.0);
                      },
                      0, "only https:// addresses"},
        HttpsOnlyCase{"PostRedirectedToHttp",
                      [](HttpsTestServer& s, testsupport::ClearTextListener& clear) {
                          // 307 asks for the same method and body at the new address, so following
                          // it would send the login in clear text.
                          s.Post("/login", HttpsTestServer::Reply(
                                               307, "", {{"Location", clear.Url("/login")}}));
                          return HttpRequestDef::PostJson(s.Url("/login"), kLoginBody, 5.0);
                      },
                      1, "HTTP 307 Temporary Redirect: redirect to http://127.0.0.1:"},
        // Not even to https: the body goes to the address it was meant for only.
        HttpsOnlyCase{"PostRedirectedToHttps",
                      [](HttpsTestServer& s, testsupport::ClearTextListener&) {
                          // 308 keeps the method and body as 307 does, but for good.
                          s.Post("/login", HttpsTestServer::Reply(
                                               308, "", {{"Location", s.Url("/elsewhere")}}));
                          // Would answer the repeated POST with success, so a redirect that was
                          // followed shows up as an ok response and as a second request.
                          s.Post("/elsewhere", HttpsTestServer::Reply(200, "{}"));
                          return HttpRequestDef::PostJson(s.Url("/login"), kLoginBody, 5.0);
                      },
                      1, "not followed (a POST is never sent again elsewhere)"},
        HttpsOnlyCase{"GetRedirectedToHttp",
                      [](HttpsTestServer& s, testsupport::ClearTextListener& clear) {
                          // A GET may follow a redirect, as an earlier test shows, but the next
                          // address is held to the same rule as the first.
                          s.Get("/icon.png", HttpsTestServer::Reply(
                                                 302, "", {{"Location", clear.Url("/icon.png")}}));
                          return HttpRequestDef::Get(s.Url("/icon.png"), 5.0);
                      },
                      1, "refused, only https:// addresses are allowed"}),
    [](const testing::TestParamInfo<HttpsOnlyCase>& info) { return std::string(info.param.name); });

// The scheme is compared without regard to case and has to be followed by a host: the bare scheme
// is refused, and so is an address that begins with two slashes.
TEST(HttpAddress, OnlyWellFormedHttpsAddressesAreSent) {
    struct Case {
        const char* url;
        bool https;
    };
    const std::vector<Case> cases = {
        // address, may be sent
        {"https://pay.example/hpay/config", true},
        {"https://user:pw@127.0.0.1:8443/p?q=1#f", true},
        {"HTTPS://pay.example/", true},
        {"http://pay.example/hpay/config", false},
        {"pay.example/hpay/config", false},
        {"//pay.example/hpay/config", false},
        {"https://", false},
        {"ftp://pay.example/", false},
        {"file:///etc/hostname", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::HttpAddress::IsHttps(c.url), c.https) << c.url;
    // What libcurl would see ends at the NUL.
    EXPECT_FALSE(platform::HttpAddress::IsHttps(std::string("https://a.example/\0x", 20)));
}

// Scheme, host, port and path remain; the parts that may carry credentials are cut, also when the
// scheme is missing. An address that cannot be taken apart is replaced by its length, because
// there is no telling which part of it is private: the one with the open bracket has 8 + 4 = 12
// bytes.
TEST(HttpAddress, LoggedWithoutUserInfoQueryOrFragment) {
    struct Case {
        std::string url;
        std::string logged;
    };
    const std::vector<Case> cases = {
        // address, as logged
        {"https://user:pw@pay.example:8443/hpay/login?token=t#frag",
         "https://pay.example:8443/hpay/login"},
        {"http://pay.example/a/b?sig=1", "http://pay.example/a/b"},
        {"file:///etc/hostname", "file:///etc/hostname"},
        {"user:pw@pay.example/login?k=v", "pay.example/login"},
        {"pay.example:8443", "pay.example:8443/"},
        {"https://[::1", "(unreadable address, 12 bytes)"},
        {"", "(unreadable address, 0 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::HttpAddress::ForLog(c.url), c.logged) << c.url;
}

// ---- Answers are capped by net.max_answer_bytes: the transfer stops, the request fails.

// Peak resident memory of this process since the last ResetPeakMemory (Linux).
size_t PeakResidentBytes() {
    // VmHWM is the kernel's high-water mark of resident memory, given in kB. The label takes 6
    // characters; stoul skips the blanks after it and stops at the unit, and the factor 1024 turns
    // the number into bytes. Where the file or the line does not exist the result is 0, so a
    // difference of two readings is 0 as well.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
    return 0;
}

void ResetPeakMemory() {
    // Writing 5 makes Linux set the high-water mark back to the current resident size. The unnamed
    // stream is flushed and closed at the end of the statement, so the reset has been made on
    // return.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A body size set against a limit. Both ways of sending are needed, because an announced length
// can be refused from the headers alone, while a chunked body has to be counted as it arrives.
struct LimitCase {
    const char* name;
    int64_t limit;  // net.max_answer_bytes; 0 keeps the shipped value
    platform::HttpMethod method;
    uint64_t bodyBytes;
    bool announceLength;  // Content-Length, or a chunked body
    bool ok;
};

class HttpClientAnswerLimit : public HttpClientTest, public testing::WithParamInterface<LimitCase> {
  protected:
    // An override replaces the base version, so that one has to be called here; without it the
    // client would not know the server's CA and the requests would fail for the wrong reason.
    void SetUp() override {
        HttpClientTest::SetUp();
        shipped_ = platform::Config::GetInt("net.max_answer_bytes");
    }
    // Undoes SetUp in reverse order. As it runs after a failed assertion too, a limit of a few KiB
    // cannot reach the tests that follow.
    void TearDown() override {
        platform::Config::SetInt("net.max_answer_bytes", shipped_);
        HttpClientTest::TearDown();
    }

  private:
    int64_t shipped_ = 0;
};

// The small cases use a limit of 64 KiB, or 65,536 bytes: a body of 32 KiB arrives whole, one of
// 96 KiB fails. The huge cases leave the shipped limit in place and also check that the transfer
// is broken off early and that memory does not grow with the answer.
TEST_P(HttpClientAnswerLimit, StopsTheTransferAtTheLimit) {
    const LimitCase& c = GetParam();
    if (c.limit > 0) platform::Config::SetInt("net.max_answer_bytes", c.limit);
    // Shared between the handler that streams the body and the test that watches its progress, so
    // it lasts as long as either needs it.
    auto stats = std::make_shared<HttpsTestServer::StreamStats>();
    const auto answer = HttpsTestServer::Stream(c.bodyBytes, c.announceLength, stats);
    const bool post = c.method == platform::HttpMethod::Post;
    if (post)
        server.Post("/answer", answer);
    else
        server.Get("/answer", answer);
    // Without the reset a higher peak from an earlier test would hide any growth in this one.
    ResetPeakMemory();
    const size_t before = PeakResidentBytes();

    HttpResponse r = SendAndWait(post ? HttpRequestDef::PostJson(server.Url("/answer"), "{}")
                                      : HttpRequestDef::Get(server.Url("/answer")));

    // The peak can only rise between two resets, so this unsigned difference does not wrap.
    const size_t grown = PeakResidentBytes() - before;
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (c.ok) {
        EXPECT_EQ(r.body.size(), c.bodyBytes);
    } else {
        // The same code is expected for announced and chunked answers, so callers need not tell
        // the two apart.
        EXPECT_EQ(r.curlCode, CURLE_FILESIZE_EXCEEDED);
        EXPECT_THAT(r.error, testing::HasSubstr("larger than the limit"));
        EXPECT_THAT(r.error, testing::HasSubstr("net.max_answer_bytes"));
        EXPECT_TRUE(r.body.empty()) << r.body.size() << " bytes kept";
        // The server learns that nobody reads on: far less than the answer left it.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        // The server may learn of the closed connection only when a later write fails, so its end
        // is awaited, for 10 s at most.
        while (!stats->ended && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        EXPECT_TRUE(stats->ended);
        // Holds for the huge answers only: 100 MiB are 104,857,600 bytes, and of 150,000,000 less
        // than 37,500,000 may have gone out. An answer of 96 KiB could fit into the socket buffers
        // whole, where the count would say nothing.
        if (c.bodyBytes > (uint64_t{100} << 20)) {
            EXPECT_LT(stats->sent, c.bodyBytes / 4);
        }
    }
    // The bound lies below the size of the huge answers, so a client that collected one completely
    // before refusing it would go past it.
    EXPECT_LT(grown, size_t{100} << 20) << "the answer was held in memory";
}

// Has to exceed both the shipped limit and the 100 MiB marks in the test above; with a smaller
// value the huge cases would prove nothing.
constexpr uint64_t kHugeAnswer = 150'000'000;

INSTANTIATE_TEST_SUITE_P(
    Sizes, HttpClientAnswerLimit,
    testing::Values(
        // name, limit, method, body bytes, Content-Length sent, ok
        LimitCase{"WithinTheLimit", 64 << 10, platform::HttpMethod::Get, 32 << 10, true, true},
        LimitCase{"ChunkedWithinTheLimit", 64 << 10, platform::HttpMethod::Post, 32 << 10, false,
                  true},
        LimitCase{"AnnouncedBeyondTheLimit", 64 << 10, platform::HttpMethod::Get, 96 << 10, true,
                  false},
        LimitCase{"ChunkedBeyondTheLimit", 64 << 10, platform::HttpMethod::Post, 96 << 10, false,
                  false},
        LimitCase{"HugeAnnouncedUnderTheShippedLimit", 0, platform::HttpMethod::Get, kHugeAnswer,
                  true, false},
        LimitCase{"HugeChunkedUnderTheShippedLimit", 0, platform::HttpMethod::Post, kHugeAnswer,
                  false, false}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Zero does not stand for "no limit". Zero and negative values end the request with an error that
// names the setting, before anything reaches the server.
TEST_F(HttpClientTest, LimitThatIsNoPositiveNumberFailsTheRequestUnsent) {
    const int64_t shipped = platform::Config::GetInt("net.max_answer_bytes");
    server.Get("/ping", HttpsTestServer::Reply(200, "pong"));
    for (int64_t limit : {int64_t{0}, int64_t{-1}}) {
        platform::Config::SetInt("net.max_answer_bytes", limit);
        HttpResponse r = SendAndWait(HttpRequestDef::Get(server.Url("/ping")));
        EXPECT_FALSE(r.ok);
        EXPECT_THAT(r.error, testing::HasSubstr("net.max_answer_bytes must be a positive number"));
    }
    // Put back by hand, as this fixture restores only the CA file. The checks in the loop do not
    // leave the test when they fail, so this line is reached.
    platform::Config::SetInt("net.max_answer_bytes", shipped);
    EXPECT_EQ(server.RequestCount(), 0u);
}

// ---- Certificates: always verified; net.ca_file adds trust, never removes it.

enum class ExtraCa { None, ServerCa, MissingFile, NotPem, Device, TooLarge };

// Points net.ca_file at a file of that kind made in dir.
void SetExtraCa(ExtraCa extra, const HttpsTestServer& server, const testsupport::TempDir& dir) {
    // There is no default, so a compiler can warn when a kind is added to the enum and not handled
    // here.
    switch (extra) {
        case ExtraCa::None:
            break;
        case ExtraCa::ServerCa:
            TrustExtraCa(server.CaFile());
            break;
        case ExtraCa::MissingFile:
            // Only the path is formed; nothing creates the file.
            TrustExtraCa(dir.path() / "absent.pem");
            break;
        case ExtraCa::NotPem:
            // The first line is that of a real certificate, but what follows is not Base64 and has
            // no end line, so a look at the first line alone would not find the mistake.
            std::ofstream(dir.path() / "junk.pem") << "-----BEGIN CERTIFICATE-----\n%%%\n";
            TrustExtraCa(dir.path() / "junk.pem");
            break;
        case ExtraCa::Device:
            // Endless: read whole it would take all the memory there is.
            TrustExtraCa("/dev/zero");
            break;
        case ExtraCa::TooLarge:
            // 8 GB that take no disk (a sparse file).
            std::ofstream(dir.path() / "huge.pem");
            // The line above creates the file empty and closes it; this only sets its length. The
            // wide type is needed, as 8 << 30 is 8,589,934,592 and does not fit a 32-bit int.
            std::filesystem::resize_file(dir.path() / "huge.pem", uintmax_t{8} << 30);
            TrustExtraCa(dir.path() / "huge.pem");
            break;
    }
}

struct TrustCase {
    const char* name;
    HttpsTestServer::Trust trust;
    ExtraCa extra;
    bool ok;
    const char* problem;  // what CaFileProblem and the warning say; "" when fine
};

// Based on HttpTest, not HttpClientTest, because each case chooses its own server certificate and
// CA file and would have to undo the ready-made ones.
class HttpClientTrust : public HttpTest, public testing::WithParamInterface<TrustCase> {};

// Sets up a server and the extra CA file as the case asks, fetches one small page, and checks two
// things apart from each other: whether the certificate was accepted, and whether a problem with
// the file was reported.
TEST_P(HttpClientTrust, VerifiesTheServerCertificate) {
    const TrustCase& c = GetParam();
    HttpsTestServer server(c.trust);
    server.Get("/ping", HttpsTestServer::Reply(200, "pong"));
    testsupport::TempDir dir;
    SetExtraCa(c.extra, server, dir);
    // Starts before the client is built, so a message is caught whether the file is read at
    // construction or with the first request.
    testsupport::LogCapture log;
    HttpClient client;
    auto req = client.Send(HttpRequestDef::Get(server.Url("/ping"), 5.0));
    ASSERT_TRUE(PollUntil(client, [&] { return req->done(); }));

    const HttpResponse& r = req->response();
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (c.ok) {
        EXPECT_EQ(r.body, "pong");
    } else {
        // The connection fails before any HTTP is exchanged, so there is neither a status nor a
        // body. The exact curl code is left open, since it can differ between TLS libraries.
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.curlCode, CURLE_OK);
        EXPECT_EQ(r.body, "");
        EXPECT_FALSE(r.error.empty());
    }
    // Asked of the class, not of this client, so it judges the current setting by itself. It has
    // to give the same reason as the log.
    const std::string problem = HttpClient::CaFileProblem();
    if (*c.problem) {
        EXPECT_TRUE(log.ContainsError("net.ca_file"));
        EXPECT_TRUE(log.ContainsError(c.problem));
        EXPECT_THAT(problem, testing::HasSubstr("net.ca_file"));
        EXPECT_THAT(problem, testing::HasSubstr(c.problem));
    } else {
        // A refused certificate is not a fault of the file: SignedByAnotherCa fails its request
        // although its CA file can be read, and must not be reported as a settings problem.
        EXPECT_EQ(problem, "");
    }
}

// Only the first case succeeds, because only there is the CA of the server's certificate supplied.
// The cases with an unusable file fail for want of that CA, not because of the file as such;
// HttpClientBadExtraCa below shows the difference.
INSTANTIATE_TEST_SUITE_P(
    Certificates, HttpClientTrust,
    testing::Values(
        // name, server certificate, net.ca_file, request succeeds, problem
        TrustCase{"ExtraCaTrusted", HttpsTestServer::Trust::Trusted, ExtraCa::ServerCa, true, ""},
        TrustCase{"SystemStoreOnly", HttpsTestServer::Trust::Trusted, ExtraCa::None, false, ""},
        TrustCase{"SignedByAnotherCa", HttpsTestServer::Trust::Untrusted, ExtraCa::ServerCa, false,
                  ""},
        TrustCase{"ExtraCaFileMissing", HttpsTestServer::Trust::Trusted, ExtraCa::MissingFile,
                  false, "No such file"},
        TrustCase{"ExtraCaFileNotPem", HttpsTestServer::Trust::Trusted, ExtraCa::NotPem, false,
                  "not a list of PEM certificates"},
        TrustCase{"ExtraCaIsADevice", HttpsTestServer::Trust::Trusted, ExtraCa::Device, false,
                  "not a regular file"},
        TrustCase{"ExtraCaTooLarge", HttpsTestServer::Trust::Trusted, ExtraCa::TooLarge, false,
                  "larger than 4194304 bytes"}),
    [](const testing::TestParamInfo<TrustCase>& info) { return std::string(info.param.name); });

// The CA file of one server is given to the client as its system store, so the result does not
// depend on the machine. The second server is refused until the setting names its CA, and after
// that both must be reachable.
TEST_F(HttpTest, ExtraCaIsTrustedOnTopOfTheSystemStore) {
    HttpsTestServer inSystemStore;
    HttpsTestServer development;
    inSystemStore.Get("/ping", HttpsTestServer::Reply(200, "system"));
    development.Get("/ping", HttpsTestServer::Reply(200, "development"));
    HttpClient client(HttpClientDef{inSystemStore.CaFile().string()});

    // Returns a copy: a lambda without a stated return type drops the reference, so the response
    // outlives the request handle.
    auto fetch = [&](HttpsTestServer& server) {
        auto req = client.Send(HttpRequestDef::Get(server.Url("/ping"), 5.0));
        EXPECT_TRUE(PollUntil(client, [&] { return req->done(); }));
        return req->response();
    };

    // The state before the setting is made. Without it, the success of the second server further
    // down could be due to a client that accepts any certificate.
    EXPECT_TRUE(fetch(inSystemStore).ok);
    EXPECT_FALSE(fetch(development).ok);

    // Changed while the client lives and after it has sent requests, so the client has to notice
    // the new value. The first server is fetched again to show that the extra file did not replace
    // the store.
    TrustExtraCa(development.CaFile());
    HttpResponse system = fetch(inSystemStore);
    HttpResponse dev = fetch(development);
    EXPECT_EQ(system.body, "system") << system.error;
    EXPECT_EQ(dev.body, "development") << dev.error;
}

// A broken extra bundle is a settings mistake: it is reported and ignored, and the
// servers of the system store stay reachable.
class HttpClientBadExtraCa : public HttpTest, public testing::WithParamInterface<ExtraCa> {};

// The same unusable files as above, but here the server's CA is in the client's system store, so
// the request has to succeed while the error is still logged.
TEST_P(HttpClientBadExtraCa, LeavesTheSystemStoreTrusted) {
    HttpsTestServer inSystemStore;
    inSystemStore.Get("/ping", HttpsTestServer::Reply(200, "system"));
    testsupport::TempDir dir;
    SetExtraCa(GetParam(), inSystemStore, dir);
    testsupport::LogCapture log;
    HttpClient client(HttpClientDef{inSystemStore.CaFile().string()});

    auto req = client.Send(HttpRequestDef::Get(inSystemStore.Url("/ping"), 5.0));
    ASSERT_TRUE(PollUntil(client, [&] { return req->done(); }));

    EXPECT_EQ(req->response().body, "system") << req->response().error;
    EXPECT_TRUE(log.ContainsError("net.ca_file"));
}

INSTANTIATE_TEST_SUITE_P(Certificates, HttpClientBadExtraCa,
                         testing::Values(ExtraCa::MissingFile, ExtraCa::NotPem, ExtraCa::Device,
                                         ExtraCa::TooLarge),
                         [](const testing::TestParamInfo<ExtraCa>& info) -> std::string {
                             // The names must be plain words for gtest; the default stands for
                             // TooLarge, the one value left in the list above.
                             switch (info.param) {
                                 case ExtraCa::MissingFile:
                                     return "MissingFile";
                                 case ExtraCa::NotPem:
                                     return "NotPem";
                                 case ExtraCa::Device:
                                     return "Device";
                                 default:
                                     return "TooLarge";
                             }
                         });

// ---- Cancel and destruction mid-transfer.

TEST_F(HttpClientTest, CancelMidTransferEndsTheRequestWithoutACallback) {
    // The answer is held back for 5 s, which leaves ample time to cancel before it comes.
    server.Post("/slow", server.Slow(5s, HttpsTestServer::Reply(200, "{}")));
    server.Post("/json", HttpsTestServer::Reply(200, "fine"));
    int calls = 0;
    auto req = client.Send(HttpRequestDef::PostJson(server.Url("/slow"), "{}"),
                           [&](const HttpResponse&) { ++calls; });
    // Waits until the server has the request. A cancel sent earlier might hit one that has not
    // left yet, which is a different case.
    ASSERT_TRUE(PollUntil(client, [&] { return server.RequestCount() == 1; }));

    req->Cancel();

    // Checked without a Poll in between: Cancel takes effect at once, and the request no longer
    // counts as pending.
    EXPECT_TRUE(req->done());
    EXPECT_TRUE(req->cancelled());
    EXPECT_FALSE(req->response().ok);
    EXPECT_EQ(req->response().error, "cancelled");
    EXPECT_EQ(client.Pending(), 0u);
    // Cancelling twice is allowed and changes nothing. The polling after it gives a late callback
    // the chance to show itself.
    req->Cancel();
    PollFor(client, 100ms);
    EXPECT_EQ(calls, 0);
    // The client carries on.
    EXPECT_EQ(SendAndWait(HttpRequestDef::PostJson(server.Url("/json"), "{}")).body, "fine");
}

// Two requests can finish in the same Poll, so the second may be complete and waiting for its
// callback when the first one cancels it. Even then its callback must not run.
TEST_F(HttpClientTest, CancelFromAnotherCallbackSkipsItsCallback) {
    server.Post("/json", HttpsTestServer::Reply(200, "{}"));
    std::vector<int> delivered;
    // Declared ahead of both Sends, as each callback uses the other handle. Callbacks come from
    // Poll only, so both handles are set by the time one runs.
    std::shared_ptr<platform::HttpRequest> first, second;
    // Whichever is delivered first cancels the other, finished or not.
    first =
        client.Send(HttpRequestDef::PostJson(server.Url("/json"), "{}"), [&](const HttpResponse&) {
            delivered.push_back(1);
            second->Cancel();
        });
    second =
        client.Send(HttpRequestDef::PostJson(server.Url("/json"), "{}"), [&](const HttpResponse&) {
            delivered.push_back(2);
            first->Cancel();
        });
    ASSERT_TRUE(PollUntil(client, [&] { return first->done() && second->done(); }));
    PollFor(client, 50ms);
    ASSERT_EQ(delivered.size(), 1u);
    // Picks the request whose callback did not run. Which of the two that is depends on the order
    // of the answers, so the test accepts either.
    EXPECT_TRUE((delivered[0] == 1 ? second : first)->cancelled());
    EXPECT_TRUE((delivered[0] == 1 ? first : second)->response().ok);
}

TEST_F(HttpTest, DestroyingTheClientCancelsWhatRuns) {
    HttpsTestServer server;
    TrustExtraCa(server.CaFile());
    server.Post("/slow", server.Slow(5s, HttpsTestServer::Reply(200, "{}")));
    int calls = 0;
    // Held by a pointer, so that the test decides when the client goes while the server and both
    // handles remain.
    auto client = std::make_unique<HttpClient>();
    auto a = client->Send(HttpRequestDef::PostJson(server.Url("/slow"), "{}"),
                          [&](const HttpResponse&) { ++calls; });
    auto b = client->Send(HttpRequestDef::PostJson(server.Url("/slow"), "{}"),
                          [&](const HttpResponse&) { ++calls; });
    // Both requests have to be at the server, so that the client is destroyed with two transfers
    // under way.
    ASSERT_TRUE(PollUntil(*client, [&] { return server.RequestCount() == 2; }));

    client.reset();

    // The handles are shared with the caller and can still be read; they must show a definite end,
    // since no Poll will ever finish them.
    EXPECT_TRUE(a->done() && a->cancelled());
    EXPECT_TRUE(b->done() && b->cancelled());
    a->Cancel();  // the handle outlives its client
    EXPECT_EQ(calls, 0);
}

// Four requests share one client, and whichever callback runs first destroys it. The others must
// end without a callback, even if their answers have already arrived.
TEST_F(HttpTest, ClientMayBeDestroyedInsideItsCallback) {
    HttpsTestServer server;
    TrustExtraCa(server.CaFile());
    server.Post("/json", HttpsTestServer::Reply(200, "{}"));
    auto client = std::make_unique<HttpClient>();
    int calls = 0;
    std::vector<std::shared_ptr<platform::HttpRequest>> reqs;
    for (int i = 0; i < 4; ++i) {
        reqs.push_back(client->Send(HttpRequestDef::PostJson(server.Url("/json"), "{}"),
                                    [&](const HttpResponse&) {
                                        ++calls;
                                        // Runs inside the client's own Poll, which therefore must
                                        // not touch the client's members once the callback has
                                        // returned.
                                        client.reset();
                                    }));
    }
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // The pointer is tested before each Poll, because the callback empties it.
    while (client && std::chrono::steady_clock::now() < deadline) {
        client->Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(client);
    // A second call would mean that Poll went on delivering after its client was gone.
    EXPECT_EQ(calls, 1);
    // No handle may be left unfinished, or its owner would wait for it without end.
    for (auto& r : reqs) EXPECT_TRUE(r->done());
}

// ---- Many at once, all through Poll, all on the polling thread.

TEST_F(HttpClientTest, ManyParallelRequestsCompleteThroughPoll) {
    // The server returns each body unchanged, so every answer can be matched to its request.
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        std::this_thread::sleep_for(50ms);  // keeps them in flight together
        res.set_content(req.body, "text/plain");
    });
    constexpr int kCount = 24;
    // Filled by index, so the answers may come in any order, and an answer delivered to the wrong
    // request shows as a wrong body.
    std::vector<int> calls(kCount, 0);
    std::vector<std::string> bodies(kCount);
    std::vector<std::shared_ptr<platform::HttpRequest>> reqs;
    const auto mainThread = std::this_thread::get_id();
    bool offThread = false;
    for (int i = 0; i < kCount; ++i) {
        // The index is captured by value, as the loop variable has moved on when the callback
        // runs; the vectors are captured by reference and outlive the polling.
        reqs.push_back(
            client.Send(HttpRequestDef::PostJson(server.Url("/echo"), "body-" + std::to_string(i)),
                        [&, i](const HttpResponse& r) {
                            ++calls[i];
                            bodies[i] = r.body;
                            offThread = offThread || std::this_thread::get_id() != mainThread;
                        }));
    }
    // Send completes nothing by itself, so all 24 still count as pending, however fast the server
    // is.
    EXPECT_EQ(client.Pending(), static_cast<size_t>(kCount));

    ASSERT_TRUE(PollUntil(client, [&] {
        for (auto& r : reqs)
            if (!r->done()) return false;
        return true;
    }));

    EXPECT_FALSE(offThread);
    EXPECT_EQ(client.Pending(), 0u);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(calls[i], 1) << i;
        EXPECT_EQ(bodies[i], "body-" + std::to_string(i));
    }
}

// ---- Logging: method, address without query, status and time; nothing else.

TEST_F(HttpClientTest, LogsNeitherHeadersNorBodyNorQueryNorUserInfo) {
    server.Post("/echo", HttpsTestServer::Reply(200, "answer-secret"));
    testsupport::LogCapture log;
    std::string url = server.Url("/echo?token=query-secret#frag-secret");
    // Inserted in front of the host, which is where an address carries a user name and password.
    // The request has to work with them all the same.
    url.insert(url.find("127.0.0.1"), "user:pass-secret@");
    auto def = HttpRequestDef::PostJson(url, R"({"password":"body-secret"})");
    def.headers = {{"X-Key", "header-secret"}};

    EXPECT_TRUE(SendAndWait(def).ok);

    const std::string expected =
        "HTTP POST https://127.0.0.1:" + std::to_string(server.Port()) + "/echo 200";
    EXPECT_TRUE(log.Contains(expected));
    // Goes through every captured line, not just the one for the request, so a stray message
    // elsewhere would be found too.
    for (auto& line : log.Lines()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(HttpTest, SharedClientResetCancelsItsRequests) {
    HttpsTestServer server;
    TrustExtraCa(server.CaFile());
    server.Post("/slow", server.Slow(5s, HttpsTestServer::Reply(200, "{}")));
    // Sent through the shared client and not polled, so it is certain to be unfinished at the
    // reset.
    auto req = HttpClient::instance().Send(HttpRequestDef::PostJson(server.Url("/slow"), "{}"));

    platform::ClassState::ResetAll();

    EXPECT_TRUE(req->cancelled());
    // The shared client can be asked for again after a reset and starts with nothing pending.
    EXPECT_EQ(HttpClient::instance().Pending(), 0u);
}

}  // namespace
