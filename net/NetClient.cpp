/*
 * Sends one encrypted form request and reports its outcome through a callback. PostSealed has
 * PrepareSealed encrypt and sign the parameters through Seal, then hands the POST to the shared
 * HTTP client. The answer handler checks transport, body, envelope, code and decryption in that
 * order and stops at the first failure. A sealing failure travels the same road as a transport
 * failure, so callers handle both in one place.
 */
#include "net/NetClient.h"

#include <utility>

#include "core/SManager.h"
#include "net/ApiResp.h"
#include "net/NetLog.h"
#include "platform/crypto/AESHelper.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/MD5Helper.h"
#include "platform/crypto/RSAHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"

namespace net {
namespace {

constexpr int kIvLength = 16;

// Read when a request is built, so a change reaches later requests and not those already in
// flight.
double g_timeoutSeconds = NetClient::kTimeoutSeconds;

const platform::ClassState::Registrar kReset("NetClient",
                                             [] { g_timeoutSeconds = NetClient::kTimeoutSeconds; });

std::string Received(const std::string& url) {
    return "NetClient--- 收到接口:" + NetLog::Url(url) + " \n ";
}

}  // namespace

int64_t NetClient::LocalTimeSpan() {
    return platform::Application::UnixMillis();
}

std::string NetClient::ResponseIV() {
    return platform::Config::GetString("net.response_iv");
}

std::string NetClient::SignKey() {
    return platform::Config::GetString("net.sign_key");
}

std::string NetClient::PublicKeyRsaXml() {
    return platform::Config::GetString("net.rsa_public_key_xml");
}

void NetClient::SetTimeoutSeconds(double seconds) {
    g_timeoutSeconds = seconds;
}

double NetClient::TimeoutSeconds() {
    return g_timeoutSeconds;
}

platform::HttpClient& NetClient::Http() {
    return platform::HttpClient::instance();
}

std::string NetClient::TypeName(const std::type_info& type) {
    return core::ShortTypeName(type.name());
}

// Order matters: the IV is made first because both the AES and the RSA step use it, and the
// signature comes last because it covers the ciphertext and the stamp. With key "k", ciphertext
// "c" and stamp "5" the hashed text is "kck5k".
SealedRequest NetClient::Seal(const nlohmann::ordered_json& parameters) {
    SealedRequest s;
    // A null value would dump as "null", so it is written as an empty object. Invalid UTF-8 is
    // replaced because dump would otherwise throw a JSON error, which PrepareSealed does not
    // catch.
    s.json =
        parameters.is_null()
            ? std::string("{}")
            : parameters.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::string iv = platform::AESHelper::GenerateIV(kIvLength);
    s.requestData = platform::AESHelper::Encrypt(s.json, iv);
    s.rsa = platform::RSAHelper::Encrypt(iv, PublicKeyRsaXml());
    s.stamp = std::to_string(LocalTimeSpan());
    std::string k = SignKey();
    // MD5 would accept an empty key without complaint, so the missing setting is raised here as
    // the error type PrepareSealed turns into a failed request.
    if (k.empty()) throw platform::CryptoError("signing key not set");
    s.sign = platform::MD5Helper::CreateMD5(k + s.requestData + k + s.stamp + k);
    return s;
}

platform::HttpRequestDef NetClient::SealedRequestDef(const std::string& url,
                                                     const SealedRequest& sealed) {
    auto def = platform::HttpRequestDef::PostForm(url, {{"request_data", sealed.requestData}},
                                                  TimeoutSeconds());
    def.headers.Add("s-encode-v1", "s0514");
    def.headers.Add("s-encode-rsa", sealed.rsa);
    def.headers.Add("s-encode-sign", sealed.sign);
    def.headers.Add("s-encode-timestamp", sealed.stamp);
    def.headers.Add("REQ_POST_ID", "0");
    return def;
}

// *sealError is written on failure only, so the caller passes an empty string and tests it
// afterwards; the pointer must not be null.
platform::HttpRequestDef NetClient::PrepareSealed(const std::string& url,
                                                  const nlohmann::ordered_json& parameters,
                                                  std::string* sealError) {
    try {
        SealedRequest sealed = Seal(parameters);
        // The redacted copy of the body is made only for a line that is written.
        if (platform::log::Enabled(platform::log::Level::Debug))
            platform::log::Debug("NetClient--- 请求接口:" + NetLog::Url(url) +
                                 " \n 请求参数:" + NetLog::Body(sealed.json));
        return SealedRequestDef(url, sealed);
    } catch (const platform::CryptoError& e) {
        // A deployment without its keys: fail like any other request, through the
        // client, so the callback still arrives from a later poll and never from here.
        *sealError = std::string("request could not be sealed: ") + e.what();
        platform::log::Error("NetClient--- 请求接口:" + NetLog::Url(url) + " \n " + *sealError);
        platform::HttpRequestDef def;  // no URL: the client fails it on its next poll
        def.method = platform::HttpMethod::Post;
        return def;
    }
}

void NetClient::PostSealed(const std::string& url, const nlohmann::ordered_json& parameters,
                           std::function<void(const SealedResult&)> done) {
    std::string sealError;
    platform::HttpRequestDef def = PrepareSealed(url, parameters, &sealError);

    // The handler runs after PostSealed has returned, so it owns copies of the address and the
    // sealing error.
    Http().Send(std::move(def), [url, sealError,
                                 done = std::move(done)](const platform::HttpResponse& resp) {
        SealedResult r;
        r.httpStatus = resp.status;
        r.curlCode = resp.curlCode;
        auto finish = [&] {
            if (done) done(r);
        };
        // Tested before resp.ok: a request that was never sealed also fails in the client for want
        // of a URL, and that error would hide the real reason.
        if (!sealError.empty()) {
            r.error = sealError;
            return finish();
        }
        if (!resp.ok) {
            r.error = resp.error;
            platform::log::Debug(Received(url) + "请求失败:" + NetLog::Text(resp.error));
            return finish();
        }
        if (resp.body.empty()) {
            r.error = "empty answer";
            platform::log::Debug(Received(url) + "返回数据为空");
            return finish();
        }
        auto api = ApiResp::Parse(resp.body);
        if (!api) {
            r.error = "the answer is not a response envelope";
            platform::log::Error(Received(url) + "返回数据无法解析");
            return finish();
        }
        // Set before the code is judged, so a refusal still carries its code and texts: code 500
        // gives answered true, ok false and error "code 500".
        r.answered = true;
        r.code = api->code;
        r.message = api->message;
        r.description = api->description;
        if (api->code != 200) {
            r.error = "code " + std::to_string(api->code);
            platform::log::Debug(Received(url) + "错误码:" + std::to_string(api->code) +
                                 ", 错误信息:" + NetLog::Text(api->description) + ", " +
                                 NetLog::Text(api->message));
            return finish();
        }
        // The answer is decrypted under the configured response IV, not the random one from Seal,
        // which is not kept. On failure answered stays true while ok stays false.
        try {
            r.plain = platform::AESHelper::Decrypt(api->data, ResponseIV());
        } catch (const platform::CryptoError& e) {
            r.error = std::string("the payload does not decrypt: ") + e.what();
            platform::log::Error(Received(url) + "数据解密失败: " + e.what());
            return finish();
        }
        if (platform::log::Enabled(platform::log::Level::Debug))
            platform::log::Debug(Received(url) + "收到数据:" + NetLog::Body(r.plain));
        r.ok = true;
        finish();
    });
}

}  // namespace net
