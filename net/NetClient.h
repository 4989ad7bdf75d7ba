#pragma once
// The sealed form request: parameters as JSON, AES-encrypted under a fresh random IV
// that travels RSA-encrypted in a header, signed with MD5, sent as one form field.
//
//   net::NetClient::PostWithUrl<PayConfig>(url, {{"product_id", 21025}},
//       [](bool ok, const PayConfig& config) { ... });
//
// Calling rules:
// - Main thread only. PostWithUrl returns at once; the callback runs later, on the
//   main thread, from the per-frame poll of the HTTP client (never from inside
//   PostWithUrl). A null callback is skipped.
// - Failures never throw: an empty answer, a code other than 200, a transport error
//   (unreachable host, certificate that does not verify, error status, time-out) and a
//   payload that does not decrypt or parse all end in callback(false, T{}).
// - Requests are not serialised; several may be in flight at once. No retries.
// - The transport key, response IV, server public key and signing constant are the
//   settings net.transport_key, net.response_iv, net.rsa_public_key_xml and
//   net.sign_key (config/corvath.toml).

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "net/NetLog.h"
#include "net/ResponseReader.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"

namespace net {

// A sealed body ready to send.
struct SealedRequest {
    std::string json;         // the parameters as sent (before encryption)
    std::string requestData;  // C: Base64 AES ciphertext of json, the form field request_data
    std::string rsa;          // R: Base64 RSA ciphertext of the IV
    std::string stamp;        // S: LocalTimeSpan() as decimal text
    std::string sign;         // G: MD5 of K + C + K + S + K, 32 upper-case hex digits
};

// What came of one sealed exchange, for callers that want more than ok (the call tool).
struct SealedResult {
    bool ok = false;        // code 200 and the payload decrypted
    bool answered = false;  // an answer envelope arrived and parsed
    long httpStatus = 0;    // 0 when no answer arrived
    int curlCode = 0;       // libcurl's code; 0 when the transfer itself completed
    std::string error;      // transport or decoding failure, readable; empty when ok
    int64_t code = 0;       // the envelope's code, when answered
    std::string message;
    std::string description;
    std::string plain;  // the decrypted payload text, when ok
};

class NetClient {
  public:
    static constexpr double kTimeoutSeconds = 30.0;

    // See the calling rules above. T must be default-constructible and readable with
    // nlohmann::json::get<T>() (nlohmann::json itself works).
    template <class T>
    static void PostWithUrl(const std::string& url, const nlohmann::ordered_json& parameters,
                            std::function<void(bool ok, const T& result)> callback);

    // The same exchange, reporting everything it learned. done may be null.
    static void PostSealed(const std::string& url, const nlohmann::ordered_json& parameters,
                           std::function<void(const SealedResult&)> done);

    // Builds the sealed body of a parameter map (null counts as the empty map) with a
    // fresh IV and time stamp. Throws platform::CryptoError when a key setting is
    // missing or malformed.
    static SealedRequest Seal(const nlohmann::ordered_json& parameters);
    // The POST of a sealed body: form field request_data and the five headers.
    static platform::HttpRequestDef SealedRequestDef(const std::string& url,
                                                     const SealedRequest& sealed);
    // What PostSealed does before it sends: seals, logs the request (its body only
    // when debug lines are written), and makes the POST. A request that cannot be
    // sealed gives a POST without address and the reason in *sealError.
    static platform::HttpRequestDef PrepareSealed(const std::string& url,
                                                  const nlohmann::ordered_json& parameters,
                                                  std::string* sealError);

    // Current UTC time in milliseconds since 1970-01-01 (the application clock).
    static int64_t LocalTimeSpan();

    static std::string ResponseIV();
    static std::string SignKey();
    static std::string PublicKeyRsaXml();

    // Time-out of the sealed path, seconds; kTimeoutSeconds after a class-state reset.
    static void SetTimeoutSeconds(double seconds);
    static double TimeoutSeconds();

    // The HTTP client of the request layer: the shared one, which the engine polls
    // once per frame (this registers that poll on first use).
    static platform::HttpClient& Http();

    // Readable name of a payload type, for log lines.
    static std::string TypeName(const std::type_info& type);
};

template <class T>
void NetClient::PostWithUrl(const std::string& url, const nlohmann::ordered_json& parameters,
                            std::function<void(bool ok, const T& result)> callback) {
    PostSealed(url, parameters, [url, callback = std::move(callback)](const SealedResult& r) {
        if (!callback) return;
        if (!r.ok) {
            callback(false, T{});
            return;
        }
        T result{};
        bool parsed = false;
        try {
            result = ResponseReader::Parse(r.plain).get<T>();
            parsed = true;
        } catch (const std::exception&) {
            // The message may quote the payload, so only the type is logged.
            platform::log::Error("NetClient--- 收到接口:" + NetLog::Url(url) +
                                 " \n 数据无法解析为" + TypeName(typeid(T)));
        }
        if (parsed)
            callback(true, result);
        else
            callback(false, T{});
    });
}

}  // namespace net
