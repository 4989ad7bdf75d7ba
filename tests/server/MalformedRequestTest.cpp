// Outside input the backend must survive: every malformed request gets the protocol's
// error envelope with a fitting code, and the server goes on serving.

#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/server/EngineFixture.h"

namespace servertest {
namespace {

// Sends a table of broken requests, one after another, to a single running server and checks each
// answer, then proves that the server still works by registering an account. A BadCase holds one
// request and the HTTP status and envelope code it must get. For plain requests the two numbers
// are equal; the sealed ones get status 400 with the protocol's own code 1004001. The requests are
// posted raw, since the game's client code would not produce them.
struct BadCase {
    const char* name;
    const char* path;
    std::string body;
    const char* contentType;
    httplib::Headers headers;
    int status;
    int code;
};

// Joins text rather than building JSON, so a record can carry things a JSON library would refuse
// to write, such as bytes that are not UTF-8.
std::string Wrapped(const std::string& record) {
    return R"({"requestData":)" + record + R"(,"request_data":"","sign":"","timestamp":0})";
}

std::vector<BadCase> Cases() {
    std::string deep(200, '[');
    // 71,680 spaces are not JSON either, so the expected 413 instead of 400 shows that size is
    // judged before the content is parsed.
    std::string big(70 * 1024, ' ');
    httplib::Headers many;
    // The names differ, X-Filler-0 to X-Filler-99, so they count as 100 separate headers and
    // cannot be folded into one.
    for (int i = 0; i < 100; ++i) many.emplace("X-Filler-" + std::to_string(i), "1");
    const char* json = "application/json";
    const char* form = "application/x-www-form-urlencoded";
    // name                  path                       body                   type  headers  status
    // code
    return {
        {"not json", "/hpay/sys/login", "{nope", json, {}, 400, 400},
        {"nested deeply", "/hpay/sys/login", deep, json, {}, 400, 400},
        {"no requestData", "/hpay/sys/login", R"({"sign":""})", json, {}, 400, 400},
        {"requestData a list", "/hpay/sys/login", Wrapped("[1]"), json, {}, 400, 400},
        {"email a number",
         "/hpay/sys/login",
         Wrapped(R"({"email":5,"password":"x"})"),
         json,
         {},
         400,
         400},
        {"email too long",
         "/hpay/sys/register",
         Wrapped(R"({"email":")" + std::string(300, 'a') + R"(@x.io","password":"secret1"})"),
         json,
         {},
         400,
         400},
        {"not utf-8", "/hpay/sys/login", Wrapped("{\"email\":\"\xff\xfe\"}"), json, {}, 400, 400},
        {"user id with letters",
         "/hpay/reward/list",
         Wrapped(R"({"userId":"12ab"})"),
         json,
         {},
         400,
         400},
        {"too many claim ids",
         "/hpay/reward/claim",
         Wrapped(R"({"userId":1,"rewardOrderIds":[)" +
                 [] {
                     std::string ids;
                     // Yields 101 quoted ids, "0" to "100", with a comma before each but the
                     // first. The list is well formed, so its length is what gets it refused.
                     for (int i = 0; i < 101; ++i)
                         ids += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
                     return ids;
                 }() +
                 "]}"),
         json,
         {},
         400,
         400},
        {"gold out of range",
         "/ss-apis/acct/v1.0/extra_user/add_coin",
         Wrapped(R"({"goldCoin":1e300,"userId":"1"})"),
         json,
         {},
         400,
         400},
        {"body too large", "/hpay/sys/login", big, json, {}, 413, 413},
        {"unknown path", "/hpay/sys/nothing", Wrapped("{}"), json, {}, 404, 404},
        {"sealed without form", "/hpay/config", "", form, {}, 400, 1004001},
        {"sealed, bad signature",
         "/hpay/link",
         "request_data=abc",
         form,
         {{"s-encode-rsa", "AAAA"},
          {"s-encode-sign", "00000000000000000000000000000000"},
          {"s-encode-timestamp", "1"}},
         400,
         1004001},
        {"compressed",
         "/hpay/sys/login",
         Wrapped("{}"),
         json,
         {{"Content-Encoding", "gzip"}},
         415,
         415},
        {"too many headers", "/hpay/sys/login", Wrapped("{}"), json, many, 431, 431},
    };
}

// Adds nothing to the fixture, but its own name lets the suite be instantiated for SQLite alone.
class MalformedRequestTest : public EngineTest {};

TEST_P(MalformedRequestTest, EachGetsTheErrorEnvelopeAndTheServerGoesOn) {
    httplib::SSLClient client("127.0.0.1", server->Port());
    client.set_ca_cert_path((server->DataDir() / "ca.pem").c_str());
    client.enable_server_certificate_verification(true);
    for (const BadCase& k : Cases()) {
        auto res = client.Post(k.path, k.headers, k.body, k.contentType);
        // An empty result means that the connection failed or was dropped. It ends the test, since
        // there is no answer to look into and later cases would probably fail for the same reason.
        ASSERT_TRUE(res) << k.name << ": no answer";
        EXPECT_EQ(res->status, k.status) << k.name;
        // Parsing without exceptions turns a bad body into a value that is not an object; the next
        // check stops there, before value() would throw on it.
        auto env = nlohmann::json::parse(res->body, nullptr, false);
        ASSERT_TRUE(env.is_object()) << k.name << ": " << res->body;
        // A missing code reads as 0, which no case expects, so it fails like a wrong one.
        EXPECT_EQ(env.value("code", 0), k.code) << k.name << ": " << res->body;
        EXPECT_FALSE(env.value("message", "").empty()) << k.name;
    }
    // A live process could still be stuck, so a complete registration through the ordinary client
    // follows.
    ASSERT_TRUE(server->Running());
    Client c(*server);
    EXPECT_EQ(c.Account(net::LoginNetType::Register,
                        {{"email", "after@example.com"}, {"phone", ""}, {"password", "secret1"}})
                  .code,
              200);
}

INSTANTIATE_TEST_SUITE_P(Engines, MalformedRequestTest, testing::Values("sqlite"), EngineName);

}  // namespace
}  // namespace servertest
