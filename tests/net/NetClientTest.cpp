/*
 * Posts through NetClient to a test HTTPS server, then opens what the server received and checks
 * what the callback was given. A post returns before its answer is known; StepUntil runs until the
 * callback has left its mark, so checks on the outcome come after it. PostWithUrl hands over a
 * decoded value, PostSealed the result with its error and curl code. The CA file, the signing key
 * and the clock are settings shared by the whole process, so tests that change them have to put
 * them back.
 */
#include "net/NetClient.h"

#include <chrono>
#include <optional>
#include <regex>
#include <string>

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Config.h"
#include "tests/net/NetTestPeer.h"

namespace {

using namespace std::chrono_literals;
using net::NetClient;
using net::SealedResult;
using nettest::HttpsTestServer;
using nettest::OpenSealed;
using nettest::SealedEnvelope;
using nettest::SealedRoute;
using nettest::StepUntil;
using platform::Config;

struct Answer {
    int x = 0;
    std::string name;
};
// x is required, since at() throws when the key is missing, and that is what makes a payload of
// another shape fail. name is optional and falls back to empty.
void from_json(const nlohmann::json& j, Answer& a) {
    a.x = j.at("x").get<int>();
    a.name = j.value("name", "");
}

// The sealed answer a callback received.
struct Outcome {
    // Tells a callback that reported failure from one that has not run.
    bool called = false;
    bool ok = false;
    Answer value;
};

class NetClientTest : public testing::Test {
  protected:
    // Makes the client accept this server's own certificate; without it the TLS check would refuse
    // the connection.
    void SetUp() override { Config::SetString("net.ca_file", server.CaFile().string()); }
    void TearDown() override {
        Config::SetString("net.ca_file", "");
        platform::Application::SetClock(nullptr);
    }

    // Sends and waits in one call. The callback writes into the local out, so the wait has to come
    // before the return.
    Outcome Post(const std::string& path, const nlohmann::ordered_json& params) {
        Outcome out;
        NetClient::PostWithUrl<Answer>(server.Url(path), params, [&out](bool ok, const Answer& a) {
            out.called = true;
            out.ok = ok;
            out.value = a;
        });
        EXPECT_TRUE(StepUntil([&] { return out.called; }));
        return out;
    }

    // A fresh fixture is built for each test, so the request count starts at zero.
    HttpsTestServer server;
};

TEST_F(NetClientTest, EmptyMapSendsSealedBracesWithAllFiveHeaders) {
    // A fixed clock lets the timestamp header be compared exactly.
    platform::Application::SetClock([] { return int64_t{1700000000123}; });
    server.Post("/hpay/config", SealedRoute(SealedEnvelope(200, R"({"x":1})")));

    // object() makes an empty JSON object; a default-constructed value would be null.
    Outcome out = Post("/hpay/config", nlohmann::ordered_json::object());

    EXPECT_TRUE(out.ok);
    ASSERT_EQ(server.RequestCount(), 1u);
    auto r = server.Requests()[0];
    EXPECT_EQ(r.method, "POST");
    auto opened = OpenSealed(r);
    // The checks on the opened request mean nothing if opening it failed, so this one ends the
    // test.
    ASSERT_EQ(opened.error, "");
    EXPECT_EQ(opened.json, "{}");
    EXPECT_TRUE(opened.signatureOk);
    EXPECT_THAT(opened.iv, testing::MatchesRegex("[A-Za-z0-9]{16}"));
    EXPECT_EQ(r.headers.find("s-encode-v1")->second, "s0514");
    EXPECT_EQ(r.headers.find("s-encode-timestamp")->second, "1700000000123");
    EXPECT_EQ(r.headers.find("REQ_POST_ID")->second, "0");
    EXPECT_EQ(r.headers.find("s-encode-rsa")->second.size(), 88u);
    EXPECT_EQ(r.headers.find("s-encode-sign")->second.size(), 32u);
    EXPECT_THAT(r.headers.find("Content-Type")->second,
                testing::HasSubstr("application/x-www-form-urlencoded"));
}

TEST_F(NetClientTest, ParametersAreSentInInsertionOrder) {
    server.Post("/p", SealedRoute(SealedEnvelope(200, R"({"x":1})")));
    nlohmann::ordered_json params;
    params["zeta"] = 1;
    params["alpha"] = "Ünïcode";
    // Pairs that start with a string make this an object, not an array. "b" stands before "a" on
    // purpose: ordered_json keeps that order, where the plain json type would sort the keys. The
    // null has to be sent too, not dropped.
    params["mid"] = {{"b", true}, {"a", nullptr}};

    Post("/p", params);

    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(OpenSealed(server.Requests()[0]).json,
              R"({"zeta":1,"alpha":"Ünïcode","mid":{"b":true,"a":null}})");
}

TEST_F(NetClientTest, SignatureIsUpperHexAndChangesWithEveryRequest) {
    server.Post("/p", SealedRoute(SealedEnvelope(200, R"({"x":1})")));
    // Even with a frozen clock the fresh IV changes the ciphertext and so the signature.
    platform::Application::SetClock([] { return int64_t{1700000000000}; });

    // Same parameters and same time twice, so what differs between the two requests comes from the
    // sealing alone.
    Post("/p", {{"same", 1}});
    Post("/p", {{"same", 1}});

    auto reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    std::string a = reqs[0].headers.find("s-encode-sign")->second;
    std::string b = reqs[1].headers.find("s-encode-sign")->second;
    EXPECT_THAT(a, testing::MatchesRegex("[0-9A-F]{32}"));
    EXPECT_THAT(b, testing::MatchesRegex("[0-9A-F]{32}"));
    EXPECT_NE(a, b);
    EXPECT_NE(reqs[0].headers.find("s-encode-rsa")->second,
              reqs[1].headers.find("s-encode-rsa")->second);
    EXPECT_NE(OpenSealed(reqs[0]).iv, OpenSealed(reqs[1]).iv);
}

// One server answer and what the caller should get. route is a function that makes the handler,
// because no server exists yet when the cases are listed; the test passes its own in.
struct AnswerCase {
    const char* name;
    std::function<HttpsTestServer::Handler(HttpsTestServer&)> route;
    bool ok;
    int x;  // the decoded value when ok
};

class NetClientAnswerTest : public NetClientTest, public testing::WithParamInterface<AnswerCase> {};

// A failed answer must give a default value, with nothing of a half-read payload in it. The
// ErrorCode row carries x = 7 under code 500, and the caller still gets x = 0.
TEST_P(NetClientAnswerTest, DecodesOrFailsWithAnEmptyResult) {
    const AnswerCase& c = GetParam();
    server.Post("/p", c.route(server));

    Outcome out = Post("/p", {{"k", "v"}});

    ASSERT_TRUE(out.called);
    EXPECT_EQ(out.ok, c.ok);
    EXPECT_EQ(out.value.x, c.x);
    if (!c.ok) {
        EXPECT_EQ(out.value.name, "");
    }
}

// Sends the body as it stands, which the rows with broken envelopes need.
HttpsTestServer::Handler Fixed(int status, std::string body) {
    return HttpsTestServer::Reply(status, std::move(body));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NetClientAnswerTest,
    testing::Values(
        // name, server's route, ok, x
        AnswerCase{"Encrypted",
                   [](auto&) { return SealedRoute(SealedEnvelope(200, R"({"x":7,"name":"n"})")); },
                   true, 7},
        AnswerCase{"ErrorCode",
                   [](auto&) { return SealedRoute(SealedEnvelope(500, R"({"x":7})", "busy")); },
                   false, 0},
        AnswerCase{"EmptyBody", [](auto&) { return Fixed(200, ""); }, false, 0},
        AnswerCase{"Garbage", [](auto&) { return Fixed(200, "<html>oops</html>"); }, false, 0},
        AnswerCase{"EnvelopeNotObject", [](auto&) { return Fixed(200, "[1,2]"); }, false, 0},
        AnswerCase{"DataNotCiphertext",
                   [](auto&) { return Fixed(200, R"({"code":200,"data":"{\"x\":7}"})"); }, false,
                   0},
        AnswerCase{"DataMissing", [](auto&) { return Fixed(200, R"({"code":200})"); }, false, 0},
        AnswerCase{"PayloadOfAnotherShape",
                   [](auto&) { return SealedRoute(SealedEnvelope(200, R"({"y":7})")); }, false, 0},
        AnswerCase{"CodeOfWrongType", [](auto&) { return Fixed(200, R"({"code":"abc"})"); }, false,
                   0},
        AnswerCase{"HttpErrorStatus",
                   [](auto&) { return Fixed(502, SealedEnvelope(200, R"({"x":7})")); }, false, 0},
        // Bytes that are not UTF-8 read as U+FFFD; they do not cost the whole answer.
        AnswerCase{"EnvelopeNotUtf8",
                   [](auto&) {
                       // An ordinary string, because a raw one would not turn \xe9 into a byte.
                       // That byte followed by a quote is not valid UTF-8. It sits in the message,
                       // so the data beside it can still be decrypted.
                       return Fixed(200, "{\"code\":200,\"message\":\"caf\xe9\",\"data\":\"" +
                                             nettest::EncryptPayload(R"({"x":7})") + "\"}");
                   },
                   true, 7},
        AnswerCase{"PayloadNotUtf8",
                   [](auto&) {
                       // Here the bad byte is inside the encrypted payload, so it comes to light
                       // after decryption, when the envelope has already been read.
                       return SealedRoute(SealedEnvelope(200, "{\"x\":7,\"name\":\"caf\xe9\"}"));
                   },
                   true, 7},
        AnswerCase{"ClosedConnection", [](auto&) { return HttpsTestServer::CloseConnection(); },
                   false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetClientTest, TimeOutFailsTheRequest) {
    // The three times depend on each other: the client gives up after 0.3 s, the test waits up to
    // 4 s, and the server answers after 5 s. A result within the wait can then come from the
    // time-out alone.
    NetClient::SetTimeoutSeconds(0.3);
    server.Post("/slow", server.Slow(5s, SealedRoute(SealedEnvelope(200, R"({"x":7})"))));

    std::optional<SealedResult> result;
    // PostSealed is used because its result carries the curl code, which PostWithUrl's callback
    // does not get.
    NetClient::PostSealed(server.Url("/slow"), {}, [&](const SealedResult& r) { result = r; });
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }, 4s));

    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->curlCode, CURLE_OPERATION_TIMEDOUT);
}

TEST_F(NetClientTest, CallbackNeverRunsInsidePostWithUrl) {
    server.Post("/p", SealedRoute(SealedEnvelope(200, R"({"x":7})")));
    bool called = false;
    NetClient::PostWithUrl<Answer>(server.Url("/p"), {},
                                   [&](bool, const Answer&) { called = true; });
    // The answer waits for a later step, so a caller can finish its own set-up after posting
    // without being called back halfway.
    EXPECT_FALSE(called);
    // A null callback is skipped.
    NetClient::PostWithUrl<Answer>(server.Url("/p"), {}, nullptr);
    // A count of two shows that the request without a callback was sent as well.
    EXPECT_TRUE(StepUntil([&] { return called && server.RequestCount() == 2; }));
}

TEST_F(NetClientTest, MissingKeyFailsLaterWithoutSending) {
    std::string saved = Config::GetString("net.sign_key");
    Config::SetString("net.sign_key", "");
    server.Post("/p", SealedRoute(SealedEnvelope(200, R"({"x":7})")));

    std::optional<SealedResult> result;
    NetClient::PostSealed(server.Url("/p"), {}, [&](const SealedResult& r) { result = r; });
    // A request that cannot be sealed fails by the same route as a sent one: through the callback,
    // on a later step. Callers then have one path to handle.
    EXPECT_FALSE(result.has_value());
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    Config::SetString("net.sign_key", saved);

    EXPECT_FALSE(result->ok);
    EXPECT_THAT(result->error, testing::HasSubstr("sealed"));
    // Sealing comes before sending, so nothing has reached the server.
    EXPECT_EQ(server.RequestCount(), 0u);
}

// Stands outside the fixture, whose server is a trusted one, and so sets and resets the CA file
// itself.
TEST(NetClientTrust, CertificateThatDoesNotVerifyFailsTheRequest) {
    HttpsTestServer server(HttpsTestServer::Trust::Untrusted);
    Config::SetString("net.ca_file", server.CaFile().string());
    server.Post("/p", SealedRoute(SealedEnvelope(200, R"({"x":7})")));

    std::optional<SealedResult> result;
    NetClient::PostSealed(server.Url("/p"), {}, [&](const SealedResult& r) { result = r; });
    // The outcome is kept and the CA file reset before the ASSERT, which would leave the test at
    // once and pass the setting on to later ones.
    bool finished = StepUntil([&] { return result.has_value(); });
    Config::SetString("net.ca_file", "");

    ASSERT_TRUE(finished);
    EXPECT_FALSE(result->ok);
    // answered tells a connection that gave no HTTP answer from an answer that reports an error.
    EXPECT_FALSE(result->answered);
    EXPECT_EQ(result->curlCode, CURLE_PEER_FAILED_VERIFICATION);
    // The certificate is checked during the TLS handshake, before the request is sent, so the
    // parameters do not leave the client.
    EXPECT_EQ(server.RequestCount(), 0u);
}

}  // namespace
