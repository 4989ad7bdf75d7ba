/*
 * Plays the server for tests of the request layer. OpenSealed recovers the IV from a header by
 * RSA, decrypts the request_data field with it and recomputes the MD5 signature; SealedRoute does
 * this for each request before it answers. In the other direction, EncryptPayload encrypts under
 * the response IV and SealedEnvelope wraps the result. StepUntil keeps the engine running while a
 * test waits for either side.
 */
#include "tests/net/NetTestPeer.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "net/NetClient.h"
#include "platform/crypto/AESHelper.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/MD5Helper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Paths.h"

namespace nettest {
namespace {

std::string PrivateKeyPem() {
    std::ifstream in((platform::Paths::SourceRoot() / "tests/fixtures/dev_rsa_private.pem"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A missing header reads as an empty string, so it shows up later as a failed decryption or a
// signature mismatch.
std::string Header(const HttpsTestServer::Received& r, const char* name) {
    auto it = r.headers.find(name);
    return it == r.headers.end() ? std::string() : it->second;
}

}  // namespace

OpenedRequest OpenSealed(const HttpsTestServer::Received& received) {
    OpenedRequest out;
    auto field = received.params.find("request_data");
    if (field == received.params.end()) {
        out.error = "no request_data field";
        return out;
    }
    const std::string& c = field->second;
    // The IV has to be recovered first because the payload is decrypted with it. A throw from
    // either step lands in error and leaves signatureOk false.
    try {
        auto iv = platform::Crypto::RsaDecrypt(
            platform::Crypto::Base64Decode(Header(received, "s-encode-rsa")), PrivateKeyPem());
        out.iv = platform::Crypto::ToText(iv);
        out.json = platform::AESHelper::Decrypt(c, out.iv);
    } catch (const std::exception& e) {
        out.error = e.what();
        return out;
    }
    std::string k = net::NetClient::SignKey();
    std::string s = Header(received, "s-encode-timestamp");
    // The signature covers the ciphertext, not the decrypted JSON, with the key before, between
    // and after ciphertext and timestamp; this order must match the client's.
    out.signatureOk =
        platform::MD5Helper::CreateMD5(k + c + k + s + k) == Header(received, "s-encode-sign");
    return out;
}

std::string EncryptPayload(const std::string& plain) {
    return platform::AESHelper::Encrypt(plain, net::NetClient::ResponseIV());
}

std::string SealedEnvelope(int code, const std::string& payload, const std::string& message) {
    nlohmann::json env{{"code", code}, {"message", message}, {"description", ""}};
    if (!payload.empty()) env["data"] = EncryptPayload(payload);
    return env.dump();
}

HttpsTestServer::Handler SealedRoute(std::string answer) {
    // The lambda holds its own copy of answer, since it runs after SealedRoute has returned.
    return [answer](const httplib::Request& req, httplib::Response& res) {
        HttpsTestServer::Received r{req.method, req.path, req.headers, req.params, req.body};
        OpenedRequest opened = OpenSealed(r);
        if (!opened.error.empty() || !opened.signatureOk) {
            res.status = 400;
            res.set_content(R"({"code":400,"message":"bad seal"})", "application/json");
            return;
        }
        res.status = 200;
        res.set_content(answer, "application/json");
    };
}

bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    net::NetClient::Http();  // the per-frame poll is registered on first use
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // The condition is tested before the clock, so one met during the last step still returns
        // true.
        if (std::chrono::steady_clock::now() > deadline) return false;
        platform::Engine::Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace nettest
