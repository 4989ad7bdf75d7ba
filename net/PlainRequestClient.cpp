/*
 * Wraps a request record in a JSON envelope, posts it and helps decode the answer, for two clients
 * whose rules differ. RequestDataToJson makes the body, DoSendRequest posts it as a coroutine and
 * hands the raw bytes to its callback, and ByteToResponseData turns those bytes into an envelope
 * with ReadEnvelope and TryDecrypt. isRequesting and the last failure belong to the client, not to
 * a request, so overlapping requests would overwrite each other's state.
 */
#include "net/PlainRequestClient.h"

#include <memory>
#include <utility>

#include "core/GameConfig.h"
#include "core/NetLoadingDialog.h"
#include "core/SDialogManager.h"
#include "core/SManager.h"
#include "net/NetClient.h"
#include "net/NetLog.h"
#include "net/ResponseReader.h"
#include "platform/crypto/AESHelper.h"
#include "platform/crypto/CryptoError.h"
#include "platform/engine/Log.h"
#include "platform/http/HttpClient.h"

namespace net {
namespace {

// Cancels an exchange still in flight when its routine ends early (host destroyed).
struct CancelOnExit {
    // Destroying the coroutine frame runs this destructor; after a normal end the request is
    // already done and nothing is cancelled.
    std::shared_ptr<platform::HttpRequest> request;
    ~CancelOnExit() {
        if (request && !request->done()) request->Cancel();
    }
};

}  // namespace

// The dialog hooks get defaults here so that DoSendRequest can call them untested; the other hooks
// may stay null and are tested where they are read.
PlainRequestClient::PlainRequestClient(PlainRequestClientDef def) : def_(std::move(def)) {
    if (!def_.showLoading)
        def_.showLoading = [] {
            core::SDialogManager::instance().OpenDialog<core::NetLoadingDialog>();
        };
    if (!def_.hideLoading)
        def_.hideLoading = [] {
            core::SDialogManager::instance().CloseDialog<core::NetLoadingDialog>();
        };
}

const char* PlainRequestClient::Tag() const {
    return def_.rules == NetRules::Account ? "LoginNetManager" : "WebPayManager";
}

int PlainRequestClient::ProductId() const {
    return def_.productId ? def_.productId() : core::GameConfig::instance().ProductId();
}

std::string PlainRequestClient::UserId() const {
    return def_.userId ? def_.userId() : std::string();
}

bool PlainRequestClient::LogOn() const {
    return !def_.logSwitch || def_.logSwitch();
}

std::string PlainRequestClient::TypeName(const std::type_info& type) {
    return core::ShortTypeName(type.name());
}

// Changes the caller's record. Under pay rules {"user_id":"7","a":1} with product 5 becomes
// {"a":1,"basic":{"product_id":5},"user_id":null}; anything but an object is first replaced by an
// empty one.
EncryptionData PlainRequestClient::RequestDataToJson(nlohmann::ordered_json* record) {
    if (!record) return Wrap(nullptr);
    if (!record->is_object()) *record = nlohmann::ordered_json::object();
    // Assigning to an existing key of an ordered object keeps its old place, so both keys are
    // erased to land at the end.
    record->erase("basic");
    record->erase("user_id");
    (*record)["basic"] = {{"product_id", ProductId()}};
    std::string id = def_.rules == NetRules::Account ? UserId() : std::string();
    (*record)["user_id"] =
        id.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(id);
    return Wrap(*record);
}

// A record {"a":1} yields {"requestData":{"a":1},"request_data":"","sign":"","timestamp":0}. The
// key fields of the result stay empty, which keeps DoSendRequest from adding signing headers.
EncryptionData PlainRequestClient::Wrap(const nlohmann::ordered_json& record) const {
    nlohmann::ordered_json envelope;
    envelope["requestData"] = record;
    envelope["request_data"] = "";
    envelope["sign"] = "";
    envelope["timestamp"] = 0;
    EncryptionData out;
    out.strData = envelope.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return out;
}

std::optional<std::string> PlainRequestClient::TryDecrypt(const std::string& cipher) {
    try {
        return platform::AESHelper::Decrypt(cipher, NetClient::ResponseIV());
    } catch (const platform::CryptoError&) {
        return std::nullopt;
    }
}

void PlainRequestClient::LogDecodeFailure(const std::type_info& type, std::string_view why,
                                          bool always) {
    if (!always && !LogOn()) return;
    platform::log::Warn(std::string(Tag()) + "->数据解密失败, 类型:" + TypeName(type) + " \n" +
                        std::string(why));
}

void PlainRequestClient::LogError(std::string_view what) {
    platform::log::Error(std::string(Tag()) + "->" + std::string(what));
}

// Valid JSON that is not an object, such as [1], is refused too, because the members are looked up
// by name. The log line gives the size and not the text, which may hold secrets.
bool PlainRequestClient::ReadEnvelope(const std::string& bytes, nlohmann::json& parsed) {
    parsed = ResponseReader::Parse(bytes);
    if (parsed.is_discarded() || !parsed.is_object()) {
        LogError("the answer is not a response envelope (" + std::to_string(bytes.size()) +
                 " bytes)");
        return false;
    }
    return true;
}

// data and onResponse are taken by value because the routine outlives the call that made it;
// references could dangle across the wait.
platform::Routine PlainRequestClient::DoSendRequest(int netType, EncryptionData data,
                                                    OnResponse onResponse, bool requestingTips) {
    isRequesting = true;
    const bool dialog = requestingTips;
    if (dialog) def_.showLoading();

    auto found = def_.urls.find(netType);
    if (found == def_.urls.end()) {
        // A type without a path would otherwise leave the client busy for good.
        LogError("no path for request type " + std::to_string(netType));
        if (dialog) def_.hideLoading();
        isRequesting = false;
        lastFailure_ = {0, 0, "no path for request type " + std::to_string(netType)};
        if (onResponse) onResponse(std::nullopt);
        co_return;
    }
    const std::string url = found->second;
    const bool account = def_.rules == NetRules::Account;
    if (!account)
        platform::log::Debug(std::string("WebPayManager:") + NetLog::Body(data.strData));
    else if (LogOn())
        platform::log::Debug("LoginNetManager->url:" + NetLog::Url(url) +
                             ", body:" + NetLog::Body(data.strData));

    auto def = platform::HttpRequestDef::PostJson(url, data.strData, def_.timeoutSeconds);
    if (!data.rsaEncKey.empty()) {
        def.headers.Add("s-encode-v1", "s0514");
        def.headers.Add("s-encode-rsa", data.rsaEncKey);
        def.headers.Add("s-encode-sign", data.sign);
        def.headers.Add("s-encode-timestamp", data.strStamp);
    }
    CancelOnExit guard{NetClient::Http().Send(std::move(def))};
    // Captures only a plain pointer: the guard in this frame keeps the request alive, and
    // a copied shared_ptr in a co_await temporary is not safe with every compiler.
    platform::HttpRequest* request = guard.request.get();
    co_await platform::WaitUntil([request] { return request->done(); });

    // Dialog and flag are settled before the callback, which may start the next request; clearing
    // them afterwards would undo that request's own.
    if (dialog) def_.hideLoading();
    isRequesting = false;
    // A reference into the request, valid because guard holds the request until the routine ends.
    const platform::HttpResponse& resp = request->response();
    std::optional<std::string> bytes;
    if (resp.ok) {
        if (!account || LogOn())
            platform::log::Debug(std::string(Tag()) + "->OK:" + NetLog::Url(url) +
                                 ", text:" + NetLog::Body(resp.body));
        bytes = resp.body;
    } else {
        // A later success leaves both values standing, so read them only after null bytes. A
        // missing path sets lastFailure_ but not errorResponseCode.
        if (account) errorResponseCode = resp.status;
        lastFailure_ = {resp.status, resp.curlCode, resp.error};
        if (!account || LogOn())
            platform::log::Warn(std::string(Tag()) + "->Failed:" + NetLog::Url(url) +
                                ", code:" + std::to_string(resp.status) +
                                ", error:" + NetLog::Text(resp.error));
    }
    if (onResponse) onResponse(bytes);
}

}  // namespace net
