#pragma once
// The plain JSON request of the account client (LoginNetManager) and the pay client
// (WebPayManager): a request record wrapped in the request envelope, posted as a JSON
// body; the answer is a response envelope whose data member may come as an object, as
// JSON inside a string, as Base64 ciphertext or as a boolean. Each client owns one of
// these, set up with its own rules, paths and hooks.
//
//   EncryptionData body = client.RequestDataToJson(&record);
//   host->StartCoroutine(client.DoSendRequest(int(LoginNetType::Login), body,
//       [](const std::optional<std::string>& bytes) {
//           auto env = client.ByteToResponseData<LoginNetResponseData<LoginNetBackLogin>>(bytes);
//           if (!env.isSuccess()) return;  // code -1 when nothing arrived
//           ...
//       }, true));
//
// Calling rules:
// - Main thread only. DoSendRequest is a routine: start it on the client's host
//   component (it ends with that component; a request still in flight is cancelled).
// - isRequesting is true from DoSendRequest's first step until the answer is handed
//   on; callers test it before starting another request. Nothing here queues.
// - Failures never throw: a transport failure hands null bytes on, and null bytes
//   decode to an envelope with code -1. Undecodable payloads leave dataObject empty.
// - Logged bodies never carry the values of password members.

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "net/EncryptionData.h"
#include "net/LoginNetRequestDataBase.h"
#include "net/ResponseReader.h"
#include "platform/engine/Routine.h"

namespace net {

// Whose decoding rules apply (the two clients differ on strings and booleans).
enum class NetRules { Account, Pay };

struct PlainRequestClientDef {
    NetRules rules = NetRules::Account;
    // Full URL per request type (LoginNetUrls, PayNetUrls).
    std::map<int, std::string> urls;
    // The product id sent in every record's basic map. Null: the game configuration's.
    std::function<int()> productId;
    // Account rules only: the logged-in account id; empty or null when logged out.
    std::function<std::string()> userId;
    // The framework's log switch (IsLog). Null reads as on.
    std::function<bool()> logSwitch;
    // Open and close the network loading page when a request asks for it. Null: the
    // framework's NetLoadingDialog through SDialogManager.
    std::function<void()> showLoading;
    std::function<void()> hideLoading;
    // Limit of one exchange, seconds.
    double timeoutSeconds = 15.0;
};

class PlainRequestClient {
  public:
    using OnResponse = std::function<void(const std::optional<std::string>& bytes)>;

    // How the last failed request failed (the call tool reports it).
    struct Failure {
        long status = 0;   // HTTP status; 0 when none arrived
        int curlCode = 0;  // libcurl's code; 0 when the transfer itself completed
        std::string error;
    };

    explicit PlainRequestClient(PlainRequestClientDef def);

    bool isRequesting = false;
    // Account rules: the HTTP status of the last failed request.
    int64_t errorResponseCode = 0;

    const PlainRequestClientDef& def() const { return def_; }
    const Failure& lastFailure() const { return lastFailure_; }
    // "LoginNetManager" or "WebPayManager": the prefix of this client's log lines.
    const char* Tag() const;

    // Fills the record's basic (and, for the account, user_id) and wraps it in the
    // request envelope. record may be null (sent as null). T derives from
    // LoginNetRequestDataBase and has a to_json for its own members (for
    // nlohmann::ordered_json to keep their order, or for nlohmann::json).
    template <class T>
    EncryptionData RequestDataToJson(T* record);
    // The same for a record given as a JSON object of its own members.
    EncryptionData RequestDataToJson(nlohmann::ordered_json* record);

    // Posts data.strData to the URL of netType and hands the answer's bytes, or null
    // on any failure, to onResponse (may be null). Opens the loading dialog for the
    // exchange when requestingTips is set.
    platform::Routine DoSendRequest(int netType, EncryptionData data, OnResponse onResponse,
                                    bool requestingTips);

    // Decodes answer bytes into an envelope: LoginNetResponseData<T> or NetResponseData<T>.
    template <class Envelope>
    Envelope ByteToResponseData(const std::optional<std::string>& bytes);

    // Decodes a payload by this client's rules; empty when it does not decode.
    template <class T>
    std::optional<T> DecryptData(const nlohmann::json& data);

  private:
    EncryptionData Wrap(const nlohmann::ordered_json& record) const;
    int ProductId() const;
    std::string UserId() const;
    bool LogOn() const;
    // Plain text of a Base64 payload under the response IV; empty when it fails.
    static std::optional<std::string> TryDecrypt(const std::string& cipher);
    static std::string TypeName(const std::type_info& type);
    // Written only while the log switch is on, unless always is set.
    void LogDecodeFailure(const std::type_info& type, std::string_view why, bool always = false);
    void LogError(std::string_view what);
    // Reads the envelope members; false when the text is no envelope.
    bool ReadEnvelope(const std::string& bytes, nlohmann::json& parsed);

    template <class T>
    static std::optional<T> ParseAs(const nlohmann::json& j);
    template <class T>
    static std::optional<T> ParseText(const std::string& text);

    PlainRequestClientDef def_;
    Failure lastFailure_;
};

template <class T>
EncryptionData PlainRequestClient::RequestDataToJson(T* record) {
    static_assert(std::is_base_of_v<LoginNetRequestDataBase, T>,
                  "plain request records derive from LoginNetRequestDataBase");
    if (!record) return Wrap(nullptr);
    record->basic = nlohmann::ordered_json{{"product_id", ProductId()}};
    if (def_.rules == NetRules::Account) {
        std::string id = UserId();
        if (!id.empty()) record->user_id = id;
    }
    nlohmann::ordered_json own;
    if constexpr (std::is_constructible_v<nlohmann::ordered_json, const T&>)
        own = nlohmann::ordered_json(*record);
    else
        own = nlohmann::ordered_json(nlohmann::json(*record));
    if (!own.is_object()) own = nlohmann::ordered_json::object();
    // The base members go last, with the values just set.
    own.erase("basic");
    own.erase("user_id");
    own["basic"] = record->basic;
    own["user_id"] = record->user_id ? nlohmann::ordered_json(*record->user_id)
                                     : nlohmann::ordered_json(nullptr);
    return Wrap(own);
}

template <class T>
std::optional<T> PlainRequestClient::ParseAs(const nlohmann::json& j) {
    try {
        return j.get<T>();
    } catch (const std::exception&) {
        // A record's own reader may throw more than nlohmann's errors.
        return std::nullopt;
    }
}

template <class T>
std::optional<T> PlainRequestClient::ParseText(const std::string& text) {
    auto j = ResponseReader::Parse(text);
    if (j.is_discarded()) return std::nullopt;
    return ParseAs<T>(j);
}

template <class T>
std::optional<T> PlainRequestClient::DecryptData(const nlohmann::json& data) {
    if (data.is_null()) return std::nullopt;
    if (data.is_object()) {
        auto value = ParseAs<T>(data);
        if (!value) LogDecodeFailure(typeid(T), "object of another shape");
        return value;
    }
    if (!data.is_string()) {
        LogError(std::string("data of type ") + data.type_name() + " cannot be decoded as " +
                 TypeName(typeid(T)));
        return std::nullopt;
    }
    const std::string& text = data.get_ref<const std::string&>();
    if (def_.rules == NetRules::Account) {
        if (text.empty()) return std::nullopt;
        // JSON inside a string comes first; ciphertext is the fallback.
        if (auto value = ParseText<T>(text)) return value;
        // Written whatever the switch says, unlike the failures below.
        LogDecodeFailure(typeid(T), "not JSON, trying the response cipher", /*always=*/true);
    }
    if (auto plain = TryDecrypt(text)) {
        if (auto value = ParseText<T>(*plain)) return value;
    }
    LogDecodeFailure(typeid(T), "neither JSON nor a payload under the response IV");
    if constexpr (std::is_same_v<T, std::string>) return text;
    return std::nullopt;
}

template <class Envelope>
Envelope PlainRequestClient::ByteToResponseData(const std::optional<std::string>& bytes) {
    using T = typename Envelope::Payload;
    Envelope env;  // code -1: nothing arrived
    if (!bytes) return env;
    nlohmann::json j;
    if (!ReadEnvelope(*bytes, j)) return env;
    Envelope parsed;
    try {
        ResponseReader::Take(j, "code", parsed.code);
        ResponseReader::Take(j, "description", parsed.description);
        ResponseReader::Take(j, "message", parsed.message);
        ResponseReader::Take(j, "timestamp", parsed.timestamp);
        if constexpr (requires { parsed.goldCoin; })
            ResponseReader::Take(j, "goldCoin", parsed.goldCoin);
        if (auto it = j.find("data"); it != j.end()) parsed.data = *it;
    } catch (const nlohmann::json::exception& e) {
        LogError("envelope member of the wrong type (json error " + std::to_string(e.id) + ")");
        return env;
    }
    if (def_.rules == NetRules::Account && parsed.data.is_boolean()) {
        if constexpr (std::is_same_v<T, bool>) parsed.dataObject = parsed.data.template get<bool>();
        return parsed;
    }
    parsed.dataObject = DecryptData<T>(parsed.data);
    return parsed;
}

}  // namespace net
