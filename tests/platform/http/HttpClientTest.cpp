#include "platform/http/HttpClient.h"

#include <chrono>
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
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

void PollFor(HttpClient& client, std::chrono::milliseconds span) {
    PollUntil(
        client, [] { return false; }, span);
}

void TrustExtraCa(const std::filesystem::path& file) {
    platform::Config::SetString("net.ca_file", file.string());
}

// Every test leaves net.ca_file as shipped, whatever its assertions did.
class HttpTest : public testing::Test {
  protected:
    void TearDown() override { platform::Config::SetString("net.ca_file", ""); }
};

// A server whose CA the client trusts through net.ca_file.
class HttpClientTest : public HttpTest {
  protected:
    void SetUp() override { TrustExtraCa(server.CaFile()); }

    HttpResponse SendAndWait(HttpRequestDef def) {
        auto req = client.Send(std::move(def));
        EXPECT_TRUE(PollUntil(client, [&] { return req->done(); }));
        return req->response();
    }

    HttpsTestServer server;
    HttpClient client;
};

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
    EXPECT_EQ(got[0].headers.find("content-type")->second, "application/json");
    EXPECT_EQ(got[0].headers.find("x-trace")->second, "abc");
    EXPECT_EQ(got[0].headers.find("REQ_POST_ID")->second, "0");
    EXPECT_EQ(got[0].headers.count("Expect"), 0u);
}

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
        auto it = got[0].params.find(name);
        ASSERT_NE(it, got[0].params.end()) << name;
        EXPECT_EQ(it->second, value) << name;
    }
}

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
    const char* name;
    // Registers what the server does and returns the request to send.
    std::function<HttpRequestDef(HttpsTestServer&)> setUp;
    std::vector<int> curlCodes;  // any of these
    long status;
    const char* errorText;  // part of the error
    const char* body;       // what arrived all the same
};

class HttpClientFailure : public HttpClientTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(HttpClientFailure, EndsNotOkWithAReadableError) {
    const FailureCase& c = GetParam();
    int calls = 0;
    HttpResponse seen;
    auto req = client.Send(c.setUp(server), [&](const HttpResponse& r) {
        ++calls;
        seen = r;
    });
    EXPECT_FALSE(req->done()) << "completions come from Poll only";
    EXPECT_EQ(calls, 0);

    ASSERT_TRUE(PollUntil(client, [&] { return req->done(); }));

    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(seen.ok);
    EXPECT_FALSE(req->cancelled());
    EXPECT_EQ(seen.status, c.status);
    EXPECT_THAT(c.curlCodes, testing::Contains(seen.curlCode)) << seen.error;
    EXPECT_THAT(seen.error, testing::HasSubstr(c.errorText));
    EXPECT_EQ(seen.body, c.body);
    EXPECT_EQ(req->response().error, seen.error);
}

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
                        s.Post("/slow", s.Slow(2s, HttpsTestServer::Reply(200, "{}")));
                        return HttpRequestDef::PostJson(s.Url("/slow"), "{}", 1.0);
                    },
                    {CURLE_OPERATION_TIMEDOUT},
                    0,
                    "timed out",
                    ""},
        FailureCase{"ConnectionClosedWithoutAnswer",
                    [](HttpsTestServer& s) {
                        s.Post("/drop", HttpsTestServer::CloseConnection());
                        return HttpRequestDef::PostJson(s.Url("/drop"), "{}", 5.0);
                    },
                    {CURLE_GOT_NOTHING, CURLE_RECV_ERROR, CURLE_SSL_CONNECT_ERROR},
                    0,
                    "",
                    ""},
        FailureCase{"ErrorStatus",
                    [](HttpsTestServer& s) {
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
                        auto def = HttpRequestDef::PostJson(s.Url("/json"), "{}");
                        def.headers = {{"X-Name", "a\r\nX-Injected: 1"}};
                        return def;
                    },
                    {CURLE_OK},
                    0,
                    "invalid header",
                    ""}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, RefusedHeaderNeverReachesTheServer) {
    auto def = HttpRequestDef::PostJson(server.Url("/json"), "{}");
    def.headers = {{"X-Name\r\nX-Injected", "1"}};
    auto req = client.Send(def);
    PollUntil(client, [&] { return req->done(); });
    PollFor(client, 50ms);
    EXPECT_EQ(server.RequestCount(), 0u);
}

// ---- Certificates: always verified; net.ca_file adds trust, never removes it.

enum class ExtraCa { None, ServerCa, MissingFile, NotPem };

struct TrustCase {
    const char* name;
    HttpsTestServer::Trust trust;
    ExtraCa extra;
    bool ok;
};

class HttpClientTrust : public HttpTest, public testing::WithParamInterface<TrustCase> {};

TEST_P(HttpClientTrust, VerifiesTheServerCertificate) {
    const TrustCase& c = GetParam();
    HttpsTestServer server(c.trust);
    server.Get("/ping", HttpsTestServer::Reply(200, "pong"));
    testsupport::TempDir dir;
    switch (c.extra) {
        case ExtraCa::None:
            break;
        case ExtraCa::ServerCa:
            TrustExtraCa(server.CaFile());
            break;
        case ExtraCa::MissingFile:
            TrustExtraCa(dir.path() / "absent.pem");
            break;
        case ExtraCa::NotPem:
            std::ofstream(dir.path() / "junk.pem") << "-----BEGIN CERTIFICATE-----\n%%%\n";
            TrustExtraCa(dir.path() / "junk.pem");
            break;
    }
    testsupport::LogCapture log;
    HttpClient client;
    auto req = client.Send(HttpRequestDef::Get(server.Url("/ping"), 5.0));
    ASSERT_TRUE(PollUntil(client, [&] { return req->done(); }));

    const HttpResponse& r = req->response();
    EXPECT_EQ(r.ok, c.ok) << r.error;
    if (c.ok) {
        EXPECT_EQ(r.body, "pong");
    } else {
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.curlCode, CURLE_OK);
        EXPECT_EQ(r.body, "");
        EXPECT_FALSE(r.error.empty());
    }
    if (c.extra == ExtraCa::MissingFile) {
        EXPECT_TRUE(log.ContainsError("net.ca_file"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Certificates, HttpClientTrust,
    testing::Values(
        // name, server certificate, net.ca_file, request succeeds
        TrustCase{"ExtraCaTrusted", HttpsTestServer::Trust::Trusted, ExtraCa::ServerCa, true},
        TrustCase{"SystemStoreOnly", HttpsTestServer::Trust::Trusted, ExtraCa::None, false},
        TrustCase{"SignedByAnotherCa", HttpsTestServer::Trust::Untrusted, ExtraCa::ServerCa, false},
        TrustCase{"ExtraCaFileMissing", HttpsTestServer::Trust::Trusted, ExtraCa::MissingFile,
                  false},
        TrustCase{"ExtraCaFileNotPem", HttpsTestServer::Trust::Trusted, ExtraCa::NotPem, false}),
    [](const testing::TestParamInfo<TrustCase>& info) { return std::string(info.param.name); });

TEST_F(HttpTest, ExtraCaIsTrustedOnTopOfTheSystemStore) {
    HttpsTestServer inSystemStore;
    HttpsTestServer development;
    inSystemStore.Get("/ping", HttpsTestServer::Reply(200, "system"));
    development.Get("/ping", HttpsTestServer::Reply(200, "development"));
    HttpClient client(HttpClientDef{inSystemStore.CaFile().string()});

    auto fetch = [&](HttpsTestServer& server) {
        auto req = client.Send(HttpRequestDef::Get(server.Url("/ping"), 5.0));
        EXPECT_TRUE(PollUntil(client, [&] { return req->done(); }));
        return req->response();
    };

    EXPECT_TRUE(fetch(inSystemStore).ok);
    EXPECT_FALSE(fetch(development).ok);

    TrustExtraCa(development.CaFile());
    HttpResponse system = fetch(inSystemStore);
    HttpResponse dev = fetch(development);
    EXPECT_EQ(system.body, "system") << system.error;
    EXPECT_EQ(dev.body, "development") << dev.error;
}

// A broken extra bundle is a settings mistake: it is reported and ignored, and the
// servers of the system store stay reachable.
class HttpClientBadExtraCa : public HttpTest, public testing::WithParamInterface<ExtraCa> {};

TEST_P(HttpClientBadExtraCa, LeavesTheSystemStoreTrusted) {
    HttpsTestServer inSystemStore;
    inSystemStore.Get("/ping", HttpsTestServer::Reply(200, "system"));
    testsupport::TempDir dir;
    if (GetParam() == ExtraCa::MissingFile) {
        TrustExtraCa(dir.path() / "absent.pem");
    } else {
        std::ofstream(dir.path() / "junk.pem") << "-----BEGIN CERTIFICATE-----\n%%%\n";
        TrustExtraCa(dir.path() / "junk.pem");
    }
    testsupport::LogCapture log;
    HttpClient client(HttpClientDef{inSystemStore.CaFile().string()});

    auto req = client.Send(HttpRequestDef::Get(inSystemStore.Url("/ping"), 5.0));
    ASSERT_TRUE(PollUntil(client, [&] { return req->done(); }));

    EXPECT_EQ(req->response().body, "system") << req->response().error;
    EXPECT_TRUE(log.ContainsError("net.ca_file"));
}

INSTANTIATE_TEST_SUITE_P(Certificates, HttpClientBadExtraCa,
                         testing::Values(ExtraCa::MissingFile, ExtraCa::NotPem),
                         [](const testing::TestParamInfo<ExtraCa>& info) {
                             return info.param == ExtraCa::MissingFile ? "MissingFile" : "NotPem";
                         });

// ---- Cancel and destruction mid-transfer.

TEST_F(HttpClientTest, CancelMidTransferEndsTheRequestWithoutACallback) {
    server.Post("/slow", server.Slow(5s, HttpsTestServer::Reply(200, "{}")));
    server.Post("/json", HttpsTestServer::Reply(200, "fine"));
    int calls = 0;
    auto req = client.Send(HttpRequestDef::PostJson(server.Url("/slow"), "{}"),
                           [&](const HttpResponse&) { ++calls; });
    ASSERT_TRUE(PollUntil(client, [&] { return server.RequestCount() == 1; }));

    req->Cancel();

    EXPECT_TRUE(req->done());
    EXPECT_TRUE(req->cancelled());
    EXPECT_FALSE(req->response().ok);
    EXPECT_EQ(req->response().error, "cancelled");
    EXPECT_EQ(client.Pending(), 0u);
    req->Cancel();
    PollFor(client, 100ms);
    EXPECT_EQ(calls, 0);
    // The client carries on.
    EXPECT_EQ(SendAndWait(HttpRequestDef::PostJson(server.Url("/json"), "{}")).body, "fine");
}

TEST_F(HttpClientTest, CancelFromAnotherCallbackSkipsItsCallback) {
    server.Post("/json", HttpsTestServer::Reply(200, "{}"));
    std::vector<int> delivered;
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
    EXPECT_TRUE((delivered[0] == 1 ? second : first)->cancelled());
    EXPECT_TRUE((delivered[0] == 1 ? first : second)->response().ok);
}

TEST_F(HttpTest, DestroyingTheClientCancelsWhatRuns) {
    HttpsTestServer server;
    TrustExtraCa(server.CaFile());
    server.Post("/slow", server.Slow(5s, HttpsTestServer::Reply(200, "{}")));
    int calls = 0;
    auto client = std::make_unique<HttpClient>();
    auto a = client->Send(HttpRequestDef::PostJson(server.Url("/slow"), "{}"),
                          [&](const HttpResponse&) { ++calls; });
    auto b = client->Send(HttpRequestDef::PostJson(server.Url("/slow"), "{}"),
                          [&](const HttpResponse&) { ++calls; });
    ASSERT_TRUE(PollUntil(*client, [&] { return server.RequestCount() == 2; }));

    client.reset();

    EXPECT_TRUE(a->done() && a->cancelled());
    EXPECT_TRUE(b->done() && b->cancelled());
    a->Cancel();  // the handle outlives its client
    EXPECT_EQ(calls, 0);
}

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
                                        client.reset();
                                    }));
    }
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (client && std::chrono::steady_clock::now() < deadline) {
        client->Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(client);
    EXPECT_EQ(calls, 1);
    for (auto& r : reqs) EXPECT_TRUE(r->done());
}

// ---- Many at once, all through Poll, all on the polling thread.

TEST_F(HttpClientTest, ManyParallelRequestsCompleteThroughPoll) {
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        std::this_thread::sleep_for(50ms);  // keeps them in flight together
        res.set_content(req.body, "text/plain");
    });
    constexpr int kCount = 24;
    std::vector<int> calls(kCount, 0);
    std::vector<std::string> bodies(kCount);
    std::vector<std::shared_ptr<platform::HttpRequest>> reqs;
    const auto mainThread = std::this_thread::get_id();
    bool offThread = false;
    for (int i = 0; i < kCount; ++i) {
        reqs.push_back(
            client.Send(HttpRequestDef::PostJson(server.Url("/echo"), "body-" + std::to_string(i)),
                        [&, i](const HttpResponse& r) {
                            ++calls[i];
                            bodies[i] = r.body;
                            offThread = offThread || std::this_thread::get_id() != mainThread;
                        }));
    }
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
    url.insert(url.find("127.0.0.1"), "user:pass-secret@");
    auto def = HttpRequestDef::PostJson(url, R"({"password":"body-secret"})");
    def.headers = {{"X-Key", "header-secret"}};

    EXPECT_TRUE(SendAndWait(def).ok);

    const std::string expected =
        "HTTP POST https://127.0.0.1:" + std::to_string(server.Port()) + "/echo 200";
    EXPECT_TRUE(log.Contains(expected));
    for (auto& line : log.Lines()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(HttpTest, SharedClientResetCancelsItsRequests) {
    HttpsTestServer server;
    TrustExtraCa(server.CaFile());
    server.Post("/slow", server.Slow(5s, HttpsTestServer::Reply(200, "{}")));
    auto req = HttpClient::Shared().Send(HttpRequestDef::PostJson(server.Url("/slow"), "{}"));

    platform::ClassState::ResetAll();

    EXPECT_TRUE(req->cancelled());
    EXPECT_EQ(HttpClient::Shared().Pending(), 0u);
}

}  // namespace
