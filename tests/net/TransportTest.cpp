// What both request kinds (sealed and plain) share through the HTTP client: https
// only, capped answers, and logs that hold no secret of an address and no raw text
// of a server.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "net/NetClient.h"
#include "net/NetLog.h"
#include "net/PlainRequestClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/Config.h"
#include "platform/engine/GameObject.h"
#include "tests/net/NetTestPeer.h"
#include "tests/support/LogCapture.h"

namespace {

using nettest::HttpsTestServer;
using nettest::StepUntil;
using platform::Config;
using testsupport::ClearTextListener;

struct Host : platform::Component {};

enum class Kind { Sealed, PlainAccount, PlainPay };

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Sealed:
            return "Sealed";
        case Kind::PlainAccount:
            return "PlainAccount";
        case Kind::PlainPay:
            return "PlainPay";
    }
    return "";
}

// How one exchange ended, as its caller learns it.
struct Outcome {
    bool finished = false;
    bool ok = false;  // sealed: decoded; plain: bytes handed on
    std::string error;
};

constexpr const char* kRecord = R"({"email":"a@b.c","password":"hunter2"})";

// Sends one request of that kind to url the way the game does and runs frames until
// its caller hears back.
Outcome Exchange(Kind kind, const std::string& url) {
    Outcome out;
    if (kind == Kind::Sealed) {
        std::optional<net::SealedResult> result;
        net::NetClient::PostSealed(url, nlohmann::ordered_json::parse(kRecord),
                                   [&](const net::SealedResult& r) { result = r; });
        out.finished = StepUntil([&] { return result.has_value(); });
        if (result) {
            out.ok = result->ok;
            out.error = result->error;
        }
        return out;
    }
    net::PlainRequestClientDef def;
    def.rules = kind == Kind::PlainAccount ? net::NetRules::Account : net::NetRules::Pay;
    def.urls = {{0, url}};
    def.productId = [] { return 21025; };
    def.timeoutSeconds = 5.0;
    net::PlainRequestClient client(def);
    auto record = nlohmann::ordered_json::parse(kRecord);
    auto* host = platform::GameObject::Create("NetHost")->AddComponent<Host>();
    bool done = false;
    std::optional<std::string> bytes;
    host->StartCoroutine(client.DoSendRequest(
        0, client.RequestDataToJson(&record),
        [&](const std::optional<std::string>& b) {
            bytes = b;
            done = true;
        },
        false));
    out.finished = StepUntil([&] { return done; });
    out.ok = bytes.has_value();
    out.error = client.lastFailure().error;
    return out;
}

class TransportTest : public testing::Test {
  protected:
    void SetUp() override {
        Config::SetString("net.ca_file", server.CaFile().string());
        net::NetClient::SetTimeoutSeconds(5.0);
    }
    void TearDown() override {
        Config::SetString("net.ca_file", "");
        net::NetClient::SetTimeoutSeconds(net::NetClient::kTimeoutSeconds);
    }

    HttpsTestServer server;
    ClearTextListener clear;
};

// ---- Over https only, whatever the address or the server's redirect says.

struct AddressCase {
    const char* name;
    // Registers what the https server does and returns the address to send to.
    std::function<std::string(HttpsTestServer&, ClearTextListener&)> address;
    size_t reachedServer;  // requests the https server saw
    const char* errorText;
};

class TransportAddress : public TransportTest,
                         public testing::WithParamInterface<std::tuple<Kind, AddressCase>> {};

TEST_P(TransportAddress, FailsThroughTheCallbackAndNothingGoesOutInClear) {
    const auto& [kind, c] = GetParam();

    Outcome out = Exchange(kind, c.address(server, clear));

    ASSERT_TRUE(out.finished);
    EXPECT_FALSE(out.ok);
    EXPECT_THAT(out.error, testing::HasSubstr(c.errorText));
    EXPECT_EQ(server.RequestCount(), c.reachedServer);
    EXPECT_EQ(clear.Connections(), 0u);
    EXPECT_EQ(clear.BytesReceived(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, TransportAddress,
    testing::Combine(testing::Values(Kind::Sealed, Kind::PlainAccount, Kind::PlainPay),
                     testing::Values(
                         // name, address, requests at the https server, error text
                         AddressCase{"PlainHttp",
                                     [](HttpsTestServer&, ClearTextListener& clear) {
                                         return clear.Url("/hpay/sys/login");
                                     },
                                     0, "only https:// addresses"},
                         AddressCase{"NoScheme",
                                     [](HttpsTestServer&, ClearTextListener& clear) {
                                         return "127.0.0.1:" + std::to_string(clear.Port()) +
                                                "/hpay/sys/login";
                                     },
                                     0, "only https:// addresses"},
                         AddressCase{"RedirectedToHttp",
                                     [](HttpsTestServer& s, ClearTextListener& clear) {
                                         s.Post("/hpay/sys/login",
                                                HttpsTestServer::Reply(
                                                    307, "",
                                                    {{"Location", clear.Url("/hpay/sys/login")}}));
                                         return s.Url("/hpay/sys/login");
                                     },
                                     1, "not followed"})),
    [](const auto& info) {
        return std::string(KindName(std::get<0>(info.param))) + std::get<1>(info.param).name;
    });

// ---- Capped answers fail like any other failure.

class TransportKind : public TransportTest, public testing::WithParamInterface<Kind> {};

TEST_P(TransportKind, AnswerBeyondTheLimitFailsThroughTheCallback) {
    server.Post("/huge", HttpsTestServer::Stream(uint64_t{150'000'000}, false));

    Outcome out = Exchange(GetParam(), server.Url("/huge"));

    ASSERT_TRUE(out.finished);
    EXPECT_FALSE(out.ok);
    EXPECT_THAT(out.error, testing::HasSubstr("net.max_answer_bytes"));
}

// ---- Logs: addresses without user-info or query, server text escaped and cut.

TEST_P(TransportKind, LogsAddressesWithoutUserInfoOrQuery) {
    server.Post("/hpay/sys/login", HttpsTestServer::Reply(200, R"({"code":200})"));
    std::string url = server.Url("/hpay/sys/login?sig=query-secret#frag-secret");
    url.insert(url.find("127.0.0.1"), "user:pass-secret@");
    testsupport::LogCapture log;

    Exchange(GetParam(), url);

    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_TRUE(log.Contains(server.Url("/hpay/sys/login")));
    for (const auto& line : log.Lines())
        EXPECT_THAT(line, testing::Not(testing::HasSubstr("secret")));
}

TEST_P(TransportKind, ServerTextIsLoggedEscapedAndCut) {
    // A forged line and a terminal escape, in every place a server's text reaches the
    // log: a body that is no JSON, an envelope's message, a payload, and a lot of it.
    const std::string forged = "\x1b[2J\n[00:00:00.000] [error] forged";
    const std::string payload =
        nlohmann::json{{"x", 1}, {"note", forged + "\xC2\x9B" + std::string(20000, 'n')}}.dump();
    std::vector<std::string> answers = {
        forged + std::string(20000, 'b'),
        nlohmann::json{{"code", 500}, {"message", forged}, {"description", forged}}.dump(),
        nettest::SealedEnvelope(200, payload),
        nlohmann::json{{"code", 200}, {"data", payload}}.dump(),
    };
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string path = "/answer" + std::to_string(i);
        server.Post(path, HttpsTestServer::Reply(200, answers[i], {}, "text/plain"));
        testsupport::LogCapture log;

        Exchange(GetParam(), server.Url(path));

        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << line.substr(0, 200);
            EXPECT_EQ(line.find("\xC2\x9B"), std::string::npos) << line.substr(0, 200);
            EXPECT_EQ(line.find("\n[00:00:00.000]"), std::string::npos) << line.substr(0, 200);
            EXPECT_LT(line.size(), 3 * net::NetLog::kBodyLimit) << line.substr(0, 200);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransportKind,
                         testing::Values(Kind::Sealed, Kind::PlainAccount, Kind::PlainPay),
                         [](const auto& info) { return std::string(KindName(info.param)); });

}  // namespace
