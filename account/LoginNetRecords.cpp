#include "account/LoginNetRecords.h"

#include "net/ResponseReader.h"

namespace account {

using net::ResponseReader;
using nlohmann::ordered_json;

void to_json(ordered_json& j, const LoginNetSendLogin& r) {
    j = {{"email", r.email}, {"password", r.password}, {"phone", r.phone}};
}
void to_json(ordered_json& j, const LoginNetSendRegister& r) {
    j = {{"email", r.email}, {"phone", r.phone}, {"password", r.password}};
}
void to_json(ordered_json& j, const LoginNetSendGetSecureCode& r) {
    j = {{"email", r.email}};
}
void to_json(ordered_json& j, const LoginNetSendResetPwd& r) {
    j = {{"captcha", r.captcha}, {"email", r.email}, {"newPassword", r.newPassword}};
}
void to_json(ordered_json& j, const LoginNetSendVistorLogin& r) {
    j = {{"uuid", r.uuid}, {"userId", r.userId}, {"timeZone", r.timeZone}};
}
void to_json(ordered_json& j, const LoginNetGetGetCoin& r) {
    j = {{"goldCoin", r.goldCoin}, {"userId", r.userId}};
}
void to_json(ordered_json& j, const DeleteAccount&) {
    j = ordered_json::object();
}

// Payloads must be objects; Take refuses members of another type.
static void RequireObject(const nlohmann::json& j) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "an answer payload must be an object",
                                                 nullptr);
}

void from_json(const nlohmann::json& j, LoginNetBackLogin& r) {
    RequireObject(j);
    ResponseReader::Take(j, "id", r.id);
    ResponseReader::Take(j, "liveUserId", r.liveUserId);
}
void from_json(const nlohmann::json& j, LoginNetBackVisitorLogin& r) {
    RequireObject(j);
    ResponseReader::Take(j, "id", r.id);
    ResponseReader::Take(j, "token", r.token);
}
void from_json(const nlohmann::json& j, LoginNetBackRefreshToken& r) {
    RequireObject(j);
    ResponseReader::Take(j, "expireTime", r.expireTime);
    ResponseReader::Take(j, "token", r.token);
}
void from_json(const nlohmann::json& j, LoginNetBackRegister&) {
    RequireObject(j);
}
void from_json(const nlohmann::json& j, LoginNetBackResetPwd&) {
    RequireObject(j);
}
void from_json(const nlohmann::json& j, LoginEmpty&) {
    RequireObject(j);
}

}  // namespace account
