/*
 * Runs PlainRequestClient against an HTTPS test server and checks the whole exchange.
 * RequestDataToJson turns a record into the body, DoSendRequest posts it from a coroutine while
 * StepUntil drives the engine, and the bytes given to the callback go to ByteToResponseData, which
 * fills a typed envelope. Tables of cases set the Account rules against the Pay rules. Tests that
 * reach the server first put its CA file into the global Config and clear it afterwards.
 */
#include "net/PlainRequestClient.h"

#include <chrono>
#include <optional>
#include <string>

#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/NetLoadingDialog.h"
#include "core/SDialogManager.h"
#include "net/LoginNetResponseData.h"
#include "net/NetResponseData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Config.h"
#include "platform/engine/GameObject.h"
#include "tests/net/NetTestPeer.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using net::LoginNetResponseData;
using net::NetResponseData;
using net::NetRules;
using net::PlainRequestClient;
using net::PlainRequestClientDef;
using nettest::EncryptPayload;
using nettest::HttpsTestServer;
using nettest::StepUntil;
using platform::Config;

// Coroutines are started on a component, so this empty one exists to carry DoSendRequest.
struct Host : platform::Component {};

// A login-like record: own members first, then the base members.
struct SendLogin : net::LoginNetRequestDataBase {
    std::string email, password, phone;
};
// The JSON library finds this by argument-dependent lookup. ordered_json keeps insertion order,
// which lets the envelope test compare the body as exact text. The base members are not written
// here, yet the expected bodies show them after these three.
void to_json(nlohmann::ordered_json& j, const SendLogin& r) {
    j = {{"email", r.email}, {"password", r.password}, {"phone", r.phone}};
}

struct Payload {
    int x = 0;
};
// Both at and get throw, on a missing x and on an x that is not a number. The decode cases rely on
// this: such a payload must come out empty without spoiling the envelope's code.
void from_json(const nlohmann::json& j, Payload& p) {
    p.x = j.at("x").get<int>();
}

constexpr int kType = 1;
constexpr int kProductId = 21025;

// Maps a single request type to url. The remaining hooks, such as userId, logSwitch and the
// loading callbacks, keep their defaults, so a test that needs them sets them on the result before
// it constructs the client.
PlainRequestClientDef Def(NetRules rules, const std::string& url) {
    PlainRequestClientDef def;
    def.rules = rules;
    def.urls = {{kType, url}};
    def.productId = [] { return kProductId; };
    return def;
}

// The server is a member and the test framework builds a new fixture for each test, so routes and
// recorded requests do not carry over from one test to the next.
class PlainRequestTest : public testing::Test {
  protected:
    void SetUp() override { Config::SetString("net.ca_file", server.CaFile().string()); }
    // Config outlives the fixture, so the path is cleared to keep it from reaching later tests.
    void TearDown() override { Config::SetString("net.ca_file", ""); }

    // Sends one request the way the clients do and returns the bytes handed on.
    std::optional<std::string> Send(PlainRequestClient& client, const std::string& body,
                                    bool tips = false) {
        auto* host = platform::GameObject::Create("NetHost")->AddComponent<Host>();
        bool done = false;
        std::optional<std::string> bytes;
        // The body fills the first field of the request data; the other three stay empty because a
        // plain request has no key, signature or stamp.
        host->StartCoroutine(client.DoSendRequest(
            kType, {body, "", "", ""},
            [&](const std::optional<std::string>& b) {
                done = true;
                bytes = b;
            },
            tips));
        // Checked before any engine step, so DoSendRequest must raise the flag within
        // StartCoroutine. A request that ends at once would fail here, which is why
        // TypeWithoutPathFailsAtOnce starts its own coroutine.
        EXPECT_TRUE(client.isRequesting);
        EXPECT_TRUE(StepUntil([&] { return done; }));
        return bytes;
    }

    HttpsTestServer server;
};

TEST(PlainRequestData, RecordIsWrappedInTheRequestEnvelope) {
    struct Case {
        const char* name;
        NetRules rules;
        std::string userId;
        std::string expected;
    };
    // The expected body is put together from the record's own members, the part that differs by
    // row (basic and user_id), and the fixed end of the envelope.
    const std::string own = R"("email":"a@b.c","password":"pw","phone":"")";
    const std::string tail = R"(,"request_data":"","sign":"","timestamp":0})";
    // With the id "77", Account writes "user_id":"77" but Pay still writes null. A logged-out
    // Account user also gives null, not an empty string.
    const std::vector<Case> cases = {
        // name, rules, logged-in id, body
        {"AccountLoggedOut", NetRules::Account, "",
         R"({"requestData":{)" + own + R"(,"basic":{"product_id":21025},"user_id":null})" + tail},
        {"AccountLoggedIn", NetRules::Account, "77",
         R"({"requestData":{)" + own + R"(,"basic":{"product_id":21025},"user_id":"77"})" + tail},
        {"PayNeverSendsUserId", NetRules::Pay, "77",
         R"({"requestData":{)" + own + R"(,"basic":{"product_id":21025},"user_id":null})" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto def = Def(c.rules, "");
        def.userId = [id = c.userId] { return id; };
        PlainRequestClient client(def);
        SendLogin record;
        record.email = "a@b.c";
        record.password = "pw";
        // A leftover value shows that basic is replaced and not merged. The last check in the loop
        // reads it back from record, so RequestDataToJson changes the caller's object.
        record.basic = {{"stale", 1}};

        net::EncryptionData data = client.RequestDataToJson(&record);

        EXPECT_EQ(data.strData, c.expected);
        EXPECT_EQ(data.rsaEncKey, "");
        EXPECT_EQ(data.sign, "");
        EXPECT_EQ(data.strStamp, "");
        EXPECT_EQ(record.basic, (nlohmann::ordered_json{{"product_id", kProductId}}));
    }
    // The record type is spelled out because it cannot be deduced from nullptr. A null record
    // still yields a complete envelope, with requestData set to null.
    PlainRequestClient client(Def(NetRules::Account, ""));
    EXPECT_EQ(client.RequestDataToJson<SendLogin>(nullptr).strData,
              R"({"requestData":null,"request_data":"","sign":"","timestamp":0})");
}

TEST_F(PlainRequestTest, SendsJsonBodyWithoutSigningHeadersAndClearsBusyFlag) {
    server.Post("/hpay/sys/login", HttpsTestServer::Reply(200, R"({"code":200})"));
    int shown = 0, hidden = 0;
    auto def = Def(NetRules::Account, server.Url("/hpay/sys/login"));
    // Two requests follow, one with tips and one without, so a count of one for each hook shows
    // that the loading page depends on tips and that showing is paired with hiding.
    def.showLoading = [&] { ++shown; };
    def.hideLoading = [&] { ++hidden; };
    PlainRequestClient client(def);
    SendLogin record;
    std::string body = client.RequestDataToJson(&record).strData;

    auto bytes = Send(client, body, /*tips=*/true);
    Send(client, body, /*tips=*/false);

    EXPECT_EQ(bytes, R"({"code":200})");
    EXPECT_FALSE(client.isRequesting);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    ASSERT_EQ(server.RequestCount(), 2u);
    for (const auto& r : server.Requests()) {
        EXPECT_EQ(r.body, body);
        EXPECT_THAT(r.headers.find("Content-Type")->second, testing::HasSubstr("application/json"));
        // OpenSealed reads three of these headers from sealed requests; a plain request must carry
        // none of them. The trailing h names the offending header when the check fails.
        for (const char* h :
             {"s-encode-v1", "s-encode-rsa", "s-encode-sign", "s-encode-timestamp", "REQ_POST_ID"})
            EXPECT_EQ(r.headers.count(h), 0u) << h;
    }
}

TEST_F(PlainRequestTest, LoadingPageIsTheFrameworkDialogByDefault) {
    server.Post("/p", server.Slow(300ms, HttpsTestServer::Reply(200, R"({"code":200})")));
    PlainRequestClient client(Def(NetRules::Account, server.Url("/p")));
    auto* host = platform::GameObject::Create("NetHost")->AddComponent<Host>();
    auto& dialogs = core::SDialogManager::instance();
    bool done = false, openWhileBusy = false;
    host->StartCoroutine(client.DoSendRequest(
        kType, {"{}", "", "", ""}, [&](const std::optional<std::string>&) { done = true; }, true));
    // Looked up before any engine step, so the dialog must already be open when the coroutine
    // reaches its first wait.
    auto page = dialogs.GetDialog<core::NetLoadingDialog>();
    openWhileBusy = page && page->isOpen();

    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_TRUE(openWhileBusy);
    // Fetched again because the dialog may have been closed or removed by now; a null page and a
    // closed one both pass.
    page = dialogs.GetDialog<core::NetLoadingDialog>();
    EXPECT_FALSE(page && page->isOpen());
}

// How a payload is asked for.
enum class As { Record, Text, Flag };

struct DecodeCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    NetRules rules;
    // A function, so the body, including any encryption, is built when the case runs and not when
    // the table is set up.
    std::function<std::string()> answer;  // the server's body
    As as;
    // An envelope that cannot be read gives -1, whereas an unreadable payload leaves the server's
    // code in place.
    int code;             // envelope code after decoding
    const char* payload;  // the decoded payload as JSON text; nullptr: empty
};

class PlainDecodeTest : public PlainRequestTest, public testing::WithParamInterface<DecodeCase> {};

// Turns the typed payload back into JSON text, so that records, strings and flags can all be
// compared with one expected string. No payload gives nullopt.
template <template <class> class Env, class T>
std::pair<int, std::optional<std::string>> Decode(PlainRequestClient& client,
                                                  const std::optional<std::string>& bytes) {
    auto env = client.ByteToResponseData<Env<T>>(bytes);
    std::optional<std::string> shown;
    if (env.dataObject) {
        // Payload has from_json but no to_json, so its text is built by hand. The choice must be
        // made at compile time, as the other branch would not compile for Payload.
        if constexpr (std::is_same_v<T, Payload>)
            shown = nlohmann::json{{"x", env.dataObject->x}}.dump();
        else
            shown = nlohmann::json(*env.dataObject).dump();
    }
    return {env.code, shown};
}

// Turns the runtime value of as into a template argument, since the payload type has to be known
// at compile time. A new As value needs its own case here, or it falls through to the empty
// result.
template <template <class> class Env>
std::pair<int, std::optional<std::string>> DecodeAs(As as, PlainRequestClient& client,
                                                    const std::optional<std::string>& bytes) {
    switch (as) {
        case As::Record:
            return Decode<Env, Payload>(client, bytes);
        case As::Text:
            return Decode<Env, std::string>(client, bytes);
        case As::Flag:
            return Decode<Env, bool>(client, bytes);
    }
    return {};
}

TEST_P(PlainDecodeTest, DecodesByTheClientsRules) {
    const DecodeCase& c = GetParam();
    server.Post("/answer", HttpsTestServer::Reply(200, c.answer()));
    PlainRequestClient client(Def(c.rules, server.Url("/answer")));

    auto bytes = Send(client, "{}");
    // The rules decide the envelope type as well as the client's decoding: Account answers are
    // read into LoginNetResponseData and Pay answers into NetResponseData.
    auto [code, payload] = c.rules == NetRules::Account
                               ? DecodeAs<LoginNetResponseData>(c.as, client, bytes)
                               : DecodeAs<NetResponseData>(c.as, client, bytes);

    EXPECT_EQ(code, c.code);
    // An absent payload differs from an empty string: PayEmptyStringAsText expects the two quote
    // characters, while AccountEmptyString expects nullopt.
    EXPECT_EQ(payload, c.payload ? std::optional<std::string>(c.payload) : std::nullopt);
}

// The argument's type decides what is sent. With({{"x", 7}}) puts an object under data, whereas
// With(R"({"x":7})") puts a string there that happens to contain JSON.
std::string With(const nlohmann::json& data, int code = 200) {
    return nlohmann::json{{"code", code}, {"message", ""}, {"data", data}}.dump();
}

constexpr auto A = NetRules::Account;
constexpr auto P = NetRules::Pay;

// Under Account a string payload is read as JSON and, failing that, as ciphertext; under Pay it is
// read as ciphertext alone. A string that fits neither is handed on unchanged when text is asked
// for and gives no payload when a record is. For the range case, 4294967496 is 2^32 + 200, so its
// low 32 bits alone would read as success.
INSTANTIATE_TEST_SUITE_P(
    Answers, PlainDecodeTest,
    testing::Values(
        // name, rules, server's body, payload asked as, code, payload
        DecodeCase{"AccountObject", A,
                   [] {
                       return With({{"x", 7}});
                   },
                   As::Record, 200, R"({"x":7})"},
        DecodeCase{"PayObject", P,
                   [] {
                       return With({{"x", 7}});
                   },
                   As::Record, 200, R"({"x":7})"},
        DecodeCase{"AccountObjectOfAnotherShape", A,
                   [] {
                       // The key is present but holds text, so get<int> throws; the payload is
                       // dropped and code 200 stays.
                       return With({{"x", "seven"}});
                   },
                   As::Record, 200, nullptr},
        DecodeCase{"AccountJsonInString", A, [] { return With(R"({"x":7})"); }, As::Record, 200,
                   R"({"x":7})"},
        DecodeCase{"PayJsonInStringIsNotCiphertext", P, [] { return With(R"({"x":7})"); },
                   As::Record, 200, nullptr},
        DecodeCase{"AccountEncrypted", A, [] { return With(EncryptPayload(R"({"x":7})")); },
                   As::Record, 200, R"({"x":7})"},
        DecodeCase{"PayEncrypted", P, [] { return With(EncryptPayload(R"({"x":7})")); }, As::Record,
                   200, R"({"x":7})"},
        DecodeCase{"AccountEncryptedText", A, [] { return With(EncryptPayload(R"("hi")")); },
                   As::Text, 200, R"("hi")"},
        DecodeCase{"AccountGarbageStringAsText", A, [] { return With("not json, not cipher"); },
                   As::Text, 200, R"("not json, not cipher")"},
        DecodeCase{"PayGarbageStringAsText", P, [] { return With("not json, not cipher"); },
                   As::Text, 200, R"("not json, not cipher")"},
        DecodeCase{"AccountGarbageStringAsRecord", A, [] { return With("@@@"); }, As::Record, 200,
                   nullptr},
        DecodeCase{"PayGarbageStringAsRecord", P, [] { return With("@@@"); }, As::Record, 200,
                   nullptr},
        DecodeCase{"AccountEmptyString", A, [] { return With(""); }, As::Text, 200, nullptr},
        DecodeCase{"PayEmptyStringAsText", P, [] { return With(""); }, As::Text, 200, R"("")"},
        DecodeCase{"PayEmptyStringAsRecord", P, [] { return With(""); }, As::Record, 200, nullptr},
        DecodeCase{"AccountBoolean", A, [] { return With(true); }, As::Flag, 200, "true"},
        DecodeCase{"AccountBooleanAsRecord", A, [] { return With(false); }, As::Record, 200,
                   nullptr},
        DecodeCase{"PayBoolean", P, [] { return With(true); }, As::Flag, 200, nullptr},
        DecodeCase{"AccountNumber", A, [] { return With(5); }, As::Record, 200, nullptr},
        DecodeCase{"PayArray", P,
                   [] {
                       // These elements are not key and value pairs, so the braces make the array
                       // [1,2], which cannot fill a record.
                       return With({1, 2});
                   },
                   As::Record, 200, nullptr},
        DecodeCase{"AccountDataAbsent", A, [] { return std::string(R"({"code":200})"); },
                   As::Record, 200, nullptr},
        DecodeCase{"PayDataNull", P, [] { return std::string(R"({"code":200,"data":null})"); },
                   As::Record, 200, nullptr},
        DecodeCase{"AccountErrorCodeKeepsPayload", A,
                   [] {
                       // An error code does not discard the data: the caller gets both 1002203 and
                       // x = 7.
                       return With({{"x", 7}}, 1002203);
                   },
                   As::Record, 1002203, R"({"x":7})"},
        DecodeCase{"AccountEmptyBody", A, [] { return std::string(); }, As::Record, -1, nullptr},
        DecodeCase{"PayGarbageBody", P, [] { return std::string("<html>"); }, As::Record, -1,
                   nullptr},
        DecodeCase{"AccountEnvelopeIsArray", A, [] { return std::string("[200]"); }, As::Record, -1,
                   nullptr},
        DecodeCase{"PayCodeOfWrongType", P,
                   [] { return std::string(R"({"code":"ok","data":{"x":7}})"); }, As::Record, -1,
                   nullptr},
        // Bytes that are not UTF-8 read as U+FFFD; they do not cost the whole answer.
        DecodeCase{
            "AccountAnswerNotUtf8", A,
            [] { return std::string("{\"code\":200,\"message\":\"caf\xe9\",\"data\":{\"x\":7}}"); },
            As::Record, 200, R"({"x":7})"},
        DecodeCase{"PayEncryptedPayloadNotUtf8", P,
                   [] { return With(EncryptPayload("{\"x\":7,\"n\":\"caf\xe9\"}")); }, As::Record,
                   200, R"({"x":7})"},
        // A code beyond 32 bits is no code at all, not one cut down to 200.
        DecodeCase{"AccountCodeBeyondRange", A,
                   [] { return std::string(R"({"code":4294967496,"data":{"x":7}})"); }, As::Record,
                   -1, nullptr},
        DecodeCase{"PayCodeHugeFloat", P,
                   [] { return std::string(R"({"code":1e300,"data":{"x":7}})"); }, As::Record, -1,
                   nullptr},
        DecodeCase{"AccountTimestampBeyondRange", A,
                   [] { return std::string(R"({"code":200,"timestamp":1e30,"data":{"x":7}})"); },
                   As::Record, -1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlainDecodeLog, AccountLogsAStringThatIsNoJsonEvenWithTheSwitchOff) {
    struct Case {
        const char* name;
        NetRules rules;
        bool logSwitch;
        std::string data;  // the string payload
        size_t lines;      // decode-failure lines written
    };
    // Valid ciphertext is still not JSON, so under Account the first attempt fails and is logged
    // even though decryption then succeeds.
    const std::string cipher = EncryptPayload(R"({"x":7})");
    // Account logs the failed JSON attempt whatever the switch says, and both rules log a failed
    // decryption when it is on. So "@@@" with the switch on gives 1 + 1 = 2 lines for Account and
    // 0 + 1 = 1 for Pay.
    const std::vector<Case> cases = {
        // name, rules, IsLog, data, failure lines
        {"AccountCipherSwitchOff", NetRules::Account, false, cipher, 1},
        {"AccountGarbageSwitchOff", NetRules::Account, false, "@@@", 1},
        {"AccountGarbageSwitchOn", NetRules::Account, true, "@@@", 2},
        {"PayGarbageSwitchOff", NetRules::Pay, false, "@@@", 0},
        {"PayGarbageSwitchOn", NetRules::Pay, true, "@@@", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto def = Def(c.rules, "");
        def.logSwitch = [on = c.logSwitch] { return on; };
        PlainRequestClient client(def);
        // Created anew for each case, so lines from an earlier one are not counted.
        testsupport::LogCapture log;

        // The decoded value is ignored, as this test is about the log lines alone.
        client.DecryptData<Payload>(nlohmann::json(c.data));

        size_t lines = 0;
        // Failures are recognised by this exact text, so a change to the client's log wording has
        // to be repeated here or the counts drop to zero.
        for (const auto& line : log.Lines())
            if (line.find("->数据解密失败, 类型:") != std::string::npos) ++lines;
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(PlainEnvelope, AccountFlagsFollowCodeAndMessage) {
    struct Case {
        int code;
        const char* message;
        bool success, reject, force, pwdError;
    };
    // A non-empty message sets isEmailOrPwdError unless the code already means reject or force
    // login. Hence 200 with "note" is both a success and a password error: the flags do not
    // exclude each other. Code 1002502 shows that a reject needs no message.
    const std::vector<Case> cases = {
        // code, message, isSuccess, isRejectLogin, isForceLogin, isEmailOrPwdError
        {200, "", true, false, false, false},
        {-1, "", false, false, false, false},
        {1002501, "blocked", false, true, false, false},
        {1002502, "", false, true, false, false},
        {1002503, "x", false, true, false, false},
        {1002203, "signed in elsewhere", false, false, true, false},
        {1001000, "wrong password", false, false, false, true},
        {200, "note", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        LoginNetResponseData<Payload> env;
        env.code = c.code;
        env.message = c.message;
        EXPECT_EQ(env.isSuccess(), c.success);
        EXPECT_EQ(env.isRejectLogin(), c.reject);
        EXPECT_EQ(env.isForceLogin(), c.force);
        EXPECT_EQ(env.isEmailOrPwdError(), c.pwdError);
    }
    // An envelope nobody has filled in must not pass for a success.
    EXPECT_FALSE(NetResponseData<Payload>().isSuccess());
}

TEST_F(PlainRequestTest, FailuresHandOnNullAndKeepTheStatus) {
    struct Case {
        const char* name;
        HttpsTestServer::Handler route;
        long status;
    };
    // The 503 answer carries a body with code 200, which shows that the HTTP status decides and
    // the body is not handed on. A closed connection has no status, so 0 is expected.
    const std::vector<Case> cases = {
        // name, server's route, errorResponseCode after
        {"ErrorStatus", HttpsTestServer::Reply(503, R"({"code":200})"), 503},
        {"ClosedConnection", HttpsTestServer::CloseConnection(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Post("/fail", c.route);
        PlainRequestClient client(Def(NetRules::Account, server.Url("/fail")));
        // A value neither case expects, so the check below proves that this request wrote the
        // field, including when the result is 0.
        client.errorResponseCode = 12345;

        auto bytes = Send(client, "{}");

        EXPECT_EQ(bytes, std::nullopt);
        EXPECT_FALSE(client.isRequesting);
        EXPECT_EQ(client.errorResponseCode, c.status);
        // Null bytes are accepted and become an envelope with code -1, so a failed request can go
        // through the same decoding as an answered one.
        auto env = client.ByteToResponseData<LoginNetResponseData<Payload>>(bytes);
        EXPECT_EQ(env.code, -1);
        EXPECT_FALSE(env.isSuccess());
    }
}

TEST_F(PlainRequestTest, TimeOutGivesCodeMinusOneAndClearsBusyFlag) {
    // The late answer would decode to code 200 with a payload, so the -1 below cannot have come
    // from it. The 0.3 s timeout ends the request long before the 5 s are over.
    server.Post("/slow", server.Slow(5s, HttpsTestServer::Reply(200, With({{"x", 7}}))));
    auto def = Def(NetRules::Pay, server.Url("/slow"));
    def.timeoutSeconds = 0.3;
    int hidden = 0;
    def.showLoading = [] {};
    // Counts the hides to show that the loading page is also taken down when a request fails.
    def.hideLoading = [&] { ++hidden; };
    PlainRequestClient client(def);

    auto bytes = Send(client, "{}", /*tips=*/true);
    auto env = client.ByteToResponseData<NetResponseData<Payload>>(bytes);

    EXPECT_EQ(env.code, -1);
    EXPECT_FALSE(env.dataObject.has_value());
    EXPECT_FALSE(client.isRequesting);
    EXPECT_EQ(hidden, 1);
    // Other failures give code -1 too; the curl code is what tells a timeout from them.
    EXPECT_EQ(client.lastFailure().curlCode, CURLE_OPERATION_TIMEDOUT);
}

TEST_F(PlainRequestTest, TypeWithoutPathFailsAtOnce) {
    // Def registers a URL for type 1 alone, so the type 101 requested below has none.
    PlainRequestClient client(Def(NetRules::Account, server.Url("/x")));
    auto* host = platform::GameObject::Create("NetHost")->AddComponent<Host>();
    bool done = false;
    // Starts with a value, so finding nullopt later proves that the callback assigned it.
    std::optional<std::string> bytes = "unset";
    host->StartCoroutine(client.DoSendRequest(
        kType + 100, {"{}", "", "", ""},
        [&](const std::optional<std::string>& b) {
            done = true;
            bytes = b;
        },
        false));
    // No engine step has run, so the callback must have been called inside StartCoroutine.
    EXPECT_TRUE(done);
    EXPECT_EQ(bytes, std::nullopt);
    EXPECT_FALSE(client.isRequesting);
}

// Does not use the fixture, because it needs a server of its own built with Trust::Untrusted. It
// therefore has to set and clear net.ca_file itself.
TEST(PlainRequestTrust, CertificateThatDoesNotVerifyFailsTheRequest) {
    HttpsTestServer server(HttpsTestServer::Trust::Untrusted);
    Config::SetString("net.ca_file", server.CaFile().string());
    server.Post("/p", HttpsTestServer::Reply(200, R"({"code":200})"));
    PlainRequestClient client(Def(NetRules::Account, server.Url("/p")));
    auto* host = platform::GameObject::Create("NetHost")->AddComponent<Host>();
    bool done = false;
    std::optional<std::string> bytes;
    host->StartCoroutine(client.DoSendRequest(
        kType, {"{}", "", "", ""},
        [&](const std::optional<std::string>& b) {
            done = true;
            bytes = b;
        },
        false));
    bool finished = StepUntil([&] { return done; });
    // Cleared before the ASSERT, which returns from the test on failure and would otherwise leave
    // the path set for later tests.
    Config::SetString("net.ca_file", "");

    ASSERT_TRUE(finished);
    EXPECT_EQ(bytes, std::nullopt);
    EXPECT_EQ(client.lastFailure().curlCode, CURLE_PEER_FAILED_VERIFICATION);
    // Verification fails during the TLS handshake, before any HTTP data is sent, so the server
    // must not have seen a request.
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(PlainRequestTest, PasswordsAppearInNoLogLine) {
    const std::string secret = "Secr3t-Pw!";
    // The backend echoes the body, so the answer carries the secret too.
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.body, "application/json");
    });
    // The raw string repeats the value of secret, so the two must be changed together or this
    // route no longer tests anything.
    server.Post("/fail", HttpsTestServer::Reply(500, R"({"newPassword":"Secr3t-Pw!"})"));
    for (NetRules rules : {NetRules::Account, NetRules::Pay}) {
        for (const char* path : {"/echo", "/fail"}) {
            SCOPED_TRACE(path);
            testsupport::LogCapture log;
            PlainRequestClient client(Def(rules, server.Url(path)));
            SendLogin record;
            record.email = "a@b.c";
            record.password = secret;
            // Places the secret one level down and under another key, so masking must search
            // nested objects and cover more than the password field.
            nlohmann::ordered_json generic = {{"nested", {{"oldPwd", secret}}}};

            auto bytes = Send(client, client.RequestDataToJson(&record).strData);
            Send(client, client.RequestDataToJson(&generic).strData);
            // Decoding may log as well, so it runs while the capture is active and its lines are
            // searched too.
            client.ByteToResponseData<LoginNetResponseData<Payload>>(bytes);

            // Without this, the loop below would pass on an empty log.
            EXPECT_FALSE(log.Lines().empty());
            for (const auto& line : log.Lines()) {
                EXPECT_THAT(line, testing::Not(testing::HasSubstr(secret)));
            }
            // The echoed body must also appear in masked form, so simply not logging bodies would
            // fail the test.
            if (std::string(path) == "/echo") {
                EXPECT_TRUE(log.Contains("\"password\":\"***\""));
            }
        }
    }
}

}  // namespace
