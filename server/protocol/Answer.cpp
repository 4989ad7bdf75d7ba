/*
 * Turns an Answer into the text of its envelope, either in the clear or with the payload
 * encrypted. Both encoders start from the same head, so their common members match in name and
 * order, and both leave out data when the payload is null.
 */
#include "server/protocol/Answer.h"

#include "server/protocol/WireCrypto.h"

namespace server {
namespace {

nlohmann::ordered_json Head(const Answer& a, int64_t nowMillis) {
    nlohmann::ordered_json env;
    env["code"] = a.code;
    env["message"] = a.message;
    env["description"] = "";
    env["timestamp"] = nowMillis;
    return env;
}

std::string Dump(const nlohmann::ordered_json& j) {
    // Stored text may hold bad UTF-8 from an older writer; it must not throw here.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string EncodePlain(const Answer& a, int64_t nowMillis) {
    auto env = Head(a, nowMillis);
    if (a.goldCoin) env["goldCoin"] = *a.goldCoin;
    if (!a.data.is_null()) env["data"] = a.data;
    return Dump(env);
}

std::string EncodeSealed(const Answer& a, const SealedKeys& keys, int64_t nowMillis) {
    auto env = Head(a, nowMillis);
    // The payload is dumped to text first and that text is encrypted, so data is a Base64 string
    // here and not a nested JSON value.
    if (!a.data.is_null())
        env["data"] = WireCrypto::Encrypt(Dump(a.data), keys.transportKey, keys.responseIv);
    return Dump(env);
}

}  // namespace server
